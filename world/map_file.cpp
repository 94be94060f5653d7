/*
 * Parses a map file's bytes into a Map_Description, writes one back in the same layout, and
 * computes a region's bounding box. Map_Reader moves a cursor through the bytes and remembers the
 * first problem; after it, reads yield zeros, empty strings and zero counts, so the record
 * functions need few checks and Read_Map_File tests once before handing out the map. Counts are
 * held against the remaining bytes before a vector is sized by them. The fields carry no tags, so
 * reader and writer must change together, in the same order.
 */
#include "world/map_file.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace {

// Minimum sizes of the records, used to refuse counts that the remaining bytes cannot hold.
constexpr uint64_t TILESET_MIN_BYTES = 4 + 4;
// The lengths of four strings, the point count and two arrival coordinates: 28 bytes with
// everything empty. A minimum set too high would refuse valid files.
constexpr uint64_t REGION_MIN_BYTES = 4 * 4 + 4 + 4 + 4;
constexpr uint64_t POINT_BYTES = 4 + 4;
constexpr uint64_t NPC_MIN_BYTES = 4 + 4 + 4;
// Seven 4-byte fields and the length of the image path, 32 bytes.
constexpr uint64_t SCENERY_MIN_BYTES = 7 * 4 + 4;
// The layer count and the flags; a tile without layers takes just these 8 bytes.
constexpr uint64_t TILE_MIN_BYTES = 4 + 4;
// Four texture floats, the level and the tileset index, 24 bytes.
constexpr uint64_t LAYER_BYTES = 6 * 4;

// Reads straight from the file's bytes: a map load reads thousands of fields, and a stream's
// per-call bookkeeping was most of its cost.
class Map_Reader {
public:
    Map_Reader(std::string_view bytes, const std::string& file_name) : data(bytes), file(file_name) {}

    // The problem text doubles as the failure flag, so Fail must store a text that is not empty.
    bool failed() const { return !problem.empty(); }
    const std::string& error() const { return problem; }

    uint64_t Offset() const { return at_byte; }
    // The cursor must never pass the end, or this unsigned subtraction would wrap to a huge
    // number.
    uint64_t Remaining() const { return data.size() - at_byte; }

    void Fail(const std::string& what, uint64_t at)
    {
        // The first problem wins: later ones are mostly consequences of it and would hide the real
        // place.
        if (failed())
            return;
        problem = "MAP FILE " + file + " CANNOT BE USED: " + what + " (at byte " +
                  std::to_string(at) + ")";
    }

    uint32_t U32(const char* what)
    {
        if (failed() || Remaining() < 4) [[unlikely]]
            return Cut_Short(what);
        // Unsigned bytes, because a negative char would sign-extend and fill the higher bits of
        // the result.
        const auto* b = reinterpret_cast<const unsigned char*>(data.data() + at_byte);
        at_byte += 4;
        // Lowest byte first, whatever the machine's own order: bytes 1, 2, 0, 0 give 1 + 2 * 256 =
        // 513.
        return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
    }
    int32_t I32(const char* what) { return static_cast<int32_t>(U32(what)); }
    float F32(const char* what) { return std::bit_cast<float>(U32(what)); }

    // A 32-bit length n, then n bytes; a length longer than the rest of the file is refused.
    std::string String(const char* what)
    {
        if (failed())
            return {};
        // Kept so that an error names the place of the length field, not the byte after it.
        const uint64_t at = at_byte;
        const uint32_t length = U32(what); // a cut length fails with the same words and place
        if (!failed() && length > Remaining())
            Fail(std::string("the file ends inside ") + what, at);
        if (failed()) {
            // Back to the length field, which also undoes the jump to the end made by Cut_Short.
            at_byte = at;
            return {};
        }
        // The length has been held to Remaining, so the view is never asked for more than it has;
        // length 0 gives an empty string.
        std::string out(data.substr(at_byte, length));
        at_byte += length;
        return out;
    }

    // A count of records of at least record_bytes each; refused when negative or when the rest of
    // the file cannot hold that many.
    size_t Count(const char* what, uint64_t record_bytes)
    {
        const uint64_t at = Offset();
        const int32_t n = I32(what);
        if (failed())
            return 0;
        // Must come before the casts to unsigned below, where -1 would become an enormous count.
        if (n < 0) {
            Fail(std::string(what) + " is negative (" + std::to_string(n) + ")", at);
            return 0;
        }
        // The product is taken in 64 bits, so a large count cannot wrap to a small one. Three
        // points of 8 bytes need 24 bytes: with 20 left the count is refused.
        if (static_cast<uint64_t>(n) * record_bytes > Remaining()) {
            Fail(std::string(what) + " " + std::to_string(n) + " is more than the rest of the file holds", at);
            return 0;
        }
        return static_cast<size_t>(n);
    }

private:
    // Out of line, so that reading a field stays a few instructions.
    [[gnu::noinline]] uint32_t Cut_Short(const char* what)
    {
        // U32 also comes here for each read after a failure, whatever its cause; those just yield
        // 0.
        if (failed())
            return 0;
        Fail(std::string("the file ends inside ") + what, at_byte);
        at_byte = data.size();
        return 0;
    }

