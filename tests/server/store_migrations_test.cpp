/*
 * Checks how a store's schema is brought up to the newest version. The first tests run Migrate
 * against a target in memory that holds only a version and the steps it took, so the choice and
 * order of steps show without a database. The later ones write an SQLite file by hand, open it
 * through Game_Store and then read the version back from the file itself. What they expect is
 * worked out from the list of migrations, so it grows with that list.
 */
#include "server/store/game_store.h"
#include "server/store/sqlite_database.h"
#include "server/store/store_migrations.h"

#include "tests/server/temp_folder.h"

#include <gtest/gtest.h>

namespace {

const int NEWEST = Store_Migrations().back().version;

// Records the steps it is asked to take; fails the one numbered fail_at.
class Recording_Target final : public Migration_Target {
public:
    // A fail_at of 0 fails no step, because steps are numbered from 1.
    explicit Recording_Target(int version, int fail_at = 0) : version(version), fail_at(fail_at) {}
    int Schema_Version(std::string&) override { return version; }
    bool Apply(const Store_Migration& step, std::string& error) override
    {
        // Checked before anything is recorded, so a failed step leaves both taken and version as
        // they were.
        if (step.version == fail_at) {
            error = "disk full";
            return false;
        }
        taken.push_back(step.version);
        version = step.version;
        return true;
    }
    int version, fail_at;
    std::vector<int> taken;
};

TEST(Store_Migrations, StepsAreNumberedOneUpWithTextForEveryBackend)
{
    int expected = 1;
    for (const Store_Migration& step : Store_Migrations()) {
        // A gap or a duplicate fails here: versions 1, 2, 4 would meet 3 at the third step.
        EXPECT_EQ(step.version, expected++);
        EXPECT_NE(std::string(step.sqlite).find_first_not_of(" \n"), std::string::npos) << step.purpose;
        EXPECT_NE(std::string(step.postgresql).find_first_not_of(" \n"), std::string::npos) << step.purpose;
    }
}

TEST(Store_Migrations, OnlyTheMissingStepsAreTakenInOrder)
{
    // From 0 every step is due; from NEWEST none is, and Migrate must still succeed, with from and
    // to equal.
    for (int from = 0; from <= NEWEST; ++from) {
        SCOPED_TRACE(from);
        Recording_Target target(from);
        std::string error;
        Schema_Change change;
        ASSERT_TRUE(Migrate(target, change, error)) << error;
        std::vector<int> expected;
        for (int v = from + 1; v <= NEWEST; ++v)
            expected.push_back(v);
        EXPECT_EQ(target.taken, expected);
        // What the start-up line "schema N -> M" tells.
        EXPECT_EQ(change.from, from);
        EXPECT_EQ(change.to, NEWEST);
    }
}

TEST(Store_Migrations, AFailedStepStopsTheRunAndIsNamed)
{
    Recording_Target target(0, 1);
    std::string error;
    Schema_Change change;
    EXPECT_FALSE(Migrate(target, change, error));
    EXPECT_TRUE(target.taken.empty());
    // The target says only "disk full", so the step's number has to be added by Migrate.
    EXPECT_NE(error.find("step 1"), std::string::npos) << error;
    EXPECT_NE(error.find("disk full"), std::string::npos) << error;
}

TEST(Store_Migrations, ASchemaNewerThanTheProgramIsRefused)
{
    // One version too new is enough to be refused, and no step may be applied before the refusal.
    Recording_Target target(NEWEST + 1);
    std::string error;
    Schema_Change change;
    EXPECT_FALSE(Migrate(target, change, error));
    EXPECT_TRUE(target.taken.empty());
    EXPECT_NE(error.find(std::to_string(NEWEST + 1)), std::string::npos) << error;
}

class Sqlite_Schema : public ::testing::Test {
protected:
    // A file written by hand, as a server of an earlier version left it.
    std::unique_ptr<Sqlite_Database> Raw(const std::string& sql)
    {
        std::string error;
        auto db = Sqlite_Database::Open(path, error);
        EXPECT_NE(db, nullptr) << error;
        EXPECT_TRUE(db->Execute(sql.c_str(), error)) << error;
        return db;
    }
    int Version()
    {
        // Opens the file anew, so the number is the one stored there and not one that a Game_Store
        // remembers.
        std::string error;
        auto db = Sqlite_Database::Open(path, error);
        auto version = db->Prepare("PRAGMA user_version;", error);
        version->Next();
        return int(version->Column_Int(0));
    }

    // Must stay above path, whose initialiser uses it: members are initialised in the order of
    // their declaration.
    Temp_Folder folder;
    const std::string path = folder.File("zorva.db");
};

TEST_F(Sqlite_Schema, AFileOfTheFirstLayoutIsBroughtUpToDateWithItsData)
{
    // The first step's own SQL makes the tables, and user_version 1 marks that step as done. The
    // returned handle is dropped at the end of this statement, before Game_Store opens the same
    // file.
    Raw(std::string(Store_Migrations().front().sqlite) +
        "INSERT INTO accounts (user_name, password_hash, first_name, last_name, email)"
        " VALUES ('Veteran', 'h', 'A', 'B', 'c@d');"
        "INSERT INTO characters (account_id, name, map_id, x, y, health) VALUES (1, 'Old', 2, 10, 20, 55);"
        "PRAGMA user_version = 1;");
    std::string error;
    auto store = Game_Store::Open(path, error);
    ASSERT_NE(store, nullptr) << error;
    // Stored as "Veteran" and looked up in lower case, so the search must not depend on case.
    ASSERT_TRUE(store->Find_Account("veteran").has_value());
    auto old = store->Find_Character(1, "Old");
    ASSERT_TRUE(old.has_value());
    EXPECT_EQ(old->place.map_id, 2);
    EXPECT_EQ(old->health, 55);
    // The insert gave no kills or deaths; an old character has to read as 0 for both.
    EXPECT_EQ(old->tally.kills, 0);
    EXPECT_EQ(old->tally.deaths, 0);
    EXPECT_TRUE(store->Save_Tally(old->id, {4, 1}));
    store.reset();
    EXPECT_EQ(Version(), NEWEST);
}

TEST_F(Sqlite_Schema, AFileOfANewerServerIsLeftAlone)
{
    Raw("CREATE TABLE future (x); PRAGMA user_version = " + std::to_string(NEWEST + 5) + ";");
    std::string error;
    EXPECT_EQ(Game_Store::Open(path, error), nullptr);
    EXPECT_NE(error.find(path), std::string::npos) << error;
    EXPECT_NE(error.find("newer"), std::string::npos) << error;
    // The refusal must not have touched the version in the file.
    EXPECT_EQ(Version(), NEWEST + 5);
}

} // namespace
