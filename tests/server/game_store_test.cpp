#include "server/store/game_store.h"
#include "server/store/store_copy.h"

#include "tests/server/test_database.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <thread>

namespace {

Account_Fields Fields(const std::string& user)
{
    return Account_Fields{user, "Ada", "Lovelace", "ada@example.org"};
}

// Every case runs on each backend.
class Game_Store_Test : public ::testing::TestWithParam<Test_Backend> {
protected:
    void SetUp() override
    {
        std::string why;
        database = New_Test_Database(GetParam(), folder, "zorva.db", why);
        if (database.empty())
            GTEST_SKIP() << why;
        store = Open();
    }

    std::unique_ptr<Game_Store> Open()
    {
        std::string error;
        auto opened = Game_Store::Open(database, error);
        EXPECT_NE(opened, nullptr) << error;
        return opened;
    }

    int64_t Make_Account(const std::string& user)
    {
        EXPECT_EQ(store->Create_Account(Fields(user), "hash-of-" + user), Create_Result::Created);
        return store->Find_Account(user)->id;
    }

    Temp_Folder folder;
    std::string database;
    std::unique_ptr<Game_Store> store;
};

TEST_P(Game_Store_Test, UserNamesAreUniqueWhateverTheLetterCase)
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

TEST_P(Game_Store_Test, TextWithQuotesIsStoredAsTextNotSql)
{
    const std::string hostile = "x'); DROP TABLE accounts;--";
    EXPECT_EQ(store->Create_Account(Fields(hostile), "h"), Create_Result::Created);
    ASSERT_TRUE(store->Find_Account(hostile).has_value());
    EXPECT_EQ(store->Find_Account(hostile)->user_name, hostile);
    EXPECT_EQ(store->Account_Count(), 1);
}

TEST_P(Game_Store_Test, EverythingSurvivesReopeningTheFile)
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

TEST_P(Game_Store_Test, KillsAndDeathsSurviveReopeningAndAPlaceSaveLeavesThem)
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

TEST_P(Game_Store_Test, FiveCharactersPerAccountListedInCreationOrder)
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

TEST_P(Game_Store_Test, CharacterNamesAreUniqueAcrossAccounts)
{
    const int64_t first = Make_Account("first");
    const int64_t second = Make_Account("second");
    EXPECT_EQ(store->Create_Character(first, "Knight", {}, 100), Create_Result::Created);
    EXPECT_EQ(store->Create_Character(second, "knight", {}, 100), Create_Result::Name_Taken);
    EXPECT_EQ(store->Create_Character(first, "KNIGHT", {}, 100), Create_Result::Name_Taken);
    EXPECT_TRUE(store->Character_Names(second).empty());
}

TEST_P(Game_Store_Test, OnlyTheOwnerDeletesOrFindsACharacter)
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

TEST_P(Game_Store_Test, ACharacterIsLeasedToOneWorldAtATime)
{
    const int64_t account = Make_Account("traveller");
    ASSERT_EQ(store->Create_Character(account, "Nomad", {}, 100), Create_Result::Created);
    ASSERT_EQ(store->Create_Character(account, "Other", {}, 100), Create_Result::Created);
    const int64_t nomad = store->Find_Character(account, "Nomad")->id;
    const int64_t other = store->Find_Character(account, "Other")->id;
    constexpr int LONG = 60000;

    Lease_Holder holder;
    EXPECT_EQ(store->Take_Lease(nomad, "east", LONG, holder), Lease_Result::Taken);
    EXPECT_EQ(store->Take_Lease(nomad, "east", LONG, holder), Lease_Result::Taken); // its own again
    EXPECT_EQ(store->Take_Lease(nomad, "west", LONG, holder), Lease_Result::Held_Elsewhere);
    EXPECT_EQ(holder.world, "east");
    EXPECT_GT(holder.ms_left, LONG - 10000);
    EXPECT_LE(holder.ms_left, LONG);
    EXPECT_EQ(store->Take_Lease(other, "west", LONG, holder), Lease_Result::Taken);

    EXPECT_EQ(store->Renew_Leases("east", LONG, {nomad, other}), std::vector<int64_t>{nomad});
    EXPECT_EQ(store->Renew_Leases("west", LONG, {nomad, other}), std::vector<int64_t>{other});
    EXPECT_EQ(store->Renew_Leases("north", LONG, {nomad, other}), std::vector<int64_t>{});

    // Only the holder releases it.
    EXPECT_TRUE(store->Release_Lease(nomad, "west"));
    EXPECT_EQ(store->Take_Lease(nomad, "west", LONG, holder), Lease_Result::Held_Elsewhere);
    EXPECT_TRUE(store->Release_Lease(nomad, "east"));
    EXPECT_EQ(store->Take_Lease(nomad, "west", LONG, holder), Lease_Result::Taken);

    // A restarted world drops what it held; a deleted character takes its lease along.
    EXPECT_EQ(store->Drop_Leases("west"), 2); // nomad and other
    EXPECT_EQ(store->Renew_Leases("west", LONG, {nomad, other}), std::vector<int64_t>{});
    EXPECT_EQ(store->Take_Lease(other, "east", LONG, holder), Lease_Result::Taken);
    EXPECT_TRUE(store->Delete_Character(account, "Other"));
    EXPECT_EQ(store->Renew_Leases("east", LONG, {nomad, other}), std::vector<int64_t>{});
}

// A lease short enough to wait out, long enough that the next call surely comes before it ends.
constexpr int SHORT_LEASE_MS = 1000;

// The character's lease, taken at taken_at for SHORT_LEASE_MS, keeps it from world while it holds
// (asked at once, and said only when the answer surely came before the end: a loaded machine
// can be slower than any lease between two calls), and world takes it once the lease has run
// out, not before.
void Expect_Lease_To_Run_Out(Game_Store& store, int64_t character, const std::string& world,
                             std::chrono::steady_clock::time_point taken_at)
{
    using namespace std::chrono;
    Lease_Holder holder;
    const Lease_Result at_once = store.Take_Lease(character, world, 60000, holder);
    if (steady_clock::now() - taken_at < milliseconds(SHORT_LEASE_MS))
        EXPECT_EQ(at_once, Lease_Result::Held_Elsewhere);
    Lease_Result result = at_once;
    const auto limit = taken_at + seconds(30);
    while (result != Lease_Result::Taken && steady_clock::now() < limit) {
        std::this_thread::sleep_for(milliseconds(20));
        result = store.Take_Lease(character, world, 60000, holder);
    }
    ASSERT_EQ(result, Lease_Result::Taken) << "the lease did not run out";
    // Taken no sooner than the lease's end (a few milliseconds of clock grain aside).
    EXPECT_GE(duration_cast<milliseconds>(steady_clock::now() - taken_at).count(), SHORT_LEASE_MS - 5);
}

TEST_P(Game_Store_Test, ALeaseNobodyRenewsRunsOut)
{
    const int64_t account = Make_Account("sleeper");
    ASSERT_EQ(store->Create_Character(account, "Dozer", {}, 100), Create_Result::Created);
    const int64_t dozer = store->Find_Character(account, "Dozer")->id;
    Lease_Holder holder;
    auto taken_at = std::chrono::steady_clock::now();
    ASSERT_EQ(store->Take_Lease(dozer, "dead", SHORT_LEASE_MS, holder), Lease_Result::Taken);
    Expect_Lease_To_Run_Out(*store, dozer, "alive", taken_at);
    // The dead world's late renewal finds nothing of it.
    EXPECT_EQ(store->Renew_Leases("dead", 60000, {dozer}), std::vector<int64_t>{});

    // A world renews only the leases of the characters it names: one it let go of, whose
    // release it could not make, runs out all the same.
    taken_at = std::chrono::steady_clock::now();
    ASSERT_EQ(store->Take_Lease(dozer, "alive", SHORT_LEASE_MS, holder), Lease_Result::Taken);
    EXPECT_EQ(store->Renew_Leases("alive", 60000, {}), std::vector<int64_t>{});
    Expect_Lease_To_Run_Out(*store, dozer, "other", taken_at);
}

TEST_P(Game_Store_Test, PlayIsSavedInOneGoOnlyForTheCharactersTheWorldHolds)
{
    const int64_t account = Make_Account("player");
    for (const char* name : {"Held", "Elsewhere", "Free"})
        ASSERT_EQ(store->Create_Character(account, name, {}, 100), Create_Result::Created);
    const int64_t held = store->Find_Character(account, "Held")->id;
    const int64_t elsewhere = store->Find_Character(account, "Elsewhere")->id;
    const int64_t free = store->Find_Character(account, "Free")->id;
    Lease_Holder holder;
    ASSERT_EQ(store->Take_Lease(held, "east", 60000, holder), Lease_Result::Taken);
    ASSERT_EQ(store->Take_Lease(elsewhere, "west", 60000, holder), Lease_Result::Taken);

    const std::vector<Character_Save> saves = {
        {held, {2, 10.5f, 20.25f}, 35, {4, 6}}, {elsewhere, {3, 1.f, 1.f}, 1, {9, 9}}, {free, {4, 2.f, 2.f}, 2, {8, 8}}};
    std::vector<int64_t> not_held;
    ASSERT_TRUE(store->Save_Played(saves, "east", not_held)) << store->Last_Error();
    EXPECT_EQ(not_held, (std::vector<int64_t>{elsewhere, free}));

    const auto saved = store->Find_Character(account, "Held");
    EXPECT_EQ(saved->place.map_id, 2);
    EXPECT_FLOAT_EQ(saved->place.x, 10.5f);
    EXPECT_FLOAT_EQ(saved->place.y, 20.25f);
    EXPECT_EQ(saved->health, 35);
    EXPECT_EQ(saved->tally.kills, 4);
    EXPECT_EQ(saved->tally.deaths, 6);
    for (const char* untouched : {"Elsewhere", "Free"}) {
        SCOPED_TRACE(untouched);
        const auto character = store->Find_Character(account, untouched);
        EXPECT_EQ(character->place.map_id, 0);
        EXPECT_EQ(character->health, 100);
        EXPECT_EQ(character->tally.kills, 0);
    }
}

// Where an account has logged in from is kept per account, the newest few only.
TEST_P(Game_Store_Test, AnAccountsLoginAddressesAreKeptNewestFirst)
{
    const int64_t owner = Make_Account("owner"), other = Make_Account("other");
    constexpr uint32_t HOME = 0x0a000001;
    ASSERT_TRUE(store->Remember_Login_Address(owner, HOME));
    EXPECT_TRUE(store->Knows_Login_Address(owner, HOME));
    EXPECT_FALSE(store->Knows_Login_Address(other, HOME));
    EXPECT_FALSE(store->Knows_Login_Address(owner, HOME + 1));
    EXPECT_TRUE(store->Remember_Login_Address(owner, HOME)); // again: no second row, no error

    // One more than are kept, each later than the last: the two oldest go, and home is not one of
    // them, since the owner logged in from there again meanwhile.
    const uint32_t kept = uint32_t(Game_Store::MAX_LOGIN_ADDRESSES_PER_ACCOUNT);
    for (uint32_t n = 1; n <= kept + 1; ++n) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        ASSERT_TRUE(store->Remember_Login_Address(owner, HOME + n));
        if (n == 10)
            ASSERT_TRUE(store->Remember_Login_Address(owner, HOME));
    }
    EXPECT_TRUE(store->Knows_Login_Address(owner, HOME));
    EXPECT_FALSE(store->Knows_Login_Address(owner, HOME + 1));
    EXPECT_FALSE(store->Knows_Login_Address(owner, HOME + 2));
    EXPECT_TRUE(store->Knows_Login_Address(owner, HOME + 3));
    store = Open();
    EXPECT_TRUE(store->Knows_Login_Address(owner, HOME + kept + 1));
}