    // A view, not a copy: the caller's bytes must outlive the reader.
    std::string_view data;
    uint64_t at_byte = 0;
    std::string file;
    std::string problem;
};

void Read_Region(Map_Reader& r, Map_Region& region)
{
    region.kind = r.String("a region's kind");
    region.name = r.String("a region's name");
    region.target_map = r.String("a region's target map");
    region.target_region = r.String("a region's target region");
    // A refused count is 0, so the loop below is skipped and the region keeps no points.
    region.points.resize(r.Count("a region's point count", POINT_BYTES));
    for (auto& [x, y] : region.points) {
        x = r.I32("a region's point");
        y = r.I32("a region's point");
    }
    region.arrival_x = r.I32("a region's arrival point");
    region.arrival_y = r.I32("a region's arrival point");
}

void Read_Scenery(Map_Reader& r, Scenery_Record& s)
{
    s.x = r.F32("a scenery record");
    s.y = r.F32("a scenery record");
    s.reserved_1 = r.U32("a scenery record");
    s.depth_offset = r.F32("a scenery record");
    s.width = r.F32("a scenery record");
    s.height = r.F32("a scenery record");
    s.reserved_2 = r.U32("a scenery record");
    s.image_path = r.String("a scenery image path");
}

// The tileset count must already be known, so the tilesets have to precede the tiles in the file.
void Read_Tile(Map_Reader& r, Tile& tile, size_t tileset_count, int row, int column)
{
    tile.layers.resize(r.Count("a tile's layer count", LAYER_BYTES));
    for (auto& layer : tile.layers) {
        layer.tex_left = r.F32("a tile layer");
        layer.tex_top = r.F32("a tile layer");
        layer.tex_width = r.F32("a tile layer");
        layer.tex_height = r.F32("a tile layer");
        layer.level = r.I32("a tile layer");
        // Taken before the read, so the message points at the index itself.
        const uint64_t at = r.Offset();
        layer.tileset_index = r.I32("a tile layer");
        // With 3 tilesets, 0 to 2 pass. Map::Load_Map indexes its tilesets by this value without
        // another test. The zero from a cut-off read is not judged.
        if (!r.failed() && (layer.tileset_index < 0 || static_cast<size_t>(layer.tileset_index) >= tileset_count))
            r.Fail("the tile at row " + std::to_string(row) + ", column " + std::to_string(column) +
                       " uses tileset " + std::to_string(layer.tileset_index) + " of " +
                       std::to_string(tileset_count),
                   at);
    }
    tile.flags = r.I32("a tile's flags");
}

int32_t Dimension(Map_Reader& r, const char* what)
{
    const uint64_t at = r.Offset();
    const int32_t n = r.I32(what);
    // Zero is allowed and gives an empty map. A refused value is still returned, so callers must
    // ask failed() before using it.
    if (!r.failed() && (n < 0 || n > MAP_MAX_TILES_ACROSS))
        r.Fail(std::string(what) + " " + std::to_string(n) + " is outside 0.." + std::to_string(MAP_MAX_TILES_ACROSS), at);
    return n;
}

} // namespace

Map_Read_Result Read_Map_File(std::string_view bytes, const std::string& file_name)
{
    Map_Read_Result result;
    Map_Reader r(bytes, file_name);
    Map_Description map;

    const int32_t magic = r.I32("the magic number");
    // A file shorter than four bytes is reported as cut short, not as having a bad magic number.
    if (!r.failed() && magic != MAP_FILE_MAGIC) {
        result.bad_magic = true;
        result.error = "MAP FILE IS INVALID - HEADER NOT READ IN - MAPNAME : " + file_name;
        return result;
    }
    map.header_1 = r.String("header text 1");
    map.header_2 = r.String("header text 2");

    // The count is checked before resize sees it; on failure the list is empty and its loop does
    // nothing.
    map.tilesets.resize(r.Count("the tileset count", TILESET_MIN_BYTES));
    for (auto& t : map.tilesets) {
        t.info_path = r.String("a tileset info path");
        t.texture_path = r.String("a tileset texture path");
    }

    map.regions.resize(r.Count("the region count", REGION_MIN_BYTES));
    for (auto& region : map.regions)
        Read_Region(r, region);

    map.rows = Dimension(r, "the row count");
    map.columns = Dimension(r, "the column count");

    map.npcs.resize(r.Count("the NPC count", NPC_MIN_BYTES));
    for (auto& npc : map.npcs) {
        npc.script = r.String("an NPC script name");
        npc.x = r.I32("an NPC position");
        npc.y = r.I32("an NPC position");
    }

    map.scenery.resize(r.Count("the scenery count", SCENERY_MIN_BYTES));
    for (auto& s : map.scenery)
        Read_Scenery(r, s);

    if (!r.failed()) {
        // Multiplied in 64 bits and checked before the grid is allocated: 20 x 15 tiles need at
        // least 300 * 8 = 2400 bytes. Failed dimensions never reach this point.
        const uint64_t tiles = uint64_t(map.rows) * uint64_t(map.columns);
        if (tiles * TILE_MIN_BYTES > r.Remaining())
            r.Fail(std::to_string(map.rows) + " x " + std::to_string(map.columns) +
                       " tiles are more than the rest of the file holds",
                   r.Offset());
    }
    if (!r.failed()) {
        map.grid.resize(size_t(map.rows));
        for (auto& cells : map.grid)
            cells.resize(size_t(map.columns));
        // Both loops stop at the first failure, which spares walking the remaining cells for
        // zeros.
        for (int row = 0; row < map.rows && !r.failed(); ++row)
            for (int column = 0; column < map.columns && !r.failed(); ++column)
                Read_Tile(r, map.grid[size_t(row)][size_t(column)], map.tilesets.size(), row, column);
    }

    // The half-filled map is dropped here and result.map stays empty, which is what callers test.
    if (r.failed()) {
        result.error = r.error();
        return result;
    }
    result.map = std::move(map);
    return result;
}

