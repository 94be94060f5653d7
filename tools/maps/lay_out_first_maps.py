#!/usr/bin/env python3
"""Wrote the first versions of the game's Tiled maps (data-src/maps/*.tmx): the city and the five
buildings, laid out from a few rectangles instead of by hand. The .tmx files are the maps' sources
from then on; edit them in Tiled. Running this again overwrites them.

usage: tools/maps/lay_out_first_maps.py REPOSITORY
"""
import random
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

TILE = 32


def tile_ids(tsx):
    """Tile type name -> local id, from a tileset the art tool wrote."""
    return {t.get("type"): int(t.get("id")) for t in ET.parse(tsx).getroot().iter("tile")}


class Tmx:
    def __init__(self, width, height, properties):
        self.width, self.height = width, height
        self.properties = properties
        self.tilesets = []  # (firstgid, source)
        self.layers = []  # (name, properties, grid)
        self.object_groups = []  # (name, [xml text])
        self.next_object = 1

    def grid(self):
        return [[0] * self.width for _ in range(self.height)]

    def add_layer(self, name, grid, **properties):
        self.layers.append((name, properties, grid))

    def add_objects(self, name, objects):
        self.object_groups.append((name, objects))

    def object_id(self):
        self.next_object += 1
        return self.next_object - 1

    def text(self):
        out = ['<?xml version="1.0" encoding="UTF-8"?>',
               f'<map version="1.8" tiledversion="1.8.2" orientation="orthogonal" renderorder="right-down" '
               f'width="{self.width}" height="{self.height}" tilewidth="32" tileheight="32" infinite="0" '
               f'nextlayerid="{len(self.layers) + len(self.object_groups) + 1}" nextobjectid="{self.next_object}">',
               ' <properties>']
        for k, v in self.properties.items():
            out.append(f'  <property name="{k}" value="{v}"/>')
        out.append(' </properties>')
        for firstgid, source in self.tilesets:
            out.append(f' <tileset firstgid="{firstgid}" source="{source}"/>')
        layer_id = 1
        for name, properties, grid in self.layers:
            out.append(f' <layer id="{layer_id}" name="{name}" width="{self.width}" height="{self.height}">')
            layer_id += 1
            out.append('  <properties>')
            for k, v in properties.items():
                kind = ' type="bool"' if isinstance(v, bool) else ' type="int"'
                value = str(v).lower() if isinstance(v, bool) else str(v)
                out.append(f'   <property name="{k}"{kind} value="{value}"/>')
            out.append('  </properties>')
            out.append('  <data encoding="csv">')
            rows = [",".join(str(g) for g in row) for row in grid]
            out.append(",\n".join(rows))
            out.append('</data>')
            out.append(' </layer>')
        for name, objects in self.object_groups:
            out.append(f' <objectgroup id="{layer_id}" name="{name}">')
            layer_id += 1
            out.extend("  " + o for o in objects)
            out.append(' </objectgroup>')
        out.append('</map>')
        return "\n".join(out) + "\n"


def properties_xml(props):
    if not props:
        return ""
    inner = "".join(f'<property name="{k}"{t} value="{v}"/>' for k, (t, v) in props.items())
    return f"<properties>{inner}</properties>"


def rect_object(tmx, name, kind, x, y, w, h, props):
    return (f'<object id="{tmx.object_id()}" name="{name}" type="{kind}" x="{x}" y="{y}" width="{w}" height="{h}">'
            f'{properties_xml(props)}</object>')


def portal(tmx, name, cell, target_map, target_region, arrival, rows=1):
    col, row = cell
    return rect_object(tmx, name, "portal", col * TILE, row * TILE, TILE, rows * TILE, {
        "target_map": ("", target_map), "target_region": ("", target_region),
        "arrival_x": (' type="int"', arrival[0]), "arrival_y": (' type="int"', arrival[1])})


def npc(tmx, name, script, x, y):
    return (f'<object id="{tmx.object_id()}" name="{name}" x="{x}" y="{y}">'
            f'{properties_xml({"script": ("", script)})}<point/></object>')


