/*
 * Turns a Tiled map into a Map_Description by walking the children of <map> in document order and
 * handing each to the reader for its kind. The map's own attributes come first because they size
 * the grid, and tilesets must precede the layers and objects that use them, since a tile id is
 * resolved only against the tilesets read so far. The readers share the tileset list and the
 * growing result. A problem they detect goes through Fail, whose exception abandons the whole
 * conversion, so a caller gets either a complete map or an error text, not a partial map.
 */
#include "tools/maps/tmx_converter.h"

#include "tools/maps/tmx_layer_data.h"
#include "world/tileset_info.h"

#include <pugixml.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Thrown inside the conversion only; Convert_Tmx_File turns it into the result's error.
struct Conversion_Error {
    std::string text;
};

// Every refusal ends here with the text "where: what". Being [[noreturn]] lets a function such as
// Bool_Property end on a call to it without returning a value.
[[noreturn]] void Fail(const std::string& where, const std::string& what)
{
    throw Conversion_Error{where + ": " + what};
}

// Tiled keeps these flags in the top four bits of a tile id, so 0x80000005 is tile 5 flipped
// horizontally. They have to be tested before Tileset_Of, which would take the flagged number for
// a huge id and report that it belongs to no tileset.
constexpr uint32_t FLIP_BITS = 0xF0000000u; // horizontal, vertical, diagonal and hexagonal flips

// <properties> of an element, by name; only the names in allowed may appear.
std::map<std::string, pugi::xml_node> Properties(const pugi::xml_node& element, const std::set<std::string>& allowed,
                                                 const std::string& where)
{
    // The nodes are handles into the parsed document, so the map is usable only while that
    // document lives. If a name occurs twice, the later property wins.
    std::map<std::string, pugi::xml_node> found;
    for (const pugi::xml_node p : element.child("properties").children("property")) {
        const std::string name = p.attribute("name").as_string();
        // An unknown name is an error rather than ignored, so a misspelt property such as
        // "colision" stops the conversion instead of silently having no effect. The message lists
        // the allowed names in alphabetical order, the order of the set.
        if (!allowed.count(name)) {
            std::string names;
            for (const auto& a : allowed)
                names += (names.empty() ? "" : ", ") + a;
            Fail(where, "property '" + name + "' means nothing to the game" +
                            (names.empty() ? std::string(" (none are used here)") : " (used here: " + names + ")"));
        }
        found[name] = p;
    }
    return found;
}

// The attribute is tested for presence, not for content: value="" gives an empty string and does
// not fall back to the element's text.
std::string Property_Value(const pugi::xml_node& p)
{
    // Multi-line string properties keep their text as the element's content.
    return p.attribute("value") ? p.attribute("value").as_string() : p.child_value();
}

int Int_Property(const pugi::xml_node& p, const std::string& where)
{
    const std::string text = Property_Value(p);
    std::size_t used = 0;
    int value = 0;
    try {
        // The whole text must be consumed. "12" uses 2 of 2 characters and passes; "12px" stops
        // after 2 of 4 and is refused. Empty, non-numeric or out-of-range text makes stoi throw,
        // and the npos set in the handler can't equal the text's size, so those cases reach the
        // same Fail.
        value = std::stoi(text, &used);
    } catch (...) {
        used = std::string::npos;
    }
    if (used != text.size())
        Fail(where, "property '" + std::string(p.attribute("name").as_string()) + "' is '" + text + "', not a whole number");
    return value;
}

float Float_Property(const pugi::xml_node& p, const std::string& where)
{
    const std::string text = Property_Value(p);
    std::size_t used = 0;
    float value = 0;
    try {
        value = std::stof(text, &used);
    } catch (...) {
        used = std::string::npos;
    }
    // stof also accepts "inf" and "nan" and consumes them completely, so the length test alone
    // would let them through; isfinite refuses them.
    if (used != text.size() || !std::isfinite(value))
        Fail(where, "property '" + std::string(p.attribute("name").as_string()) + "' is '" + text + "', not a number");
    return value;
}

bool Bool_Property(const pugi::xml_node& p, const std::string& where)
{
    const std::string text = Property_Value(p);
    if (text == "true")
        return true;
    if (text == "false")
        return false;
    Fail(where, "property '" + std::string(p.attribute("name").as_string()) + "' is '" + text + "', not true or false");
}

