/*
 * Checks how the text of a tileset info file is read: a column count, a row count, then one
 * solidity word per cell. Too few words or an unknown word still give a result, marked incomplete
 * and with all cells non-solid. Sizes out of range give no info at all, only an error.
 */
#include "world/tileset_info.h"

#include <gtest/gtest.h>

namespace {

TEST(Tileset_Info, Words_Give_Each_Cell_Its_Solidity)
{
    const struct {
        const char* text;
        int columns, rows;
        std::vector<int32_t> flags;
        bool complete;
    } cases[] = {
        {"2 1 SOLID NONSOLID", 2, 1, {1, 2}, true},
        {"2\n2\nNONSOLID SOLID\nSOLID SOLID\nextra words are not read", 2, 2, {2, 1, 1, 1}, true},
        {"2 1 SOLID", 2, 1, {2, 2}, false},          // too few words: every cell non-solid
        {"3 1 SOLID solid SOLID", 3, 1, {2, 2, 2}, false}, // words are case-sensitive
        {"", 0, 0, {}, true},                        // missing sizes count as 0
        {"wide tall", 0, 0, {}, true},
        {"0 7", 0, 7, {}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const Tileset_Info_Result read = Read_Tileset_Info(c.text, "t.txt");
        // Stops here on a failed read, because the lines below dereference info.
        ASSERT_TRUE(read.info) << read.error;
        EXPECT_EQ(read.info->columns, c.columns);
        EXPECT_EQ(read.info->rows, c.rows);
        EXPECT_EQ(read.info->cell_flags, c.flags);
        EXPECT_EQ(read.info->complete, c.complete);
    }
}

TEST(Tileset_Info, Impossible_Sizes_Are_Refused_Naming_The_File)
{
    // The limit lies between 1024, accepted below, and 1025. The last text does not fit a 32-bit
    // int, so it must be refused and not wrap to a small size.
    for (const char* text : {"-1 3", "3 -1", "1025 1", "1 99999999999"}) {
        SCOPED_TRACE(text);
        const Tileset_Info_Result read = Read_Tileset_Info(text, "tilesets/odd.txt");
        EXPECT_FALSE(read.info);
        EXPECT_NE(read.error.find("tilesets/odd.txt"), std::string::npos) << read.error;
    }
    EXPECT_TRUE(Read_Tileset_Info("1024 1", "t.txt").info);
}

} // namespace