def scenery(tmx, name, gid, x, bottom, w, h, depth_offset):
    props = properties_xml({"depth_offset": (' type="float"', depth_offset)})
    return (f'<object id="{tmx.object_id()}" name="{name}" gid="{gid}" x="{x}" y="{bottom}" width="{w}" height="{h}">'
            f'{props}</object>')


def fill(grid, col, row, w, h, gid):
    for r in range(row, row + h):
        for c in range(col, col + w):
            grid[r][c] = gid


LETTERS = "ABCDE"


def city(repo):
    ids = tile_ids(repo / "data/tilesets/city.tsx")
    scenery_ids = tile_ids(repo / "data/images/scenery/scenery.tsx")
    g = {name: i + 1 for name, i in ids.items()}
    sg = {name: i + 57 for name, i in scenery_ids.items()}
    W, H = 80, 60
    tmx = Tmx(W, H, {"header1": "cityA", "header2": "The city"})
    tmx.tilesets = [(1, "../../data/tilesets/city.tsx"), (57, "../../data/images/scenery/scenery.tsx")]
    rnd = random.Random(4)

    ground = tmx.grid()
    for r in range(H):
        for c in range(W):
            roll = rnd.random()
            ground[r][c] = g["grass_flowers"] if roll < 0.04 else g["grass_tufts"] if roll < 0.14 else \
                g["grass_dark"] if roll < 0.2 else g["grass"]
    # Streets: the main street east-west, the market street north-south, a southern lane, the plaza.
    fill(ground, 2, 28, 74, 3, g["cobbles"])
    fill(ground, 38, 2, 3, 54, g["cobbles"])
    fill(ground, 2, 47, 74, 2, g["cobbles_worn"])
    fill(ground, 33, 24, 13, 11, g["plaza"])
    # Edges: the city wall north and west, the lake east and south.
    fill(ground, 0, 0, W, 1, g["city_wall_top"])
    fill(ground, 0, 1, W, 1, g["city_wall"])
    fill(ground, 0, 0, 2, H, g["city_wall_top"])
    fill(ground, 76, 0, 4, H, g["water"])
    fill(ground, 0, 56, W, 4, g["water"])
    fill(ground, 76, 2, 1, 54, g["shore_west"])
    fill(ground, 2, 56, 74, 1, g["shore_north"])

    overlay = tmx.grid()  # fences, bushes, hedges over the ground
    walls = tmx.grid()  # house fronts
    roofs = tmx.grid()  # drawn over the characters
    collision = tmx.grid()
    objects = []
    regions = []

    def house(col, row, w, roof, letter=None):
        # Roof rows 0..2 (the first walkable: players pass behind it), front wall rows 3..4.
        names = ["top", "", "eave"]
        for r in range(3):
            prefix = roof + ("_" + names[r] if names[r] else "")
            for c in range(w):
                edge = "_left" if c == 0 else "_right" if c == w - 1 else ""
                name = (prefix + edge) if names[r] else (roof + ("_left" if c == 0 else "_right" if c == w - 1 else "_middle"))
                roofs[row + r][col + c] = g[name]
        fill(collision, col, row + 1, w, 2, g["city_wall"])
        door = col + w // 2
        for c in range(w):
            walls[row + 3][col + c] = g["house_window"] if c % 2 else g["house_wall"]
            walls[row + 4][col + c] = g["house_wall"] if c % 3 else g["house_window"]
        walls[row + 3][col] = walls[row + 4][col] = g["house_corner_left"]
        walls[row + 3][col + w - 1] = walls[row + 4][col + w - 1] = g["house_corner_right"]
        if letter:
            walls[row + 3][door] = g["house_sign_" + letter]
            walls[row + 4][door] = g["house_door"]
            for r in range(row + 5, row + 10):
                if ground[r][door] in (g["cobbles"], g["cobbles_worn"], g["plaza"]):
                    break
                ground[r][door] = g["dirt"]
            regions.append(portal(tmx, "door_" + letter.lower(), (door, row + 4), f"building{letter}.map", "door",
                                  (door * TILE + 6, (row + 5) * TILE + 4)))

    house(8, 18, 7, "roof", "A")
    house(52, 18, 7, "roof", "B")
    house(8, 40, 7, "roof", "C")
    house(24, 40, 7, "slate", "D")
    house(54, 40, 7, "roof", "E")
    house(20, 6, 6, "slate")
    house(58, 6, 6, "slate")
    house(46, 8, 5, "roof")

    # Fences round the two northern gardens, hedges along the southern lane.
    for c in range(6, 17):
        overlay[16][c] = g["fence"]
    for c in range(50, 61):
        overlay[16][c] = g["fence"]
    for c in list(range(3, 37)) + list(range(42, 75)):
        if ground[49][c] == g["grass"] or ground[49][c] in (g["grass_tufts"], g["grass_dark"], g["grass_flowers"]):
            if c % 9 not in (0, 1):
                overlay[50][c] = g["hedge"]
    for (c, r) in [(5, 24), (18, 22), (48, 22), (63, 24), (20, 44), (33, 44), (47, 44), (64, 44), (70, 20)]:
        overlay[r][c] = g["bush"]

    # Trees: a canopy 64 x 96 over a solid trunk cell; characters north of the trunk go behind.
    def tree(col, row, kind="tree"):
        w, h = (64, 96) if kind == "tree" else (48, 96)
        x = col * TILE + TILE // 2 - w // 2
        bottom = (row + 1) * TILE
        collision[row][col] = g["city_wall"]
        objects.append(scenery(tmx, kind, sg[kind], x, bottom, w, h, h - 40))

    for col, row in [(4, 6), (8, 4), (12, 8), (15, 4), (30, 10), (33, 5), (44, 4), (66, 6), (70, 11), (72, 4),
                     (5, 35), (10, 34), (16, 36), (26, 34), (30, 36), (50, 35), (56, 34), (62, 36), (68, 34),
                     (72, 38), (5, 53), (20, 53), (46, 53), (60, 53), (72, 52), (34, 20), (44, 21), (26, 24)]:
        tree(col, row, "pine" if (col + row) % 3 == 0 else "tree")
    # Lamps along the main street.
    for col in range(6, 76, 10):
        if col in (38, 39, 40):
            continue
        collision[27][col] = g["city_wall"]
        objects.append(scenery(tmx, "lamp", sg["lamp"], col * TILE + 8, 28 * TILE, 16, 64, 24))
    # The fountain in the plaza: 3 x 2 solid cells under its basin.
    fill(collision, 38, 28, 3, 2, g["city_wall"])
    objects.append(scenery(tmx, "fountain", sg["fountain"], 38 * TILE - 16, 30 * TILE + 6, 96, 80, 40))

    # Players appear on the plaza, south of the fountain; the guide waits beside it.
    regions.append(rect_object(tmx, "plaza", "spawn", 35 * TILE, 31 * TILE, 8 * TILE, 3 * TILE, {}))
    people = [npc(tmx, "guide", "scripts/city_guide.lua", 42 * TILE + 6, 30 * TILE)]

    tmx.add_layer("ground", ground, level=-2)
    tmx.add_layer("fences and bushes", overlay, level=-1)
    tmx.add_layer("house fronts", walls, level=0)
    tmx.add_layer("roofs", roofs, level=1)
    tmx.add_layer("walls", collision, collision=True)
    tmx.add_objects("scenery", objects)
    tmx.add_objects("people", people)
    tmx.add_objects("regions", regions)
    return tmx


