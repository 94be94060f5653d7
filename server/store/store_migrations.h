#pragma once
// The store's schema as numbered steps, the same steps for every backend. A database records
// the last step it has taken; opening it takes the missing ones in order, each in a transaction
// of its own, so a server that dies half-way leaves the schema at a step it knows.
#include "server/store/store_records.h"

#include <string>
#include <vector>

// PostgreSQL's text for a name with its letter case folded, ASCII only as SQLite's NOCASE
// does, so that both backends agree on which names are the same. Indexes and queries use it.
#define ZORVA_FOLDED(column) "translate(" column ", 'ABCDEFGHIJKLMNOPQRSTUVWXYZ', 'abcdefghijklmnopqrstuvwxyz')"

struct Store_Migration {
    int version;         // 1, 2, 3, ...: the schema version after this step
    const char* purpose; // for the log and errors
    const char* sqlite;     // the step in SQLite's dialect
    const char* postgresql; // the same step in PostgreSQL's
};

// Every step, in order; append new ones at the end and never change one that has shipped.
const std::vector<Store_Migration>& Store_Migrations();

// What a backend does for the shared migration runner.
class Migration_Target {
public:
    virtual ~Migration_Target() = default;
    // The schema version recorded in the database (0 for a new one), or -1 with error filled.
    virtual int Schema_Version(std::string& error) = 0;
    // Runs the step and records its version in one transaction.
    virtual bool Apply(const Store_Migration& step, std::string& error) = 0;
};

// Takes the steps the database lacks, and tells in change which they were. Refuses a database
// whose schema is newer than this program knows: an older server must not write into it.
bool Migrate(Migration_Target& target, Schema_Change& change, std::string& error);
