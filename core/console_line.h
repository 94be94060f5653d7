#pragma once
// Console_Line: console text built in place and written with one call. Numbers come out as an
// ostream with default settings writes them (floats as "%g" in the C locale, integers in
// decimal), without a stream's sentry, locale and buffer calls for each value: the in-game
// handlers print lines for every move and shot that arrives.
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string_view>

class Console_Line {
public:
    // Provided, so that Console_Line() leaves the room unwritten instead of zeroing it.
    Console_Line() {}

    Console_Line& operator<<(std::string_view text);
    Console_Line& operator<<(char c);
    Console_Line& operator<<(float value);
    Console_Line& operator<<(int value);
    Console_Line& operator<<(uint32_t value);

    // What was written so far; text that did not fit in the line's room is left out.
    std::string_view Text() const { return {text, length}; }
    void Write_To(std::ostream& out) const;

private:
    template <typename Number, typename... Format> Console_Line& Append_Number(Number value, Format... format);

    static constexpr size_t ROOM = 512;
    char text[ROOM];
    size_t length = 0;
};
