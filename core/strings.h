#pragma once
// Text helpers shared by every program of the project.
#include <cstdint>
#include <iosfwd>
#include <string>

std::string Int_To_String(int32_t n);
std::string Uint_To_String(uint32_t n);

// Reads a length-prefixed string from a binary stream: a 32-bit little-endian length n, then n
// bytes. Answers false, with out emptied, when the stream ends before n bytes or n exceeds
// max_length; the bytes are read in pieces, so a bad length never allocates more than the file.
bool Read_String(std::istream& in, std::string& out, uint32_t max_length = 1u << 24);
