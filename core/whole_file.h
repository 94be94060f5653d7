#pragma once
// A file read whole into memory: maps, tileset and sprite descriptions, the layout, the config.
#include <optional>
#include <string>

// The file's bytes as they are (no newline translation), or nothing when it cannot be opened or
// read.
std::optional<std::string> Read_Whole_File(const std::string& path);
