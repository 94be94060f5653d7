#pragma once
// Console_Line: console text built in place and written with one call. Numbers come out as an
// ostream with default settings writes them (floats as "%g" in the C locale, integers in
// decimal), without a stream's sentry, locale and buffer calls for each value: the in-game
// handlers print lines for every move and shot that arrives.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string_view>

class Console_Line {
public:
    // Provided, so that Console_Line() leaves the room unwritten instead of zeroing it.
    Console_Line() {}

    // Text and single characters in the header, so that what fits is copied in place without
    // a call; what does not fit goes to Append_Cut.
    Console_Line& operator<<(std::string_view more)
    {
        if (more.size() > ROOM || length > ROOM - more.size())
            return Append_Cut(more);
        std::memcpy(text + length, more.data(), more.size());
        length += more.size();
        return *this;
    }
    Console_Line& operator<<(char c)
    {
        if (length < ROOM)
            text[length++] = c;
        return *this;
    }
    Console_Line& operator<<(float value);
    Console_Line& operator<<(int value);
    Console_Line& operator<<(uint32_t value);

    // What was written so far; text that did not fit in the line's room is left out.
    std::string_view Text() const { return {text, length}; }
    void Write_To(std::ostream& out) const;

private:
    // What of more fits, the rest left out.
    Console_Line& Append_Cut(std::string_view more);
    template <typename Number, typename... Format> Console_Line& Append_Number(Number value, Format... format);

    static constexpr size_t ROOM = 512;
    char text[ROOM];
    size_t length = 0;
};
