#pragma once
// The store in a PostgreSQL database, which several worlds share: one account works on every
// world, and a world asks another to give a character up through LISTEN/NOTIFY.
#include "server/store/game_store.h"

class Postgres_Connection;

class Postgres_Store final : public Game_Store {
public:
    // Connects to the URI and brings the tables up to date.
    static std::unique_ptr<Postgres_Store> Open(const std::string& uri, std::string& error);
    ~Postgres_Store() override;

    // Save_Played in one statement, the players as arrays of a column each (the benchmark's floor
    // runs the same): $1 .. $7 ids, maps, xs, ys, healths, kills, deaths, $8 the world.
    static constexpr const char* SAVE_PLAYED_SQL =
        "UPDATE characters AS c SET map_id = s.map_id, x = s.x, y = s.y, health = s.health,"
        " kills = s.kills, deaths = s.deaths"
        " FROM unnest($1::bigint[], $2::integer[], $3::double precision[], $4::double precision[],"
        " $5::integer[], $6::integer[], $7::integer[]) AS s(id, map_id, x, y, health, kills, deaths)"
        " WHERE c.id = s.id AND EXISTS (SELECT 1 FROM character_leases AS l"
        " WHERE l.character_id = s.id AND l.world = $8) RETURNING c.id";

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
    // An advisory lock of the connection's session: it goes with the server's connection.
    bool Claim_World(const std::string& world, std::string& error) override;
    void Ask_Release(const std::string& holder, int64_t character_id, const std::string& asker) override;
    std::vector<Release_Ask> Take_Release_Asks(const std::string& world) override;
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
    Postgres_Store() = default;
    bool Prepare_All(std::string& error);
    // Runs a statement that changes rows; false (and Last_Error) when it failed.
    bool Change(const char* statement, const std::vector<std::string>& parameters, const char* what);
    // The same, answering the rows changed, -1 on failure.
    int64_t Count_Changed(const char* statement, const std::vector<std::string>& parameters, const char* what);
    // The target's old ban removed and the new one inserted, in one transaction.
    bool Replace_Ban(const char* remove, const char* insert, const std::string& target, int minutes,
                     const char* what);
    Create_Result Insert_Character(int64_t account_id, const std::string& name, const Character_Place& place,
                                   int32_t health);

    std::unique_ptr<Postgres_Connection> db;
};
