#pragma once
// The store in one SQLite file: the default, with no database server to run.
#include "server/store/game_store.h"

class Sqlite_Database;
class Sqlite_Statement;

class Sqlite_Store final : public Game_Store {
public:
    // Opens or creates the file (and its folder) and brings its tables up to date.
    static std::unique_ptr<Sqlite_Store> Open(const std::string& path, std::string& error);
    ~Sqlite_Store() override;

    // One character of Save_Played, run for each in one transaction (the benchmark's floor runs
    // the same): ?1 the id, ?2 .. ?7 map, x, y, health, kills, deaths, ?8 the world.
    static constexpr const char* SAVE_PLAYED_SQL =
        "UPDATE characters SET map_id = ?2, x = ?3, y = ?4, health = ?5, kills = ?6, deaths = ?7"
        " WHERE id = ?1 AND EXISTS (SELECT 1 FROM character_leases WHERE character_id = ?1 AND world = ?8)";

    Create_Result Create_Account(const Account_Fields& fields, const std::string& password_hash) override;
    std::optional<Account_Record> Find_Account(const std::string& user_name) override;
    int Account_Count() override;
    std::optional<std::vector<Stored_Account>> All_Accounts() override;
    Create_Result Create_Character(int64_t account_id, const std::string& name,
                                   const Character_Place& place, int32_t health) override;
    std::vector<std::string> Character_Names(int64_t account_id) override;
    bool Delete_Character(int64_t account_id, const std::string& name) override;
    std::optional<Character_Record> Find_Character(int64_t account_id, const std::string& name) override;
    std::optional<Name_Owner> Owner_Of(const std::string& name) override;
    Change_Result Set_Operator(const std::string& character_name, bool on) override;
    bool Save_Character(int64_t character_id, const Character_Place& place, int32_t health) override;
    bool Save_Tally(int64_t character_id, const Character_Tally& tally) override;
    bool Save_Played(const std::vector<Character_Save>& saves, const std::string& world,
                     std::vector<int64_t>& not_held) override;
    Lease_Result Take_Lease(int64_t character_id, const std::string& world, int lease_ms,
                            Lease_Holder& holder) override;
    bool Release_Lease(int64_t character_id, const std::string& world) override;
    std::optional<std::vector<int64_t>> Renew_Leases(const std::string& world, int lease_ms,
                                                     const std::vector<int64_t>& characters) override;
    int Drop_Leases(const std::string& world) override;
    // A lock file beside the database, held while the process runs: the worlds on one file run
    // on one machine.
    bool Claim_World(const std::string& world, std::string& error) override;
    // A file has no way to call another process: the holder's lease must run out.
    void Ask_Release(const std::string&, int64_t, const std::string&) override {}
    std::vector<Release_Ask> Take_Release_Asks(const std::string&) override { return {}; }
    bool Ban_Account(int64_t account_id, int minutes) override;
    bool Ban_Address(const std::string& address, int minutes) override;
    int Unban_Account(int64_t account_id) override;
    int Unban_Address(const std::string& address) override;
    Ban_Lookup Find_Ban(int64_t account_id, const std::string& address) override;
    std::optional<std::vector<Ban_Record>> Bans() override;
    bool Remember_Login_Address(int64_t account_id, uint32_t address) override;
    bool Knows_Login_Address(int64_t account_id, uint32_t address) override;
    std::string Integrity_Check() override;
    std::string Lost_Because() const override;

private:
    Sqlite_Store() = default;
    bool Prepare_All(std::string& error);
    void Note_Failure(const char* what);
    // Runs a statement with its parameters bound; -1 on failure, else the rows it changed.
    int Change(Sqlite_Statement& statement, const char* what);
    // The old ban of the target removed and the new one inserted, in one transaction.
    bool Replace_Ban(Sqlite_Statement& remove, Sqlite_Statement& insert, const char* what);

    std::unique_ptr<Sqlite_Database> db;
    std::unique_ptr<Sqlite_Statement> insert_account, find_account, count_accounts;
    std::unique_ptr<Sqlite_Statement> begin, commit, rollback;
    std::unique_ptr<Sqlite_Statement> count_characters, insert_character, list_characters;
    std::unique_ptr<Sqlite_Statement> delete_character, find_character, save_character, save_tally, save_played;
    std::unique_ptr<Sqlite_Statement> remember_address, prune_addresses, knows_address;
    std::unique_ptr<Sqlite_Statement> take_lease, lease_holder, release_lease, renew_leases, drop_leases;
    std::unique_ptr<Sqlite_Statement> all_accounts, owner_by_character, owner_by_account, set_operator;
    std::unique_ptr<Sqlite_Statement> unban_account, unban_address, ban_account, ban_address, find_ban, list_bans;
    std::string path;
    int world_lock = -1; // the claimed world's lock file
};
