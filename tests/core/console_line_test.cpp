// A console line prints its numbers byte for byte as std::cout did: the handlers' console lines
// must not change when they stop going through the stream.
#include "core/console_line.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace {

template <typename Number> void Expect_As_Stream_Prints(Number value)
{
    std::ostringstream stream;
    stream << value;
    Console_Line line;
    line << value;
    EXPECT_EQ(line.Text(), stream.str()) << "for " << stream.str();
}

TEST(Console_Line, NumbersComeOutAsTheStreamPrintsThem)
{
    // Where "%g" switches to exponents, rounds to six digits, or shows signs and specials.
    const float floats[] = {0.0f, -0.0f, 0.5f, 100.0f, 512.25f, 123456.0f, 1234567.0f, 999999.5f,
                            0.0001f, 0.00001f, 3.14159265f, -2.5e10f, 1e-38f, 65535.0f, 10.1f,
                            std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                            std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                            std::nanf("")};
    for (float value : floats)
        Expect_As_Stream_Prints(value);
    for (int value : {0, 7, -1, 255, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        Expect_As_Stream_Prints(value);
    for (uint32_t value : {0u, 120u, std::numeric_limits<uint32_t>::max()})
        Expect_As_Stream_Prints(value);
}

TEST(Console_Line, TextAndNumbersFollowInOrderAndOneWriteSendsThem)
{
    Console_Line line;
    line << 12.5f << ' ' << 300.0f << " <--- x/y\n" << uint32_t(16) << " ms\n";
    std::ostringstream out;
    out << "before\n";
    line.Write_To(out);
    EXPECT_EQ(out.str(), "before\n12.5 300 <--- x/y\n16 ms\n");
}

TEST(Console_Line, WhatDoesNotFitIsLeftOutWithoutOverrunningIt)
{
    Console_Line line;
    const std::string long_text(600, 'a');
    line << long_text << 1.5f << "tail";
    EXPECT_EQ(line.Text(), long_text.substr(0, 512));
}

} // namespace
