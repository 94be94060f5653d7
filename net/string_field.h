#pragma once
// The string field of every message: a u16 length n, then n bytes of text, no terminating zero.
//
// Encode_String writes n = the text length capped at 65535; a null text writes nothing.
// Decode_String is given the size S of the buffer the text goes into: it reads n, then
// k = min(n, S - 1) bytes and terminates the text after them. The n - k bytes beyond are left
// in the stream (so a handler's unread-bits test sees them). When n cannot be read it counts as
// 0; when fewer than k bytes remain none is read. Either way the text is empty and the answer is
// still true: a string read never fails, by design of the messages' readers.
#include <cstddef>
#include <string>

class Bit_Reader;
class Bit_Stream;

constexpr size_t MAXIMUM_STRING_LENGTH = 65535;

void Encode_String(const char* text, Bit_Stream& stream);
void Encode_String(const std::string& text, Bit_Stream& stream);

bool Decode_String(char* buffer, size_t buffer_size, Bit_Reader& stream);
// The same read into a string, which holds what the buffer would: the text up to its first
// zero byte.
bool Decode_String(std::string& text, size_t buffer_size, Bit_Reader& stream);

// For the server's readers of what clients send: the whole field or a failure (false, nothing
// consumed) when the stream ends inside it.
bool Read_Whole_String(std::string& text, Bit_Reader& stream);
