#include "server/game_store.h"

#include "tests/server/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

Account_Fields Fields(const std::string& user)
{
    return Account_Fields{user, "Ada", "Lovelace", "ada@example.org"};
}

class Game_Store_Test : public ::testing::Test {
protected:
    void SetUp() override { store = Open(); }

    std::unique_ptr<Game_Store> Open()
    {
        std::string error;
        auto opened = Game_Store::Open(folder.File("zorva.db"), error);
        EXPECT_NE(opened, nullptr) << error;
        return opened;
    }

    int64_t Make_Account(const std::string& user)
    {
        EXPECT_EQ(store->Create_Account(Fields(user), "hash-of-" + user), Create_Result::Created);
        return store->Find_Account(user)->id;
    }

    Temp_Folder folder;
    std::unique_ptr<Game_Store> store;
};

TEST_F(Game_Store_Test, UserNamesAreUniqueWhateverTheLetterCase)
{
    EXPECT_EQ(store->Create_Account(Fields("Wanderer"), "h1"), Create_Result::Created);
    EXPECT_EQ(store->Create_Account(Fields("wANDERER"), "h2"), Create_Result::Name_Taken);

    auto found = store->Find_Account("WANDERER");
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->user_name, "Wanderer");
    EXPECT_EQ(found->password_hash, "h1");
    EXPECT_FALSE(store->Find_Account("Wanderer2").has_value());
    EXPECT_EQ(store->Account_Count(), 1);
}

TEST_F(Game_Store_Test, TextWithQuotesIsStoredAsTextNotSql)
{
    const std::string hostile = "x'); DROP TABLE accounts;--";
    EXPECT_EQ(store->Create_Account(Fields(hostile), "h"), Create_Result::Created);
    ASSERT_TRUE(store->Find_Account(hostile).has_value());
    EXPECT_EQ(store->Find_Account(hostile)->user_name, hostile);
    EXPECT_EQ(store->Account_Count(), 1);
}

TEST_F(Game_Store_Test, EverythingSurvivesReopeningTheFile)
{
    const int64_t account = Make_Account("keeper");
    ASSERT_EQ(store->Create_Character(account, "Hero", {0, 320.f, 240.f}, 100), Create_Result::Created);
    auto hero = store->Find_Character(account, "Hero");
    ASSERT_TRUE(hero.has_value());
    EXPECT_TRUE(store->Save_Character(hero->id, {3, 64.5f, 96.25f}, 40));
    store.reset();

    store = Open();
    ASSERT_TRUE(store->Find_Account("keeper").has_value());
    auto reloaded = store->Find_Character(account, "hero");
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(reloaded->name, "Hero");
    EXPECT_EQ(reloaded->place.map_id, 3);
    EXPECT_FLOAT_EQ(reloaded->place.x, 64.5f);
    EXPECT_FLOAT_EQ(reloaded->place.y, 96.25f);
    EXPECT_EQ(reloaded->health, 40);
    EXPECT_EQ(store->Integrity_Check(), "ok");
}

TEST_F(Game_Store_Test, KillsAndDeathsSurviveReopeningAndAPlaceSaveLeavesThem)
{
    const int64_t account = Make_Account("fighter");
    ASSERT_EQ(store->Create_Character(account, "Brawler", {}, 100), Create_Result::Created);
    auto brawler = store->Find_Character(account, "Brawler");
    ASSERT_TRUE(brawler.has_value());
    EXPECT_EQ(brawler->tally.kills, 0);
    EXPECT_EQ(brawler->tally.deaths, 0);
    EXPECT_TRUE(store->Save_Tally(brawler->id, {7, 3}));
    EXPECT_TRUE(store->Save_Character(brawler->id, {1, 10.f, 20.f}, 55));
    EXPECT_FALSE(store->Save_Tally(brawler->id + 100, {1, 1})); // no such character
    store.reset();

    store = Open();
    auto reloaded = store->Find_Character(account, "Brawler");
    ASSERT_TRUE(reloaded.has_value());
    EXPECT_EQ(reloaded->tally.kills, 7);
    EXPECT_EQ(reloaded->tally.deaths, 3);
    EXPECT_EQ(reloaded->health, 55);
}