// A coordinate that must be a whole number of pixels.
int32_t Whole_Pixels(const pugi::xml_attribute& a, const std::string& where)
{
    // A missing attribute reads as 0. NaN fails the first comparison, because it is unequal even
    // to itself, and the 1e8 limit keeps the cast within int32_t with enough room that adding two
    // such values, as Read_Region does for a rectangle's x + w, can't overflow.
    const double v = a.as_double();
    if (v != std::floor(v) || std::fabs(v) > 1e8)
        Fail(where, std::string(a.name()) + " " + a.as_string() + " is not a whole pixel");
    return int32_t(v);
}

// Refuses a display setting the map file can't carry. An absent attribute passes, since expected
// is the value Tiled assumes when it writes none: 1 for opacity and parallax, 0 for offsets and
// rotation.
void Require_Default(const pugi::xml_node& element, const char* attribute, double expected, const std::string& where)
{
    const pugi::xml_attribute a = element.attribute(attribute);
    if (a && a.as_double() != expected)
        Fail(where, std::string(attribute) + " " + a.as_string() + " cannot be shown by the game");
}

pugi::xml_document Load_Xml(const fs::path& file, const std::string& where)
{
    // Nodes taken from the document point into it, so the caller must keep the returned document
    // alive for as long as it uses them.
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(file.c_str());
    if (!parsed)
        Fail(where, "cannot read " + file.string() + ": " + parsed.description() + " at byte " +
                        std::to_string(parsed.offset));
    return doc;
}

struct Collection_Image {
    std::string path; // relative to the data folder
    // Used as the size of a scenery object that gives no width or height of its own.
    float width = 0, height = 0;
};

struct Tmx_Tileset {
    std::string name;
    uint32_t firstgid = 0;
    uint32_t tile_count = 0;
    int map_index = -1; // position in the map file's tileset list; -1 for an image collection
    int columns = 0, rows = 0;
    // Filled from the tiles' solid property; Read_Tile_Layer looks here to block each cell where
    // such a tile is drawn.
    std::set<uint32_t> solid;                    // local ids
    std::map<uint32_t, Collection_Image> images; // image collection: local id -> image
};

class Converter {
public:
    // The data folder is made canonical once, because Data_Path compares paths purely as text and
    // needs both sides in the same form. This can throw a filesystem error, which is why
    // Convert_Tmx_File constructs the converter inside its try block.
    Converter(const fs::path& tmx, const fs::path& data) : tmx_file(tmx), data_folder(fs::weakly_canonical(data))
    {
        file_name = tmx.string();
    }

    // Good for one call per Converter: the result is moved out at the end, and the tileset list is
    // not reset. Element kinds not named in the loop are skipped without a message; the map's
    // <properties> is one of them, already handled by Read_Map_Attributes.
    Map_Description Convert()
    {
        const pugi::xml_document doc = Load_Xml(tmx_file, file_name);
        const pugi::xml_node map = doc.child("map");
        if (!map)
            Fail(file_name, "there is no <map> element");
        // Has to run before the loop: it sets rows and columns, which layers are checked against,
        // and allocates the grid they write into.
        Read_Map_Attributes(map);
        for (const pugi::xml_node node : map.children()) {
            const std::string kind = node.name();
            if (kind == "tileset")
                Read_Tileset(node);
            else if (kind == "layer")
                Read_Tile_Layer(node);
            else if (kind == "objectgroup")
                Read_Object_Group(node);
            else if (kind == "imagelayer")
                Fail(Where("image layer", node), "image layers cannot be shown by the game (use scenery objects)");
            else if (kind == "group")
                Fail(Where("group layer", node), "group layers cannot be converted (keep layers at the top level)");
        }
        // result is a member, so it would be copied without the explicit move.
        return std::move(result);
    }

private:
    std::string Where(const std::string& what, const pugi::xml_node& node) const
    {
        return file_name + ": " + what + " '" + node.attribute("name").as_string() + "'";
    }

