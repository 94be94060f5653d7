#include "gui/split_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
TEST(Split_Text, BreaksAtTheLastSpaceThatFitsOrMidWord)
{
    using Pieces = std::vector<std::string>;
    struct Case {
        std::string text;
        std::size_t n;
        Pieces pieces;
    };
    const Case cases[] = {
        {"hello there world", 11, {"hello there", "world"}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"abcde fghij", 5, {"abcde", "fghij"}},   // a space exactly at the end of a stretch
        {"ab  cdefghij", 2, {"ab", "", "cd", "ef", "gh", "ij"}}, // a space at the start: empty piece
        {"short", 30, {"short"}},
        {"", 30, {""}},
        {"no limit", 0, {"no limit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.n));
        EXPECT_EQ(Split_Text(c.text, c.n), c.pieces);
    }
}
}
