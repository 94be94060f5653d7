#include "screens/character_slots.h"

#include <gtest/gtest.h>

namespace {

struct Slot_Case {
    float x, y;
    int expected_slot; // -1: no slot
};

// Names 'Ann' (slot 0) and 'Bob' (slot 1): each area is 45 px wide and open at its top and bottom.
const Slot_Case CASES[] = {
    {205, 230, 1}, {205, 215, 0}, {260, 215, -1}, {245, 215, 0}, {200, 215, 0}, {199, 215, -1},
    {205, 225, -1}, {205, 210, -1}, {205, 240, -1}, {205, 239.5f, 1},
};

TEST(Character_Slots_Test, MouseAreasOfTwoNames)
{
    const std::size_t lengths[] = {3, 3};
    for (const Slot_Case& c : CASES) {
        SCOPED_TRACE(testing::Message() << "(" << c.x << ", " << c.y << ")");
        int hit = -1;
        for (int slot = 0; slot < 2; ++slot)
            if (In_Character_Slot(slot, lengths[slot], c.x, c.y))
                hit = slot;
        EXPECT_EQ(hit, c.expected_slot);
    }
}

TEST(Character_Slots_Test, RowsStartFifteenPixelsApart)
{
    EXPECT_EQ(Slot_Y(0), 210.0f);
    EXPECT_EQ(Slot_Y(4), 270.0f);
    EXPECT_TRUE(In_Character_Slot(4, 10, 350, 284.9f));
    EXPECT_FALSE(In_Character_Slot(4, 10, 350.1f, 280));
}

} // namespace