// --copy-store-to: everything a world keeps, into a store of the other kind.
TEST_P(Game_Store_Test, ACopyIntoAnEmptyStoreKeepsAccountsCharactersAndBans)
{
    const int64_t ada = Make_Account("ada");
    const int64_t bob = Make_Account("bob");
    Make_Account("cid");
    for (const char* name : {"Zed", "Amy"}) // listed in the order they were made, not by name
        ASSERT_EQ(store->Create_Character(ada, name, {2, 10.5f, 20.25f}, 77), Create_Result::Created);
    ASSERT_EQ(store->Create_Character(bob, "Bobby", {0, 1.f, 2.f}, 100), Create_Result::Created);
    ASSERT_TRUE(store->Save_Tally(store->Find_Character(ada, "Amy")->id, {4, 2}));
    ASSERT_EQ(store->Set_Operator("amy", true), Change_Result::Done);
    ASSERT_EQ(store->Set_Operator("Nobody", true), Change_Result::Missing);
    ASSERT_TRUE(store->Ban_Account(bob, 90));
    ASSERT_TRUE(store->Ban_Address("10.0.0.7", -1));

    const Test_Backend other = GetParam() == Test_Backend::Sqlite ? Test_Backend::Postgresql : Test_Backend::Sqlite;
    std::string why, error;
    const std::string target = New_Test_Database(other, folder, "copy.db", why);
    if (target.empty())
        GTEST_SKIP() << why;
    auto copy = Game_Store::Open(target, error);
    ASSERT_NE(copy, nullptr) << error;
    Store_Copy_Counts counts;
    ASSERT_TRUE(Copy_Store(*store, *copy, counts, error)) << error;
    EXPECT_EQ(counts.accounts, 3);
    EXPECT_EQ(counts.characters, 3);
    EXPECT_EQ(counts.bans, 2);

    for (const char* user : {"ada", "bob", "cid"})
        EXPECT_EQ(copy->Find_Account(user)->password_hash, std::string("hash-of-") + user);
    const int64_t copied_ada = copy->Find_Account("ada")->id;
    EXPECT_EQ(copy->Character_Names(copied_ada), (std::vector<std::string>{"Zed", "Amy"}));
    const Character_Record amy = *copy->Find_Character(copied_ada, "Amy");
    EXPECT_EQ(amy.place.map_id, 2);
    EXPECT_FLOAT_EQ(amy.place.x, 10.5f);
    EXPECT_FLOAT_EQ(amy.place.y, 20.25f);
    EXPECT_EQ(amy.health, 77);
    EXPECT_EQ(amy.tally.kills, 4);
    EXPECT_EQ(amy.tally.deaths, 2);
    EXPECT_TRUE(amy.is_operator);
    EXPECT_FALSE(copy->Find_Character(copied_ada, "Zed")->is_operator);
    const Ban_Lookup banned = copy->Find_Ban(copy->Find_Account("bob")->id, "10.1.1.1");
    ASSERT_TRUE(banned.ban.has_value());
    EXPECT_EQ(banned.ban->user_name, "bob");
    ASSERT_TRUE(banned.ban->ms_left.has_value());
    EXPECT_GT(*banned.ban->ms_left, 89 * 60'000);
    EXPECT_LE(*banned.ban->ms_left, 90 * 60'000);
    const Ban_Lookup address = copy->Find_Ban(0, "10.0.0.7");
    ASSERT_TRUE(address.ban.has_value());
    EXPECT_FALSE(address.ban->ms_left.has_value());
    EXPECT_FALSE(copy->Find_Ban(copy->Find_Account("cid")->id, "10.0.0.8").ban.has_value());

    // Never into a store that holds a world already.
    Store_Copy_Counts again;
    EXPECT_FALSE(Copy_Store(*store, *copy, again, error));
    EXPECT_NE(error.find("not empty"), std::string::npos) << error;
}

TEST_P(Game_Store_Test, ABanIsOfTheAccountOrTheAddressAndALaterOneReplacesIt)
{
    const int64_t ada = Make_Account("ada");
    const int64_t bob = Make_Account("bob");
    ASSERT_TRUE(store->Ban_Account(ada, 5));
    ASSERT_TRUE(store->Ban_Account(ada, -1)); // replaces the five minutes
    ASSERT_TRUE(store->Ban_Address("10.0.0.7", 30));
    EXPECT_FALSE(store->Find_Ban(bob, "10.0.0.8").ban.has_value());
    EXPECT_EQ(store->Find_Ban(bob, "10.0.0.7").ban->address, "10.0.0.7");
    const Ban_Lookup on_ada = store->Find_Ban(ada, "10.0.0.8");
    ASSERT_TRUE(on_ada.ban.has_value());
    EXPECT_FALSE(on_ada.ban->ms_left.has_value());
    const std::optional<std::vector<Ban_Record>> bans = store->Bans();
    ASSERT_TRUE(bans.has_value());
    ASSERT_EQ(bans->size(), 2u); // accounts first
    EXPECT_EQ((*bans)[0].user_name, "ada");
    EXPECT_EQ((*bans)[1].address, "10.0.0.7");
    EXPECT_EQ(store->Unban_Account(ada), 1);
    EXPECT_EQ(store->Unban_Account(ada), 0);
    EXPECT_EQ(store->Unban_Address("10.0.0.7"), 1);
    EXPECT_TRUE(store->Bans()->empty());
    // A name is a character's first, else an account's.
    ASSERT_EQ(store->Create_Character(bob, "Ada_Fan", {0, 1.f, 1.f}, 100), Create_Result::Created);
    EXPECT_EQ(store->Owner_Of("ada_fan")->user_name, "bob");
    EXPECT_EQ(store->Owner_Of("ada_fan")->character, "Ada_Fan");
    EXPECT_EQ(store->Owner_Of("ADA")->account_id, ada);
    EXPECT_FALSE(store->Owner_Of("nobody").has_value());
}

INSTANTIATE_TEST_SUITE_P(Backends, Game_Store_Test, ::testing::Values(Test_Backend::Sqlite, Test_Backend::Postgresql),
                         [](const auto& info) { return std::string(Name_Of(info.param)); });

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

// Two worlds on one PostgreSQL database: one asks the other, by name, to let a character go.
TEST(Postgres_Store, AnAskForALeaseReachesTheWorldItNames)
{
    Temp_Folder folder;
    std::string why;
    const std::string database = New_Test_Database(Test_Backend::Postgresql, folder, "", why);
    if (database.empty())
        GTEST_SKIP() << why;
    std::string error;
    auto east = Game_Store::Open(database, error);
    ASSERT_NE(east, nullptr) << error;
    auto west = Game_Store::Open(database, error);
    ASSERT_NE(west, nullptr) << error;

    west->Ask_Release("east", 42, "west");
    west->Ask_Release("north", 7, "west");
    std::vector<Release_Ask> asks;
    for (int i = 0; i < 200 && asks.empty(); ++i) {
        asks = east->Take_Release_Asks("east");
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].character_id, 42);
    EXPECT_EQ(asks[0].asker, "west");
    EXPECT_TRUE(east->Take_Release_Asks("east").empty());
}

TEST(Game_Store_Open, TheLogShowsNoPassword)
{
    const struct {
        const char* database;
        const char* shown;
    } cases[] = {
        {"/var/lib/zorva/zorva.db", "/var/lib/zorva/zorva.db"},
        {"postgresql://zorva:s3cret@db.example.org:5432/zorva", "postgresql://zorva:***@db.example.org:5432/zorva"},
        {"postgres://zorva@db/zorva", "postgres://zorva@db/zorva"},
        {"postgresql:///zorva?host=/run/pg&password=s3cret&user=z", "postgresql:///zorva?host=/run/pg&password=***&user=z"},
        {"postgresql://db/zorva?password=s3cret", "postgresql://db/zorva?password=***"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Database_For_Log(c.database), c.shown);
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
