#pragma once
// The cells of a Tiled tile layer: the <data> element in any of Tiled's encodings (CSV, plain
// <tile> elements, base64 uncompressed, zlib or gzip), as global tile ids, row by row.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pugi {
class xml_node;
}

struct Layer_Data {
    std::vector<uint32_t> gids; // width x height, row-major; 0 = empty cell
    std::string error;          // set when the data cannot be read
};

Layer_Data Read_Layer_Data(const pugi::xml_node& data, size_t cell_count);
