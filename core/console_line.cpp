#include "core/console_line.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <ostream>

namespace {
// An ostream's default precision.
constexpr int SIGNIFICANT_DIGITS = 6;
}

Console_Line& Console_Line::Append_Cut(std::string_view more)
{
    const size_t taken = std::min(more.size(), ROOM - length);
    std::memcpy(text + length, more.data(), taken);
    length += taken;
    return *this;
}

template <typename Number, typename... Format>
Console_Line& Console_Line::Append_Number(Number value, Format... format)
{
    const std::to_chars_result written = std::to_chars(text + length, text + ROOM, value, format...);
    if (written.ec == std::errc())
        length = size_t(written.ptr - text);
    return *this;
}

Console_Line& Console_Line::operator<<(float value)
{
    // As printf's "%g" (precision 6) in the C locale: what an ostream prints for a float.
    return Append_Number(value, std::chars_format::general, SIGNIFICANT_DIGITS);
}

Console_Line& Console_Line::operator<<(int value)
{
    return Append_Number(value);
}

Console_Line& Console_Line::operator<<(uint32_t value)
{
    return Append_Number(value);
}

// Straight into the stream's buffer: the sentry an ostream's write makes (flushing a tied
// stream, which the console does not have) costs a third of the call.
void Console_Line::Write_To(std::ostream& out) const
{
    if (out.rdbuf()->sputn(text, std::streamsize(length)) != std::streamsize(length))
        out.setstate(std::ios::badbit);
}