    void Read_Map_Attributes(const pugi::xml_node& map)
    {
        const std::string orientation = map.attribute("orientation").as_string();
        if (orientation != "orthogonal")
            Fail(file_name, "the map is " + orientation + "; the game's maps are orthogonal");
        if (map.attribute("infinite").as_int() != 0)
            Fail(file_name, "the map is infinite; the game's maps have a fixed size");
        if (map.attribute("tilewidth").as_int() != TILE_SIZE || map.attribute("tileheight").as_int() != TILE_SIZE)
            Fail(file_name, std::string("the tiles are ") + map.attribute("tilewidth").as_string() + " x " +
                                map.attribute("tileheight").as_string() + " pixels; the game's are 32 x 32");
        // A missing or unreadable size reads as 0 and is caught by the range check below, so the
        // grid is not allocated with a zero, negative or oversized side.
        columns = map.attribute("width").as_int();
        rows = map.attribute("height").as_int();
        if (columns < 1 || rows < 1 || columns > MAP_MAX_TILES_ACROSS || rows > MAP_MAX_TILES_ACROSS)
            Fail(file_name, "the map is " + std::to_string(columns) + " x " + std::to_string(rows) +
                                " tiles; each side must be 1.." + std::to_string(MAP_MAX_TILES_ACROSS));
        result.rows = rows;
        result.columns = columns;
        result.grid.assign(size_t(rows), std::vector<Tile>(size_t(columns)));

        const auto props = Properties(map, {"header1", "header2"}, file_name + ": the map");
        if (props.count("header1"))
            result.header_1 = Property_Value(props.at("header1"));
        if (props.count("header2"))
            result.header_2 = Property_Value(props.at("header2"));
    }

    // A path written in a .tmx or .tsx (relative to that file) as the game opens it.
    std::string Data_Path(const fs::path& base_dir, const std::string& source, const std::string& where) const
    {
        // Resolves ".." and symbolic links, so a map in maps/ that names ../images/city.png yields
        // images/city.png. The file need not exist for this step. A result that is empty or begins
        // with ".." means there is no route down from the data folder to the image.
        const fs::path full = fs::weakly_canonical(base_dir / source);
        const fs::path relative = full.lexically_relative(data_folder);
        if (relative.empty() || *relative.begin() == "..")
            Fail(where, "image " + full.string() + " is outside the data folder " + data_folder.string());
        return relative.generic_string();
    }

