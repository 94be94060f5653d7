// The Tiled converter on small maps written by the test: what it makes of each kind of layer and
// object, and what it refuses.
#include "tools/maps/tmx_converter.h"

#include <gmock/gmock.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

namespace fs = std::filesystem;
using ::testing::HasSubstr;

namespace {

// A data folder with a 2 x 1 cell tileset (cell 1 solid) and an image collection, and a folder
// of map sources beside it.
class Tmx_Converter : public ::testing::Test {
protected:
    // Runs before each test, so no test sees files left by another. The info file and the tileset
    // must agree: 2 x 1 cells, 64 x 32 pixels, the second cell solid. The PNGs they name are never
    // created; the conversions here work from the declared sizes alone.
    void SetUp() override
    {
        // An array and not a pointer to a literal, because mkdtemp writes the chosen name over the
        // X's in place.
        char pattern[] = "/tmp/zorva-tmx-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        fs::create_directories(root / "data/tilesets");
        fs::create_directories(root / "data/images");
        fs::create_directories(root / "src");
        Write("data/tilesets/t.txt", "2 1 NONSOLID SOLID\n");
        Write("data/tilesets/t.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset name="t" tilewidth="32" tileheight="32" tilecount="2" columns="2">
 <image source="t.png" width="64" height="32"/>
 <tile id="1"><properties><property name="solid" type="bool" value="true"/></properties></tile>
</tileset>
)");
        // An image collection: its one tile has its own picture of 64 x 96 pixels and there is no
        // common image to cut, hence the 0 columns.
        Write("data/images/pictures.tsx", R"(<?xml version="1.0" encoding="UTF-8"?>
<tileset name="pictures" tilewidth="64" tileheight="96" tilecount="1" columns="0">
 <tile id="0"><image width="64" height="96" source="tree.png"/></tile>
</tileset>
)");
    }
    void TearDown() override { fs::remove_all(root); }

    // Replaces a file that is already there, which lets a test swap the fixture's tileset for its
    // own. The folder must exist, as the stream creates none. The temporary stream closes at the
    // end of the statement, so the text is on disk before a conversion reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    // A 3 x 2 map with the two tilesets and the given layers and objects.
    Tmx_Conversion Convert(const std::string& body, const std::string& map_attributes = "")
    {
        // Given attributes replace the whole default set and are not added to it, so a case that
        // changes one of them has to repeat the size, the orientation and the rest it needs.
        const std::string attributes = map_attributes.empty()
                                           ? R"(orientation="orthogonal" width="3" height="2" tilewidth="32" tileheight="32" infinite="0")"
                                           : map_attributes;
        // The first ids fix what the numbers in the tests mean: 0 is an empty cell, 1 the open
        // cell of tileset t, 2 its solid cell, 3 the tree picture, and from 4 on nothing. The
        // tileset paths are relative to src, where the map lies. Each call overwrites the same
        // m.tmx, so a loop can convert case after case.
        Write("src/m.tmx", "<?xml version=\"1.0\"?>\n<map version=\"1.8\" " + attributes + ">\n" +
                               R"( <tileset firstgid="1" source="../data/tilesets/t.tsx"/>
 <tileset firstgid="3" source="../data/images/pictures.tsx"/>
)" + body + "</map>\n");
        return Convert_Tmx_File(root / "src/m.tmx", root / "data");
    }

