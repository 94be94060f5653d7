#pragma once
// The server's persistent store: accounts and their characters in one SQLite file. Every call
// commits before it answers, so whatever a client has been told is on disk.
// Runs on the server's main thread only.
#include "server/store_records.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Sqlite_Database;
class Sqlite_Statement;

class Game_Store {
public:
    static constexpr int MAX_CHARACTERS_PER_ACCOUNT = 5;

    // Opens or creates the file (and its folder) and its tables. nullptr with error filled
    // when that fails.
    static std::unique_ptr<Game_Store> Open(const std::string& path, std::string& error);
    ~Game_Store();

    // User names are unique regardless of letter case.
    Create_Result Create_Account(const Account_Fields& fields, const std::string& password_hash);
    std::optional<Account_Record> Find_Account(const std::string& user_name);
    int Account_Count();

    // Names are unique over all accounts regardless of letter case; an account holds at most
    // MAX_CHARACTERS_PER_ACCOUNT.
    Create_Result Create_Character(int64_t account_id, const std::string& name,
                                   const Character_Place& place, int32_t health);
    // The account's character names, oldest first.
    std::vector<std::string> Character_Names(int64_t account_id);
    // Only a character of that account; answers whether one was removed.
    bool Delete_Character(int64_t account_id, const std::string& name);
    std::optional<Character_Record> Find_Character(int64_t account_id, const std::string& name);
    bool Save_Character(int64_t character_id, const Character_Place& place, int32_t health);

    std::string Integrity_Check();
    std::string Last_Error() const { return last_error; }

private:
    Game_Store() = default;
    bool Prepare_All(std::string& error);
    void Note_Failure(const char* what);

    std::unique_ptr<Sqlite_Database> db;
    std::unique_ptr<Sqlite_Statement> insert_account, find_account, count_accounts;
    std::unique_ptr<Sqlite_Statement> begin, commit, rollback;
    std::unique_ptr<Sqlite_Statement> count_characters, insert_character, list_characters;
    std::unique_ptr<Sqlite_Statement> delete_character, find_character, save_character;
    std::string last_error;
};