    void Read_Tileset(const pugi::xml_node& reference)
    {
        Tmx_Tileset t;
        t.firstgid = reference.attribute("firstgid").as_uint();
        // Owns the parsed .tsx. It is declared at function level because tileset and the nodes
        // taken from it below point into this document; in the inner block it would be destroyed
        // while they were still in use.
        pugi::xml_document external;
        pugi::xml_node tileset = reference;
        fs::path base_dir = tmx_file.parent_path();
        std::string where = Where("tileset", reference);
        if (reference.attribute("source")) {
            const fs::path tsx = base_dir / reference.attribute("source").as_string();
            where = file_name + ": tileset " + tsx.filename().string();
            external = Load_Xml(tsx, where);
            tileset = external.child("tileset");
            if (!tileset)
                Fail(where, "there is no <tileset> element");
            // Image paths inside an external tileset are relative to the .tsx, not to the map, so
            // the base directory changes before Data_Path is called.
            base_dir = tsx.parent_path();
            where = file_name + ": tileset '" + std::string(tileset.attribute("name").as_string()) + "' (" +
                    tsx.filename().string() + ")";
        }
        // The name comes from the tileset element itself, since a reference to an external file
        // normally carries just firstgid and source.
        t.name = tileset.attribute("name").as_string();
        // A missing firstgid reads as 0. It can't be accepted, because id 0 stands for an empty
        // cell in tile layers.
        if (t.firstgid == 0)
            Fail(where, "it has no firstgid");
        if (tileset.attribute("margin").as_int() != 0 || tileset.attribute("spacing").as_int() != 0)
            Fail(where, std::string("it has margin ") + tileset.attribute("margin").as_string("0") + " and spacing " +
                            tileset.attribute("spacing").as_string("0") +
                            "; the game cuts tilesets into packed 32 x 32 cells (margin and spacing 0)");
        if (tileset.child("tileoffset") &&
            (tileset.child("tileoffset").attribute("x").as_int() || tileset.child("tileoffset").attribute("y").as_int()))
            Fail(where, "a tile offset cannot be shown by the game");
        // Called for its check alone: with an empty allowed set, a single property on the tileset
        // is enough to refuse it.
        Properties(tileset, {}, where);

        // An <image> directly under the tileset means one sheet cut into cells; without it the
        // tileset is treated as a collection in which tiles bring their own images. Only sheets
        // enter result.tilesets; tile layers draw from those and scenery from collections.
        const pugi::xml_node image = tileset.child("image");
        if (image) {
            if (tileset.attribute("tilewidth").as_int() != TILE_SIZE || tileset.attribute("tileheight").as_int() != TILE_SIZE)
                Fail(where, std::string("its tiles are ") + tileset.attribute("tilewidth").as_string() + " x " +
                                tileset.attribute("tileheight").as_string() + " pixels; the game's are 32 x 32");
            const int width = image.attribute("width").as_int(), height = image.attribute("height").as_int();
            if (width <= 0 || height <= 0 || width % TILE_SIZE || height % TILE_SIZE)
                Fail(where, "its image is " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels; the game cuts tilesets into whole 32 x 32 cells");
            if (image.attribute("trans"))
                Fail(where, "a transparent colour key cannot be shown (use an image with alpha)");
            // The grid is computed from the image size, not from the tileset's own columns or
            // tilecount: 256 x 128 pixels gives 8 columns, 4 rows and 32 tiles. It must be set
            // before Check_Info_File, which compares against it.
            t.columns = width / TILE_SIZE;
            t.rows = height / TILE_SIZE;
            t.tile_count = uint32_t(t.columns * t.rows);
            Tileset_Paths paths;
            paths.texture_path = Data_Path(base_dir, image.attribute("source").as_string(), where);
            // The info file sits beside the image under the same name: images/city.png goes with
            // images/city.txt.
            paths.info_path = fs::path(paths.texture_path).replace_extension(".txt").generic_string();
            Check_Info_File(paths.info_path, t, where);
            // The index is the list's size before the push, so the first sheet gets 0. Collections
            // take no number, which makes this differ from the position in the tilesets member as
            // soon as a collection comes earlier.
            t.map_index = int(result.tilesets.size());
            result.tilesets.push_back(paths);
        } else {
            t.tile_count = tileset.attribute("tilecount").as_uint();
        }

        for (const pugi::xml_node tile : tileset.children("tile")) {
            const uint32_t id = tile.attribute("id").as_uint();
            const std::string tile_where = where + ", tile " + std::to_string(id);
            if (tile.child("animation"))
                Fail(tile_where, "animated tiles cannot be shown by the game");
            if (tile.child("objectgroup"))
                Fail(tile_where, "collision shapes cannot be used (give the tile the property solid)");
            const auto props = Properties(tile, {"solid"}, tile_where);
            if (props.count("solid") && Bool_Property(props.at("solid"), tile_where))
                t.solid.insert(id);
            if (const pugi::xml_node tile_image = tile.child("image")) {
                if (image)
                    Fail(tile_where, "a tile of an image tileset has an image of its own");
                Collection_Image ci;
                ci.path = Data_Path(base_dir, tile_image.attribute("source").as_string(), tile_where);
                ci.width = tile_image.attribute("width").as_float();
                ci.height = tile_image.attribute("height").as_float();
                t.images[id] = ci;
                // Ids in a collection can have gaps, so the highest id counts and not just the
                // number of tiles. With tilecount 3 and ids 0, 1 and 7 the count becomes 8;
                // otherwise Tileset_Of would refuse tile 7.
                t.tile_count = std::max(t.tile_count, id + 1);
            }
        }
        tilesets.push_back(std::move(t));
    }

    void Check_Info_File(const std::string& info_path, const Tmx_Tileset& t, const std::string& where) const
    {
        std::ifstream in(data_folder / info_path);
        if (!in)
            Fail(where, "its info file " + info_path + " is missing from the data folder");
        std::ostringstream text;
        text << in.rdbuf();
        const Tileset_Info_Result info = Read_Tileset_Info(text.str(), info_path);
        // Catches an info file left over from an earlier size of the image: the map's texture
        // coordinates are computed from t's grid, and the two have to agree. An info file that
        // can't be parsed gets the same message.
        if (!info.info || info.info->columns != t.columns || info.info->rows != t.rows)
            Fail(where, "its info file " + info_path + " does not describe " + std::to_string(t.columns) + " x " +
                            std::to_string(t.rows) + " cells");
    }

    // The tileset of a global tile id, and the id within it.
    const Tmx_Tileset& Tileset_Of(uint32_t gid, uint32_t& local, const std::string& where) const
    {
        // Picks the tileset with the largest firstgid not above gid, so the order of the list
        // doesn't matter. With tilesets starting at 1 and 65, gid 70 belongs to the second and its
        // local id is 5. As firstgid <= gid for the chosen one, the unsigned subtraction can't
        // wrap. The returned reference points into the vector and holds until another tileset is
        // added.
        const Tmx_Tileset* best = nullptr;
        for (const auto& t : tilesets)
            if (t.firstgid <= gid && (!best || t.firstgid > best->firstgid))
                best = &t;
        if (!best || gid - best->firstgid >= best->tile_count)
            Fail(where, "tile id " + std::to_string(gid) + " belongs to no tileset");
        local = gid - best->firstgid;
        return *best;
    }

    void Read_Tile_Layer(const pugi::xml_node& layer)
    {
        const std::string where = Where("layer", layer);
        Require_Default(layer, "opacity", 1, where);
        Require_Default(layer, "offsetx", 0, where);
        Require_Default(layer, "offsety", 0, where);
        Require_Default(layer, "parallaxx", 1, where);
        Require_Default(layer, "parallaxy", 1, where);
        if (layer.attribute("tintcolor"))
            Fail(where, "a tint colour cannot be shown by the game");
        if (layer.attribute("width").as_int() != columns || layer.attribute("height").as_int() != rows)
            Fail(where, "it is not the size of the map");

        const auto props = Properties(layer, {"level", "collision"}, where);
        // collision = false counts the same as no collision property, so such a layer still needs
        // a level.
        const bool collision = props.count("collision") && Bool_Property(props.at("collision"), where);
        int level = 0;
        if (collision) {
            if (props.count("level"))
                Fail(where, "a collision layer is not drawn, so it has no level");
        } else {
            if (!props.count("level"))
                Fail(where, "it needs the property level (-2..0 under the characters, 1..2 over them) "
                            "or collision = true");
            level = Int_Property(props.at("level"), where);
            if (level < -2 || level > 2)
                Fail(where, "level " + std::to_string(level) + " is outside -2..2 and would never be drawn");
        }

        // The cell count is passed along so that the data can be matched to the map; the loop
        // below indexes gids for every cell and relies on a full list whenever error is empty.
        const Layer_Data data = Read_Layer_Data(layer.child("data"), size_t(rows) * size_t(columns));
        if (!data.error.empty())
            Fail(where, data.error);
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < columns; ++column) {
                // Cells are stored row by row: in a map 40 columns wide, row 2, column 3 is entry
                // 83.
                const uint32_t gid = data.gids[size_t(row) * size_t(columns) + size_t(column)];
                if (gid == 0)
                    continue;
                const std::string cell = where + ", row " + std::to_string(row) + ", column " + std::to_string(column);
                if (gid & FLIP_BITS)
                    Fail(cell, "flipped or rotated tiles cannot be shown by the game");
                Tile& tile = result.grid[size_t(row)][size_t(column)];
                // On a collision layer any non-empty cell blocks, whichever tile was used to mark
                // it. Its tileset is not looked up and no picture is added, so a marker may even
                // come from an image collection.
                if (collision) {
                    tile.flags |= TILE_SOLID;
                    continue;
                }
                uint32_t local = 0;
                const Tmx_Tileset& t = Tileset_Of(gid, local, cell);
                if (t.map_index < 0)
                    Fail(cell, "tile from image collection '" + t.name + "': tile layers take tiles of image tilesets");
                Tile_Layer picture;
                picture.tileset_index = t.map_index;
                // Texture coordinates are fractions of the sheet. In a sheet of 8 columns and 4
                // rows, local id 10 is column 2, row 1, giving left 2/8 = 0.25 and top 1/4 = 0.25,
                // with a width of 0.125 and a height of 0.25.
                picture.tex_left = float(int(local) % t.columns) / float(t.columns);
                picture.tex_top = float(int(local) / t.columns) / float(t.rows);
                picture.tex_width = 1.0f / float(t.columns);
                picture.tex_height = 1.0f / float(t.rows);
                picture.level = level;
                // Pictures are appended as layers are read, so within a cell they keep the order
                // of the layers in the .tmx, also among those of equal level.
                tile.layers.push_back(picture);
                // The flag is only ever added: a solid tile on one layer blocks the cell whatever
                // other layers hold there.
                if (t.solid.count(local))
                    tile.flags |= TILE_SOLID;
            }
        }
    }

    void Read_Object_Group(const pugi::xml_node& group)
    {
        const std::string where = Where("object layer", group);
        Require_Default(group, "opacity", 1, where);
        Require_Default(group, "offsetx", 0, where);
        Require_Default(group, "offsety", 0, where);
        Require_Default(group, "parallaxx", 1, where);
        Require_Default(group, "parallaxy", 1, where);
        Properties(group, {}, where);
        for (const pugi::xml_node object : group.children("object")) {
            const std::string object_where = file_name + ": object '" + object.attribute("name").as_string() +
                                             "' (id " + object.attribute("id").as_string() + ")";
            Read_Object(object, object_where);
        }
    }

    static std::string Type_Of(const pugi::xml_node& object)
    {
        // Tiled 1.9 renamed an object's "type" to "class".
        return object.attribute("type") ? object.attribute("type").as_string() : object.attribute("class").as_string();
    }

    // The order of the tests decides what an object is. A gid makes it scenery whatever its type;
    // next the three region types; last a script property makes it an NPC. A portal that also has
    // a script therefore goes to Read_Region, whose property list refuses it.
    void Read_Object(const pugi::xml_node& object, const std::string& where)
    {
        Require_Default(object, "rotation", 0, where);
        if (object.attribute("template"))
            Fail(where, "object templates cannot be converted (detach the object from its template)");
        const std::string type = Type_Of(object);
        if (object.attribute("gid"))
            return Read_Scenery(object, where);
        if (type == "portal" || type == "spawn" || type == "respawn")
            return Read_Region(object, type, where);
        for (const pugi::xml_node p : object.child("properties").children("property"))
            if (std::string(p.attribute("name").as_string()) == "script")
                return Read_Npc(object, where);
        Fail(where, (type.empty() ? std::string("an object without a type") : "an object of type '" + type + "'") +
                        " is neither scenery (a tile object), an NPC (property script) nor a region (type portal, "
                        "spawn or respawn)");
    }

    void Read_Scenery(const pugi::xml_node& object, const std::string& where)
    {
        const uint32_t gid = object.attribute("gid").as_uint();
        if (gid & FLIP_BITS)
            Fail(where, "flipped scenery cannot be shown by the game");
        uint32_t local = 0;
        const Tmx_Tileset& t = Tileset_Of(gid, local, where);
        const auto image = t.images.find(local);
        // Fails for a tile of a sheet, and also for a collection id that falls in a gap and has no
        // image.
        if (image == t.images.end())
            Fail(where, "scenery must come from an image-collection tileset ('" + t.name + "' is cut into cells)");
        const auto props = Properties(object, {"depth_offset"}, where);

        Scenery_Record s;
        s.width = object.attribute("width") ? object.attribute("width").as_float() : image->second.width;
        s.height = object.attribute("height") ? object.attribute("height").as_float() : image->second.height;
        s.x = object.attribute("x").as_float();
        // Needs s.height, so the height is settled first. An object at y 320 with height 96 gets
        // its top at 224, and top plus the default depth offset comes back to 320, the bottom
        // edge.
        s.y = object.attribute("y").as_float() - s.height; // a tile object stands on its bottom-left corner
        // By default the picture covers what stands above its bottom edge.
        s.depth_offset = props.count("depth_offset") ? Float_Property(props.at("depth_offset"), where) : s.height;
        s.image_path = image->second.path;
        result.scenery.push_back(s);
    }

    void Read_Npc(const pugi::xml_node& object, const std::string& where)
    {
        if (object.child("polygon") || object.child("polyline") || object.child("ellipse") || object.child("text"))
            Fail(where, "an NPC is a point or a rectangle (its top-left corner is where it stands)");
        const auto props = Properties(object, {"script"}, where);
        Npc_Record npc;
        // at() can't throw here: Read_Object calls this method only after finding a property named
        // script.
        npc.script = Property_Value(props.at("script"));
        if (npc.script.empty())
            Fail(where, "its script property is empty");
        npc.x = Whole_Pixels(object.attribute("x"), where);
        npc.y = Whole_Pixels(object.attribute("y"), where);
        result.npcs.push_back(npc);
    }

    void Read_Region(const pugi::xml_node& object, const std::string& kind, const std::string& where)
    {
        Map_Region region;
        region.kind = kind;
        region.name = object.attribute("name").as_string();
        if (region.name.empty())
            Fail(where, "a region needs a name (portals lead to regions by name)");
        const auto props = kind == "portal"
                               ? Properties(object, {"target_map", "target_region", "arrival_x", "arrival_y"}, where)
                               : Properties(object, {"arrival_x", "arrival_y"}, where);
        // Only portals get past this block with target fields filled in; spawn and respawn regions
        // leave them as constructed, and their property list already refuses the target names.
        if (kind == "portal") {
            if (!props.count("target_map") || !props.count("target_region"))
                Fail(where, "a portal needs the properties target_map and target_region");
            // Travellers arriving here must stand outside the portal, or it would send them back.
            if (!props.count("arrival_x") || !props.count("arrival_y"))
                Fail(where, "a portal needs the properties arrival_x and arrival_y (outside the portal)");
            region.target_map = Property_Value(props.at("target_map"));
            region.target_region = Property_Value(props.at("target_region"));
        }

        const int32_t x = Whole_Pixels(object.attribute("x"), where);
        const int32_t y = Whole_Pixels(object.attribute("y"), where);
        if (const pugi::xml_node polygon = object.child("polygon")) {
            std::istringstream points(polygon.attribute("points").as_string());
            std::string pair;
            while (points >> pair) {
                const size_t comma = pair.find(',');
                double px = 0, py = 0;
                if (comma == std::string::npos || !(std::istringstream(pair.substr(0, comma)) >> px) ||
                    !(std::istringstream(pair.substr(comma + 1)) >> py) || px != std::floor(px) || py != std::floor(py))
                    Fail(where, "polygon point '" + pair + "' is not a pair of whole pixels");
                // Polygon points are written relative to the object's position. For an object at
                // (64, 96), "0,0 32,0 32,16" becomes (64, 96), (96, 96) and (96, 112).
                region.points.emplace_back(x + int32_t(px), y + int32_t(py));
            }
        } else if (object.child("ellipse") || object.child("point") || object.child("polyline") || object.child("text")) {
            Fail(where, "a region is a rectangle or a polygon");
        } else {
            const int32_t w = Whole_Pixels(object.attribute("width"), where);
            const int32_t h = Whole_Pixels(object.attribute("height"), where);
            if (w <= 0 || h <= 0)
                Fail(where, "a rectangle region needs a width and a height");
            // The corners run around the edge, top-left, top-right, bottom-right, bottom-left, so
            // a rectangle is stored as a polygon like any other and later code needs no special
            // case.
            region.points = {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
        }
        // Only a polygon can fail this, for instance one with an empty points attribute. It comes
        // before Bounds_Of so that bounds are not taken of a region without points.
        if (region.points.size() < 3)
            Fail(where, "a region needs at least three corners");

        const Region_Bounds box = Bounds_Of(region);
        // A given arrival value is stored as written, without adding the object's position as is
        // done for polygon points. Each coordinate falls back separately to the middle of the
        // bounding box, which happens only for spawn and respawn, since portals had to give both.
        region.arrival_x = props.count("arrival_x") ? Int_Property(props.at("arrival_x"), where) : (box.left + box.right) / 2;
        region.arrival_y = props.count("arrival_y") ? Int_Property(props.at("arrival_y"), where) : (box.top + box.bottom) / 2;
        result.regions.push_back(region);
    }

    fs::path tmx_file;
    fs::path data_folder;
    // The map's path as the caller gave it, used as the start of the messages built here.
    std::string file_name;
    int rows = 0, columns = 0;
    // All tilesets read so far, collections included, for resolving tile ids. It is separate from
    // result.tilesets, which holds just the sheets the game loads.
    std::vector<Tmx_Tileset> tilesets;
    Map_Description result;
};

} // namespace

Tmx_Conversion Convert_Tmx_File(const fs::path& tmx_file, const fs::path& data_folder)
{
    Tmx_Conversion conversion;
    try {
        // The map is assigned only once Convert has returned, so after an exception it stays empty
        // and error explains why. Conversion_Error doesn't derive from std::exception and needs
        // its own handler; the second one covers library failures such as filesystem errors,
        // adding the file name that their text may lack.
        conversion.map = Converter(tmx_file, data_folder).Convert();
    } catch (const Conversion_Error& e) {
        conversion.error = e.text;
    } catch (const std::exception& e) {
        conversion.error = tmx_file.string() + ": " + e.what();
    }
    return conversion;
}