    fs::path root;
};

// The size is always that of the map, 3 x 2, so the data should hold six cells, row by row. Extra
// attributes must start with a space, since they follow directly on a closing quote.
std::string Layer(const std::string& name, const std::string& properties, const std::string& data,
                  const std::string& attributes = "")
{
    return " <layer name=\"" + name + "\" width=\"3\" height=\"2\"" + attributes + "><properties>" + properties +
           "</properties>" + data + "</layer>\n";
}

// Written without a range check, so that a test can also ask for a level the converter must
// refuse, such as 3.
std::string Level(int level)
{
    return "<property name=\"level\" type=\"int\" value=\"" + std::to_string(level) + "\"/>";
}

std::string Csv(const std::string& cells)
{
    return "<data encoding=\"csv\">" + cells + "</data>";
}

// Three bytes make 24 bits, cut into four characters of 6 bits; a last group of one or two bytes
// is filled up with = signs. The single byte 1 gives the indexes 0 and 16 and so "AQ==".
std::string Base64(const std::string& bytes)
{
    static const char* alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // Through uint8_t first, because char may be signed: a byte of 0x80 or more would
        // otherwise be extended with ones, which for the second and third byte would spoil the
        // bits of those before it.
        uint32_t n = uint32_t(uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size())
            n |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (i + 2 < bytes.size())
            n |= uint32_t(uint8_t(bytes[i + 2]));
        out += alphabet[(n >> 18) & 63];
        out += alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? alphabet[(n >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? alphabet[n & 63] : '=';
    }
    return out;
}

// Four bytes for each id, lowest first, as the Tiled format lays down: id 2 becomes 02 00 00 00.
// Shifting gives this order on any machine, which copying the integers from memory would not.
std::string Gid_Bytes(const std::vector<uint32_t>& gids)
{
    std::string bytes;
    for (uint32_t g : gids)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(char((g >> (8 * i)) & 0xFF));
    return bytes;
}

// Packs the bytes in one call, so the result has to fit the 1024 bytes of the buffer. The one
// caller passes 24 bytes, six ids of four.
std::string Compressed(const std::string& bytes, bool gzip)
{
    // The zeros matter: deflateInit2 reads the allocator fields, and null there selects zlib's own
    // allocator.
    z_stream s{};
    // A window size of 15 gives a zlib header and trailer; 16 more, so 31, asks zlib for the gzip
    // ones around the same kind of data.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, gzip ? 31 : 15, 8, Z_DEFAULT_STRATEGY);
    std::string out(1024, '\0');
    // The cast is only for the type of next_in; deflate does not write to its input.
    s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    s.avail_in = uInt(bytes.size());
    s.next_out = reinterpret_cast<Bytef*>(out.data());
    s.avail_out = uInt(out.size());
    deflate(&s, Z_FINISH);
    // avail_out is by now the space left over, so the difference is the number of bytes produced.
    out.resize(out.size() - s.avail_out);
    deflateEnd(&s);
    return out;
}

TEST_F(Tmx_Converter, Every_Layer_Encoding_Gives_The_Same_Cells)
{
    // Row 0 is 1, 0, 2 and row 1 is 2, 1, 0, so both kinds of tile and the empty cell occur, and
    // swapped rows or columns would show.
    const std::vector<uint32_t> gids = {1, 0, 2, 2, 1, 0};
    const std::string bytes = Gid_Bytes(gids);
    std::string xml_tiles = "<data>";
    for (uint32_t g : gids)
        xml_tiles += "<tile gid=\"" + std::to_string(g) + "\"/>";
    xml_tiles += "</data>";
    // The same six ids in five forms. The CSV has a line break between its rows and the plain
    // base64 has blanks around it, which the converter has to skip.
    const struct {
        const char* what;
        std::string data;
    } cases[] = {
        {"csv", Csv("1,0,2,\n2,1,0")},
        {"xml tiles", xml_tiles},
        {"base64", "<data encoding=\"base64\">\n   " + Base64(bytes) + "\n  </data>"},
        {"base64 zlib", "<data encoding=\"base64\" compression=\"zlib\">" + Base64(Compressed(bytes, false)) + "</data>"},
        {"base64 gzip", "<data encoding=\"base64\" compression=\"gzip\">" + Base64(Compressed(bytes, true)) + "</data>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Tmx_Conversion t = Convert(Layer("ground", Level(-1), c.data));
        ASSERT_TRUE(t.map) << t.error;
        const Tile_Grid& g = t.map->grid;
        // Stops before the element is accessed, as indexing an empty list is undefined.
        ASSERT_EQ(g[0][0].layers.size(), 1u);
        EXPECT_EQ(g[0][0].layers[0].tex_left, 0.0f);
        // Texture positions are fractions of the image: a 32-pixel cell of a 64-pixel-wide image
        // is 0.5 wide, and the second cell starts at 32 / 64 = 0.5. These fractions are exact in a
        // float, so comparing for equality works.
        EXPECT_EQ(g[0][0].layers[0].tex_width, 0.5f);
        EXPECT_EQ(g[0][0].layers[0].tex_height, 1.0f);
        EXPECT_EQ(g[0][0].layers[0].level, -1);
        // Id 0 adds no layer at all, not an invisible one.
        EXPECT_TRUE(g[0][1].layers.empty());
        EXPECT_EQ(g[0][2].layers[0].tex_left, 0.5f);
        EXPECT_EQ(g[1][0].flags, TILE_SOLID); // cell 1 of the tileset is solid
        EXPECT_EQ(g[1][1].flags, 0);
    }
}

TEST_F(Tmx_Converter, Layers_Stack_In_Document_Order_And_Collision_Layers_Only_Make_Walls)
{
    // The wall is drawn with id 1, the tile that is not solid, so a solid cell there can only come
    // from the layer's collision property. That layer also has no level, which an ordinary tile
    // layer must have. The roof uses id 2, which is solid by itself.
    const std::string layers = Layer("ground", Level(-2), Csv("1,1,1,1,1,1")) +
                               Layer("walls", "<property name=\"collision\" type=\"bool\" value=\"true\"/>",
                                     Csv("0,0,1,0,0,0"), " visible=\"0\"") +
                               Layer("roofs", Level(2), Csv("2,0,0,0,0,0"));
    const Tmx_Conversion t = Convert(layers);
    ASSERT_TRUE(t.map) << t.error;
    const Tile& corner = t.map->grid[0][0];
    ASSERT_EQ(corner.layers.size(), 2u);
    // Ground first and roof second, in the order in which the layers are written in the map.
    EXPECT_EQ(corner.layers[0].level, -2);
    EXPECT_EQ(corner.layers[1].level, 2);
    EXPECT_EQ(corner.flags, TILE_SOLID); // from the roof's solid tile
    EXPECT_EQ(t.map->grid[0][2].flags, TILE_SOLID); // from the hidden collision layer
    EXPECT_EQ(t.map->grid[0][2].layers.size(), 1u);  // which draws nothing
    EXPECT_EQ(t.map->grid[0][1].flags, 0);
    EXPECT_EQ(t.map->tilesets.size(), 1u); // the image collection is no tileset of the map file
    // Paths are relative to the data folder, although the tileset names its image relative to
    // itself. The info file is expected beside the image, under the same name with .txt.
    EXPECT_EQ(t.map->tilesets[0].texture_path, "tilesets/t.png");
    EXPECT_EQ(t.map->tilesets[0].info_path, "tilesets/t.txt");
    EXPECT_EQ(t.map->rows, 2);
    EXPECT_EQ(t.map->columns, 3);
}

TEST_F(Tmx_Converter, Objects_Become_Scenery_Npcs_And_Regions)
{
    // The first tree gives no size and so takes the picture's 64 x 96, while the second sets its
    // own 32 x 48. The guide is an NPC through its script property, without any type.
    const Tmx_Conversion t = Convert(R"( <properties><property name="header1" value="first"/><property name="header2" value="second"/></properties>
 <objectgroup name="things">
  <object id="1" name="tree" gid="3" x="10" y="200"><properties><property name="depth_offset" type="float" value="56"/></properties></object>
  <object id="2" name="small tree" gid="3" x="10" y="100" width="32" height="48"/>
  <object id="3" name="guide" x="40" y="50"><properties><property name="script" value="scripts/city_guide.lua"/></properties><point/></object>
  <object id="4" name="door" type="portal" x="32" y="0" width="32" height="32"><properties>
   <property name="target_map" value="buildingA.map"/><property name="target_region" value="door"/>
   <property name="arrival_x" type="int" value="38"/><property name="arrival_y" type="int" value="40"/></properties></object>
  <object id="5" name="start" type="spawn" x="0" y="0"><polygon points="0,0 64,0 64,32"/></object>
  <object id="6" name="yard" class="spawn" x="0" y="10" width="20" height="10"/>
  <object id="7" name="corner" type="respawn" x="32" y="32" width="32" height="32"/>
 </objectgroup>
)");
    ASSERT_TRUE(t.map) << t.error;
    const Map_Description& m = *t.map;
    EXPECT_EQ(m.header_1, "first");
    EXPECT_EQ(m.header_2, "second");
    ASSERT_EQ(m.scenery.size(), 2u);
    EXPECT_EQ(m.scenery[0].image_path, "images/tree.png");
    EXPECT_EQ(m.scenery[0].y, 200 - 96); // a tile object stands on its bottom edge
    EXPECT_EQ(m.scenery[0].width, 64);
    EXPECT_EQ(m.scenery[0].depth_offset, 56);
    EXPECT_EQ(m.scenery[1].height, 48);
    EXPECT_EQ(m.scenery[1].depth_offset, 48); // by default the bottom edge
    ASSERT_EQ(m.npcs.size(), 1u);
    EXPECT_EQ(m.npcs[0], (Npc_Record{"scripts/city_guide.lua", 40, 50}));
    ASSERT_EQ(m.regions.size(), 4u);
    // A rectangle is stored as its four corners, clockwise from the top left, and the arrival
    // point comes from the two properties.
    EXPECT_EQ(m.regions[0], (Map_Region{"portal", "door", "buildingA.map", "door", {{32, 0}, {64, 0}, {64, 32}, {32, 32}}, 38, 40}));
    // Without arrival properties the point is the centre of the bounding box, here half of 64 and
    // half of 32. It is not the triangle's centre of gravity, which would be near 43, 11.
    EXPECT_EQ(m.regions[1], (Map_Region{"spawn", "start", "", "", {{0, 0}, {64, 0}, {64, 32}}, 32, 16}));
    EXPECT_EQ(m.regions[2].kind, "spawn"); // Tiled 1.9 writes "class"
    // Half the height of 10 below the top at y 10.
    EXPECT_EQ(m.regions[2].arrival_y, 15);
    EXPECT_EQ(m.regions[3],
              (Map_Region{"respawn", "corner", "", "", {{32, 32}, {64, 32}, {64, 64}, {32, 64}}, 48, 48}));
}

// In each case one thing is wrong in an otherwise plain map, so the expected words show which rule
// refused it.
TEST_F(Tmx_Converter, Refuses_What_The_Map_File_Cannot_Hold)
{
    // A valid layer for the cases where the fault lies elsewhere, in the map's attributes or in a
    // further layer.
    const std::string ground = Layer("ground", Level(0), Csv("1,1,1,1,1,1"));
    const auto objects = [](const std::string& inner) { return " <objectgroup name=\"things\">" + inner + "</objectgroup>\n"; };
    // Empty map attributes mean the default ones. The flipped tile, 2147483649, is id 1 with the
    // highest bit set, which Tiled uses to mark a mirrored cell. Id 9 is past the last tile of
    // both tilesets, and three cells are half of the 3 x 2 map.
    const struct {
        const char* what;
        std::string body;
        std::string map_attributes;
        const char* says;
    } cases[] = {
        {"layer without a level", Layer("ground", "", Csv("1,1,1,1,1,1")), "", "layer 'ground': it needs the property level"},
        {"level out of range", Layer("sky", Level(3), Csv("1,1,1,1,1,1")), "", "layer 'sky': level 3 is outside -2..2"},
        {"level not a number", Layer("sky", "<property name=\"level\" value=\"high\"/>", Csv("1,1,1,1,1,1")), "", "'high', not a whole number"},
        {"unknown property", Layer("ground", Level(0) + "<property name=\"levle\" value=\"1\"/>", Csv("1,1,1,1,1,1")), "", "property 'levle' means nothing"},
        {"half transparent layer", Layer("ground", Level(0), Csv("1,1,1,1,1,1"), " opacity=\"0.5\""), "", "layer 'ground': opacity 0.5"},
        {"shifted layer", Layer("ground", Level(0), Csv("1,1,1,1,1,1"), " offsetx=\"4\""), "", "offsetx 4"},
        {"flipped tile", Layer("ground", Level(0), Csv("1,1,2147483649,1,1,1")), "", "layer 'ground', row 0, column 2: flipped"},
        {"tile of no tileset", Layer("ground", Level(0), Csv("1,1,9,1,1,1")), "", "tile id 9 belongs to no tileset"},
        {"too few cells", Layer("ground", Level(0), Csv("1,1,1")), "", "3 cells instead of 6"},
        {"zstd", Layer("ground", Level(0), "<data encoding=\"base64\" compression=\"zstd\">AAAA</data>"), "", "compression 'zstd'"},
        {"picture in a tile layer", Layer("ground", Level(0), Csv("1,3,1,1,1,1")), "", "tile layers take tiles of image tilesets"},
        {"image layer", ground + " <imagelayer name=\"sky\"><image source=\"x.png\"/></imagelayer>\n", "", "image layer 'sky'"},
        {"group", ground + " <group name=\"houses\"></group>\n", "", "group layer 'houses'"},
        {"isometric", ground, R"(orientation="isometric" width="3" height="2" tilewidth="32" tileheight="32")", "the map is isometric"},
        {"small tiles", ground, R"(orientation="orthogonal" width="3" height="2" tilewidth="16" tileheight="16")", "tiles are 16 x 16"},
        {"infinite", ground, R"(orientation="orthogonal" width="3" height="2" tilewidth="32" tileheight="32" infinite="1")", "infinite"},
        {"object of no kind", objects(R"(<object id="7" name="Exit" type="exit" x="0" y="0" width="32" height="32"/>)"), "", "object 'Exit' (id 7): an object of type 'exit' is neither"},
        {"portal without a target", objects(R"(<object id="8" name="door" type="portal" x="0" y="0" width="32" height="32"/>)"), "", "object 'door' (id 8): a portal needs the properties target_map"},
        {"region off the pixel grid", objects(R"(<object id="9" name="start" type="spawn" x="0.5" y="0" width="32" height="32"/>)"), "", "object 'start' (id 9): x 0.5 is not a whole pixel"},
        {"round region", objects(R"(<object id="10" name="pool" type="spawn" x="0" y="0" width="32" height="32"><ellipse/></object>)"), "", "a region is a rectangle or a polygon"},
        {"unnamed region", objects(R"(<object id="11" type="spawn" x="0" y="0" width="32" height="32"/>)"), "", "object '' (id 11): a region needs a name"},
        {"NPC as a polygon", objects(R"(<object id="12" name="guide" x="0" y="0"><properties><property name="script" value="a.lua"/></properties><polygon points="0,0 1,1 2,0"/></object>)"), "", "an NPC is a point or a rectangle"},
        {"scenery cut from cells", objects(R"(<object id="13" name="bush" gid="2" x="0" y="32" width="32" height="32"/>)"), "", "scenery must come from an image-collection tileset"},
        {"rotated scenery", objects(R"(<object id="14" name="tree" gid="3" x="0" y="96" rotation="90"/>)"), "", "object 'tree' (id 14): rotation 90"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Tmx_Conversion t = Convert(c.body, c.map_attributes);
        // These checks do not stop the test, so one run shows every case that fails.
        EXPECT_FALSE(t.map);
        // Whatever the reason, the message must also name the map file.
        EXPECT_THAT(t.error, HasSubstr("m.tmx"));
        EXPECT_THAT(t.error, HasSubstr(c.says));
    }
}

TEST_F(Tmx_Converter, Refuses_Tilesets_The_Game_Cannot_Cut)
{
    // The fixture's t.txt stays as it is, describing 2 x 1 cells. That is why an image of 96 x 32,
    // three cells wide, is refused, and why one of 70 pixels, two cells and 6 over, is not whole
    // cells. For u.png the converter looks for u.txt, which the fixture does not write.
    const struct {
        const char* what;
        std::string tsx;
        const char* says;
    } cases[] = {
        {"spacing", R"(<tileset name="t" tilewidth="32" tileheight="32" spacing="1" margin="1"><image source="t.png" width="65" height="32"/></tileset>)", "tileset 't' (t.tsx): it has margin 1 and spacing 1"},
        {"image not whole cells", R"(<tileset name="t" tilewidth="32" tileheight="32"><image source="t.png" width="70" height="32"/></tileset>)", "its image is 70 x 32 pixels"},
        {"animation", R"(<tileset name="t" tilewidth="32" tileheight="32"><image source="t.png" width="64" height="32"/><tile id="0"><animation><frame tileid="1" duration="100"/></animation></tile></tileset>)", "tile 0: animated tiles"},
        {"colour key", R"(<tileset name="t" tilewidth="32" tileheight="32"><image source="t.png" trans="ff00ff" width="64" height="32"/></tileset>)", "transparent colour key"},
        {"image outside the data folder", R"(<tileset name="t" tilewidth="32" tileheight="32"><image source="../../elsewhere/t.png" width="64" height="32"/></tileset>)", "is outside the data folder"},
        {"info file of another size", R"(<tileset name="t" tilewidth="32" tileheight="32"><image source="t.png" width="96" height="32"/></tileset>)", "info file tilesets/t.txt does not describe 3 x 1 cells"},
        {"no info file", R"(<tileset name="t" tilewidth="32" tileheight="32"><image source="u.png" width="64" height="32"/></tileset>)", "info file tilesets/u.txt is missing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Replaces the valid tileset from SetUp, while the map and its ground layer stay valid, so
        // a refusal can only come from the tileset.
        Write("data/tilesets/t.tsx", c.tsx);
        const Tmx_Conversion t = Convert(Layer("ground", Level(0), Csv("1,1,1,1,1,1")));
        EXPECT_FALSE(t.map);
        EXPECT_THAT(t.error, HasSubstr("m.tmx: tileset"));
        EXPECT_THAT(t.error, HasSubstr(c.says));
    }
}

TEST_F(Tmx_Converter, Broken_Xml_Names_The_File_And_Offset)
{
    // Written directly, because Convert would wrap the text in a well-formed map. The layer
    // element is never closed, so the parser meets the wrong end tag.
    Write("src/m.tmx", "<map orientation=\"orthogonal\"><layer></map>");
    const Tmx_Conversion t = Convert_Tmx_File(root / "src/m.tmx", root / "data");
    EXPECT_FALSE(t.map);
    EXPECT_THAT(t.error, HasSubstr("m.tmx"));
    // Only the presence of an offset is checked, not its number, which depends on where the parser
    // notices the error.
    EXPECT_THAT(t.error, HasSubstr("at byte"));
}

} // namespace
