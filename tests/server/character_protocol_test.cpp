#include "tests/server/in_process_protocol.h"

namespace {

using Character_Protocol = In_Process_Protocol;

TEST_P(Character_Protocol, FiveCharactersInCreationOrderAndNoSixth)
{
    auto client = Logged_In("collector");
    EXPECT_EQ(client->Character_Names(), std::vector<std::string>{});
    const std::vector<std::string> names = {"Zed", "abe", "Mia_2", "B0b", "cat"};
    for (const auto& name : names)
        EXPECT_EQ(client->Create_Character(name), 0) << name;
    EXPECT_EQ(client->Create_Character("Sixth"), 1);
    EXPECT_EQ(client->Character_Names(), names);
}

TEST_P(Character_Protocol, BadAndTakenNamesAreRefused)
{
    auto client = Logged_In("namer");
    ASSERT_EQ(client->Create_Character("Taken"), 0);
    const char* refused[] = {"", "ab", "Seventeen_chars17", "has space", "dash-ed", "semi;", "taken", "TAKEN"};
    for (const char* name : refused)
        EXPECT_EQ(client->Create_Character(name), 1) << "'" << name << "'";
    EXPECT_EQ(client->Create_Character("Sixteen_chars_16"), 0);
    EXPECT_EQ(client->Character_Names(), (std::vector<std::string>{"Taken", "Sixteen_chars_16"}));

    // Names are unique over every account.
    auto other = Logged_In("rival");
    EXPECT_EQ(other->Create_Character("taken"), 1);
}

TEST_P(Character_Protocol, OnlyTheOwnerDeletesACharacter)
{
    auto owner = Logged_In("owner");
    ASSERT_EQ(owner->Create_Character("Precious"), 0);
    auto thief = Logged_In("thief");

    auto refused = thief->Delete_Character("Precious");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(*refused, 0);
    EXPECT_NE(thief->Delete_Character("Nobody"), 0);
    EXPECT_EQ(owner->Character_Names(), std::vector<std::string>{"Precious"});

    EXPECT_EQ(owner->Delete_Character("Precious"), 0);
    EXPECT_EQ(owner->Character_Names(), std::vector<std::string>{});
}

ZORVA_ON_EVERY_BACKEND(Character_Protocol);

} // namespace
