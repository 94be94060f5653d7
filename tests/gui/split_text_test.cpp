/*
 * Checks how Split_Text cuts a line into pieces of at most n characters. A table fixes the exact
 * pieces for chosen edge cases, and a sweep over many limits then checks two properties: no piece
 * is too long, and no letter is lost or moved.
 */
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
    // In "hello there world" with n 11, the space at index 11 ends the first piece and is dropped.
    // In "ab cdefghijk" with n 4, the second piece starts at index 3 and finds no space up to
    // index 7, so it is cut mid-word as "cdef". A limit of 0 means no splitting.
    const Case cases[] = {
        {"hello there world", 11, {"hello there", "world"}},
        {"abcdefghijkl", 5, {"abcde", "fghij", "kl"}},
        {"abcde fghij", 5, {"abcde", "fghij"}},   // a space exactly at the end of a stretch
        {"ab  cdefghij", 2, {"ab", "", "cd", "ef", "gh", "ij"}}, // a space at the start: empty piece
        {"short", 30, {"short"}},
        {"", 30, {""}},
        {"no limit", 0, {"no limit"}},
        {"ab cdefghijk", 4, {"ab", "cdef", "ghij", "k"}}, // a space before pos does not count
        {"Your game is out of date. Please click OK to exit the game, then run the autopatcher", 35,
         {"Your game is out of date. Please", "click OK to exit the game, then run", "the autopatcher"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + " / " + std::to_string(c.n));
        EXPECT_EQ(Split_Text(c.text, c.n), c.pieces);
    }
}

TEST(Split_Text, NoPieceIsLongerThanNAndOnlyBreakingSpacesAreLost)
{
    const std::string text = "the quick  brown fox jumps over the lazy dog, then naps for a very long while";
    const auto letters_of = [](const std::string& s) {
        std::string letters;
        for (char c : s)
            if (c != ' ')
                letters += c;
        return letters;
    };
    // The sweep starts at 1 because 0 would return the whole text and fail the length check. It
    // ends past the text's size to include limits that need no split.
    for (std::size_t n = 1; n <= text.size() + 1; ++n) {
        SCOPED_TRACE(n);
        std::string joined;
        for (const std::string& piece : Split_Text(text, n)) {
            EXPECT_LE(piece.size(), n);
            joined += piece;
        }
        EXPECT_EQ(letters_of(joined), letters_of(text));
    }
}
}