# The five interiors: size, what is in them, where the keeper stands.
BUILDINGS = {
    "A": dict(title="The library", w=16, h=12, floor="floor", back="bookshelf"),
    "B": dict(title="The inn", w=18, h=12, floor="floor_worn", back="back_window"),
    "C": dict(title="The house", w=14, h=10, floor="floor", back="back_wall"),
    "D": dict(title="The shop", w=14, h=11, floor="stone_floor", back="back_window"),
    "E": dict(title="The hall", w=20, h=13, floor="stone_floor", back="back_wall"),
}


def building(repo, letter):
    b = BUILDINGS[letter]
    ids = tile_ids(repo / "data/tilesets/interior.tsx")
    g = {name: i + 1 for name, i in ids.items()}
    W, H = b["w"], b["h"]
    tmx = Tmx(W, H, {"header1": f"building{letter}", "header2": b["title"]})
    tmx.tilesets = [(1, "../../data/tilesets/interior.tsx")]
    rnd = random.Random(ord(letter))

    floor = tmx.grid()
    fill(floor, 0, 0, W, H, g[b["floor"]])
    fill(floor, 0, 0, W, 1, g["wall_top_south"])
    fill(floor, 0, 0, 1, H, g["wall_top_east"])
    fill(floor, W - 1, 0, 1, H, g["wall_top_west"])
    fill(floor, 0, H - 1, W, 1, g["wall_top_north"])
    for c in range(1, W - 1):
        floor[1][c] = g[b["back"]] if c % 3 else g["back_wall"]
    door = W // 2
    floor[H - 1][door] = g["way_out"]

    things = tmx.grid()
    keeper = (door * TILE + 6, 3 * TILE)
    if letter == "A":  # the library: shelves in rows, a reading carpet
        for r in (4, 7):
            for c in list(range(2, 6)) + list(range(W - 6, W - 2)):
                things[r][c] = g["bookshelf"]
        fill(floor, door - 2, 4, 5, 4, g["carpet_plain"])
        things[5][door] = g["table"]
        things[6][door] = g["chair"]
    elif letter == "B":  # the inn: a counter, tables and chairs, barrels
        things[3][2], things[3][3], things[3][4] = g["counter_left"], g["counter"], g["counter_right"]
        keeper = (3 * TILE + 6, 2 * TILE - 10)
        for (c, r) in [(8, 4), (12, 4), (8, 8), (12, 8), (15, 6)]:
            things[r][c] = g["table"]
            things[r + 1][c] = g["chair"]
        for r in (6, 7, 8):
            things[r][1] = g["barrel"]
    elif letter == "C":  # a home: beds, a fireplace, a chest
        floor[1][W - 3] = g["fireplace"]
        things[3][2], things[4][2] = g["bed_head"], g["bed_foot"]
        things[3][4], things[4][4] = g["bed_head"], g["bed_foot"]
        things[3][W - 2] = g["chest"]
        fill(floor, 5, 5, 4, 2, g["carpet"])
        things[6][W - 4] = g["table"]
    elif letter == "D":  # the shop: a long counter, crates and chests
        things[4][3], things[4][W - 4] = g["counter_left"], g["counter_right"]
        for c in range(4, W - 4):
            things[4][c] = g["counter"]
        keeper = (door * TILE + 6, 2 * TILE + 10)
        for (c, r) in [(2, 2), (W - 3, 2), (2, 7), (3, 7), (W - 3, 7)]:
            things[r][c] = g["crate"] if (c + r) % 2 else g["chest"]
        things[8][W - 3] = g["barrel"]
    else:  # the hall: a long carpet to the keeper, plants along the walls
        fill(floor, door - 1, 3, 3, H - 4, g["carpet"])
        for r in range(3, H - 2, 3):
            things[r][2] = things[r][W - 3] = g["plant"]
    for r in range(5, H - 1):  # nothing blocks the way in from the door
        if things[r][door] in (g["bookshelf"], g["counter"], g["barrel"], g["crate"], g["chest"], g["plant"]):
            sys.exit(f"building {letter}: row {r} blocks the way in")

    tmx.add_layer("floor and walls", floor, level=-2)
    tmx.add_layer("furniture", things, level=-1)
    # The way out and the cell before it: a walker's top-left corner reaches the portal too, not
    # only its feet. Arrivals stand a cell further in.
    arrival = (door * TILE + 6, (H - 3) * TILE - 10)
    tmx.add_objects("people", [npc(tmx, "keeper", f"scripts/keeper_{letter.lower()}.lua", *keeper)])
    tmx.add_objects("regions", [
        portal(tmx, "door", (door, H - 2), "cityA.map", "door_" + letter.lower(), arrival, rows=2),
        rect_object(tmx, "start", "spawn", (door - 1) * TILE, (H - 5) * TILE, 3 * TILE, 2 * TILE, {}),
    ])
    return tmx


def main():
    repo = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    out = repo / "data-src/maps"
    out.mkdir(parents=True, exist_ok=True)
    (out / "cityA.tmx").write_text(city(repo).text())
    for letter in LETTERS:
        (out / f"building{letter}.tmx").write_text(building(repo, letter).text())


if __name__ == "__main__":
    main()