namespace {
// The counterpart of Map_Reader: each method appends the bytes that the reader's method of the
// same name takes.
class Map_Writer {
public:
    void U32(uint32_t v)
    {
        // Lowest byte first, to match the reader: 513 becomes 1, 2, 0, 0.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
    void String(const std::string& s)
    {
        // The length counts bytes and no terminator follows, so a string may contain zero bytes.
        U32(static_cast<uint32_t>(s.size()));
        bytes += s;
    }
    // Counts are signed in the file, so n must stay below 2^31 to be readable again.
    void Count(size_t n) { I32(static_cast<int32_t>(n)); }

    std::string bytes;
};
} // namespace

// Writes the values as they are; the limits on dimensions and tileset indices are applied by
// Read_Map_File.
std::string Write_Map_File(const Map_Description& map)
{
    Map_Writer w;
    w.I32(MAP_FILE_MAGIC);
    w.String(map.header_1);
    w.String(map.header_2);
    w.Count(map.tilesets.size());
    for (const auto& t : map.tilesets) {
        w.String(t.info_path);
        w.String(t.texture_path);
    }
    w.Count(map.regions.size());
    for (const auto& region : map.regions) {
        w.String(region.kind);
        w.String(region.name);
        w.String(region.target_map);
        w.String(region.target_region);
        w.Count(region.points.size());
        for (const auto& [x, y] : region.points) {
            w.I32(x);
            w.I32(y);
        }
        w.I32(region.arrival_x);
        w.I32(region.arrival_y);
    }
    w.I32(map.rows);
    w.I32(map.columns);
    w.Count(map.npcs.size());
    for (const auto& npc : map.npcs) {
        w.String(npc.script);
        w.I32(npc.x);
        w.I32(npc.y);
    }
    w.Count(map.scenery.size());
    for (const auto& s : map.scenery) {
        w.F32(s.x);
        w.F32(s.y);
        w.U32(s.reserved_1);
        w.F32(s.depth_offset);
        w.F32(s.width);
        w.F32(s.height);
        w.U32(s.reserved_2);
        w.String(s.image_path);
    }
    // The grid is written as rows x columns whatever its vectors hold; missing cells are empty.
    static const Tile empty;
    for (int row = 0; row < map.rows; ++row) {
        for (int column = 0; column < map.columns; ++column) {
            const Tile* tile = &empty;
            // The row is tested first, since the second test already indexes the grid with it.
            if (size_t(row) < map.grid.size() && size_t(column) < map.grid[size_t(row)].size())
                tile = &map.grid[size_t(row)][size_t(column)];
            w.Count(tile->layers.size());
            for (const auto& layer : tile->layers) {
                w.F32(layer.tex_left);
                w.F32(layer.tex_top);
                w.F32(layer.tex_width);
                w.F32(layer.tex_height);
                w.I32(layer.level);
                w.I32(layer.tileset_index);
            }
            w.I32(tile->flags);
        }
    }
    return w.bytes;
}

Region_Bounds Bounds_Of(const Map_Region& region)
{
    // Without points there is no first one to start from; the result is a value-initialised box.
    if (region.points.empty())
        return {};
    // Starting from the first point instead of zero keeps the origin out of the box. Points (10,
    // 40) and (30, 20) give left 10, right 30, top 20, bottom 40.
    Region_Bounds box{region.points[0].first, region.points[0].second, region.points[0].first,
                      region.points[0].second};
    for (const auto& [x, y] : region.points) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
    }
    return box;
}
