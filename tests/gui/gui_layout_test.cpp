/*
 * Checks how layout text becomes a GUI_Layout: a header of count, atlas width and atlas height,
 * then entries of a name and four edges. The full-read tests show that labels are skipped and
 * values are taken by position. A table of damaged or odd texts then compares just the entry
 * names, which is enough to tell where reading stopped.
 */
#include "gui/gui_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Names(const GUI_Layout& layout)
{
    std::vector<std::string> names;
    for (const auto& entry : layout.entries)
        names.push_back(entry.name);
    return names;
}

TEST(Read_GUI_Layout, ReadsHeaderAndEntriesWhateverTheLabels)
{
    // The second entry uses the bare word x as its label throughout, and fractional edges, so
    // neither the label's spelling nor whole numbers can be assumed.
    const GUI_Layout layout = Read_GUI_Layout("COUNT: 2 WIDTH: 512 HEIGHT: 256\n"
                                              "NAME: Chat_GUI L 0 T 0 R 400 B 300\n"
                                              "x Small_Chat_GUI x 10.5 x 20 x 30.25 x 40\n");
    EXPECT_EQ(layout.atlas_width, 512);
    EXPECT_EQ(layout.atlas_height, 256);
    ASSERT_EQ(layout.entries.size(), 2u);
    const GUI_Layout_Entry& second = layout.entries[1];
    EXPECT_EQ(second.name, "Small_Chat_GUI");
    EXPECT_FLOAT_EQ(second.left, 10.5f);
    EXPECT_FLOAT_EQ(second.top, 20.0f);
    EXPECT_FLOAT_EQ(second.right, 30.25f);
    EXPECT_FLOAT_EQ(second.bottom, 40.0f);
}

TEST(Read_GUI_Layout, DifferentLabelsDescribeTheSameHeader)
{
    // The header order is count, width, height: B 256 is read as the width because it is the
    // second pair, not because of its letter.
    const GUI_Layout a = Read_GUI_Layout("A 1 B 256 C 128 n X l 1 t 2 r 3 b 4");
    const GUI_Layout b = Read_GUI_Layout("COUNT: 1 WIDTH: 256 HEIGHT: 128 NAME: X LEFT: 1 TOP: 2 RIGHT: 3 BOTTOM: 4");
    EXPECT_EQ(a.atlas_width, b.atlas_width);
    EXPECT_EQ(a.atlas_height, b.atlas_height);
    EXPECT_EQ(Names(a), Names(b));
    EXPECT_EQ(a.atlas_width, 256);
    EXPECT_EQ(a.atlas_height, 128);
}

struct Partial_Case {
    const char* what;
    const char* text;
    std::vector<std::string> names;
};

// An entry counts only once its four edges are read. With "t zero", A is kept, B is dropped, and
// the well-formed C is not reached because reading does not resume. A count of 1000000000 is an
// upper limit, so one entry present gives one entry read.
const Partial_Case PARTIAL_CASES[] = {
    {"count 0 gives no entries even when some follow", "c 0 w 64 h 64 n A l 0 t 0 r 1 b 1", {}},
    {"a negative count gives none", "c -3 w 64 h 64 n A l 0 t 0 r 1 b 1", {}},
    {"an empty file", "", {}},
    {"a header cut short", "c 1 w 64", {}},
    {"a count that is not a number", "c many w 64 h 64 n A l 0 t 0 r 1 b 1", {}},
    {"an entry cut short keeps the ones before it", "c 3 w 64 h 64 n A l 0 t 0 r 1 b 1 n B l 0 t 0", {"A"}},
    {"an edge that is not a number ends the reading", "c 3 w 64 h 64 n A l 0 t 0 r 1 b 1 n B l 0 t zero r 1 b 1 n C l 0 t 0 r 1 b 1",
     {"A"}},
    {"a count larger than the entries present", "c 1000000000 w 64 h 64 n A l 0 t 0 r 1 b 1", {"A"}},
    {"entries beyond the count are not read", "c 1 w 64 h 64 n A l 0 t 0 r 1 b 1 n B l 0 t 0 r 1 b 1", {"A"}},
    {"a repeated name is read twice", "c 2 w 64 h 64 n A l 0 t 0 r 1 b 1 n A l 2 t 2 r 3 b 3", {"A", "A"}},
};

TEST(Read_GUI_Layout, StopsAtTheFirstFailureKeepingCompleteEntries)
{
    for (const Partial_Case& c : PARTIAL_CASES) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Names(Read_GUI_Layout(c.text)), c.names);
    }
}

}
