#pragma once
// Where a test keeps its store. Suites built with ZORVA_TEST_POSTGRES run on a new database of
// the process's own PostgreSQL server; the others on a SQLite file in the test's folder.
#include "tests/server/temp_folder.h"
#include "tests/server/test_postgres.h"

#include <gtest/gtest.h>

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

#ifdef ZORVA_TEST_POSTGRES
constexpr Test_Backend SUITE_BACKEND = Test_Backend::Postgresql;
#else
constexpr Test_Backend SUITE_BACKEND = Test_Backend::Sqlite;
#endif
