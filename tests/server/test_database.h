#pragma once
// Where a test keeps its store: a SQLite file in the test's folder, or a new database of the
// process's own PostgreSQL server. The protocol suites run on both, the back-end their parameter.
#include "tests/server/temp_folder.h"
#include "tests/server/test_postgres.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

enum class Test_Backend { Sqlite, Postgresql };

inline const char* Name_Of(Test_Backend backend)
{
    return backend == Test_Backend::Sqlite ? "Sqlite" : "Postgresql";
}

// A new store named name (the SQLite file's name) on backend; "" with why filled when the backend
// cannot run here, which the caller turns into a skip.
inline std::string New_Test_Database(Test_Backend backend, const Temp_Folder& folder, const std::string& name,
                                     std::string& why)
{
    if (backend == Test_Backend::Sqlite)
        return folder.File(name);
    Test_Postgres* server = Test_Postgres::Shared(why);
    return server ? server->New_Database(why) : "";
}

// How a case's back-end shows in its name: CTest names the cases "Suite.Case/Sqlite" and
// "Suite.Case/Postgresql".
inline void PrintTo(Test_Backend backend, std::ostream* out)
{
    *out << Name_Of(backend);
}

// A test on the back-end its parameter names, with a folder of its own.
class Backend_Test : public ::testing::TestWithParam<Test_Backend> {
protected:
    // The test's store, made at the first call and kept for every restart after it; false, and
    // the test skipped, when the back-end cannot run here.
    bool Have_Database()
    {
        if (!database.empty())
            return true;
        std::string why;
        database = New_Test_Database(GetParam(), folder, "zorva.db", why);
        if (database.empty())
            [&] { GTEST_SKIP() << why; }();
        return !database.empty();
    }

    Temp_Folder folder;
    std::string database;
};

// The suite's cases on each back-end.
#define ZORVA_ON_EVERY_BACKEND(suite)                                                                        \
    INSTANTIATE_TEST_SUITE_P(, suite, ::testing::Values(Test_Backend::Sqlite, Test_Backend::Postgresql))