TEST_F(Game_Store_Test, FiveCharactersPerAccountListedInCreationOrder)
{
    const int64_t account = Make_Account("collector");
    const std::vector<std::string> names = {"zed", "Abe", "mia_2", "Bob", "ccc"};
    for (const auto& name : names)
        EXPECT_EQ(store->Create_Character(account, name, {}, 100), Create_Result::Created) << name;
    EXPECT_EQ(store->Create_Character(account, "sixth", {}, 100), Create_Result::Limit_Reached);
    EXPECT_EQ(store->Character_Names(account), names);

    // Deleting one frees its slot, and the new one goes to the end of the list.
    EXPECT_TRUE(store->Delete_Character(account, "mia_2"));
    EXPECT_EQ(store->Create_Character(account, "sixth", {}, 100), Create_Result::Created);
    EXPECT_EQ(store->Character_Names(account),
              (std::vector<std::string>{"zed", "Abe", "Bob", "ccc", "sixth"}));
}

TEST_F(Game_Store_Test, CharacterNamesAreUniqueAcrossAccounts)
{
    const int64_t first = Make_Account("first");
    const int64_t second = Make_Account("second");
    EXPECT_EQ(store->Create_Character(first, "Knight", {}, 100), Create_Result::Created);
    EXPECT_EQ(store->Create_Character(second, "knight", {}, 100), Create_Result::Name_Taken);
    EXPECT_EQ(store->Create_Character(first, "KNIGHT", {}, 100), Create_Result::Name_Taken);
    EXPECT_TRUE(store->Character_Names(second).empty());
}

TEST_F(Game_Store_Test, OnlyTheOwnerDeletesOrFindsACharacter)
{
    const int64_t owner = Make_Account("owner");
    const int64_t other = Make_Account("other");
    ASSERT_EQ(store->Create_Character(owner, "Treasure", {}, 100), Create_Result::Created);

    EXPECT_FALSE(store->Delete_Character(other, "Treasure"));
    EXPECT_FALSE(store->Find_Character(other, "Treasure").has_value());
    EXPECT_FALSE(store->Delete_Character(owner, "Nobody"));
    EXPECT_EQ(store->Character_Names(owner), std::vector<std::string>{"Treasure"});

    EXPECT_TRUE(store->Delete_Character(owner, "Treasure"));
    EXPECT_TRUE(store->Character_Names(owner).empty());
    // The name is free again, for anyone.
    EXPECT_EQ(store->Create_Character(other, "Treasure", {}, 100), Create_Result::Created);
}

TEST(Game_Store_Open, MakesMissingFoldersPrivateToTheUser)
{
    Temp_Folder folder;
    const std::string path = folder.File("a/b/zorva.db");
    std::string error;
    auto store = Game_Store::Open(path, error);
    ASSERT_NE(store, nullptr) << error;
    struct stat info {};
    ASSERT_EQ(stat(folder.File("a/b").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// The database and the files SQLite keeps beside it while it runs hold password hashes: 0600
// whatever the umask and whatever was there before.
TEST(Game_Store_Open, TheDatabaseFilesAreReadableByTheUserOnly)
{
    struct Umask_Zero {
        mode_t before = umask(0);
        ~Umask_Zero() { umask(before); }
    } open_umask;
    const struct {
        const char* what;
        bool folder_made_by_another_program;
        bool files_left_open_to_all;
    } cases[] = {
        {"nothing there", false, false},
        {"the folder made world-readable by the client", true, false},
        {"the files of an earlier run, readable by all", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_Folder folder;
        const std::string path = folder.File("zorva/zorva.db");
        if (c.folder_made_by_another_program) {
            ASSERT_EQ(mkdir(folder.File("zorva").c_str(), 0755), 0);
        }
        std::string error;
        if (c.files_left_open_to_all) {
            auto earlier = Game_Store::Open(path, error);
            ASSERT_NE(earlier, nullptr) << error;
            ASSERT_EQ(earlier->Create_Account(Fields("early"), "h"), Create_Result::Created);
            for (const char* suffix : {"", "-wal", "-shm"}) {
                ASSERT_EQ(chmod((path + suffix).c_str(), 0644), 0) << suffix;
            }
        }
        auto store = Game_Store::Open(path, error);
        ASSERT_NE(store, nullptr) << error;
        ASSERT_EQ(store->Create_Account(Fields("wanderer"), "h"), Create_Result::Created);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            struct stat info {};
            ASSERT_EQ(stat((path + suffix).c_str(), &info), 0) << suffix;
            EXPECT_EQ(info.st_mode & 0777, 0600u) << "zorva.db" << suffix;
        }
    }
}

TEST(Game_Store_Open, NamesTheFileItCannotUse)
{
    Temp_Folder folder;
    std::string error;
    // A folder where the file should be.
    auto store = Game_Store::Open(folder.path.string(), error);
    EXPECT_EQ(store, nullptr);
    EXPECT_NE(error.find(folder.path.string()), std::string::npos) << error;
}

} // namespace
