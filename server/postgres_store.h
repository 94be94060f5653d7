#pragma once
// The store in a PostgreSQL database, which several worlds share: one account works on every
// world, and a world asks another to give a character up through LISTEN/NOTIFY.
#include "server/game_store.h"

class Postgres_Connection;

class Postgres_Store final : public Game_Store {
public:
    // Connects to the URI and brings the tables up to date.
    static std::unique_ptr<Postgres_Store> Open(const std::string& uri, std::string& error);
    ~Postgres_Store() override;

    Create_Result Create_Account(const Account_Fields& fields, const std::string& password_hash) override;
    std::optional<Account_Record> Find_Account(const std::string& user_name) override;
    int Account_Count() override;
    Create_Result Create_Character(int64_t account_id, const std::string& name,
                                   const Character_Place& place, int32_t health) override;
    std::vector<std::string> Character_Names(int64_t account_id) override;
    bool Delete_Character(int64_t account_id, const std::string& name) override;
    std::optional<Character_Record> Find_Character(int64_t account_id, const std::string& name) override;
    bool Save_Character(int64_t character_id, const Character_Place& place, int32_t health) override;
    bool Save_Tally(int64_t character_id, const Character_Tally& tally) override;
    Lease_Result Take_Lease(int64_t character_id, const std::string& world, int lease_ms,
                            Lease_Holder& holder) override;
    bool Release_Lease(int64_t character_id, const std::string& world) override;
    std::optional<std::vector<int64_t>> Renew_Leases(const std::string& world, int lease_ms) override;
    bool Drop_Leases(const std::string& world) override;
    void Ask_Release(const std::string& holder, int64_t character_id, const std::string& asker) override;
    std::vector<Release_Ask> Take_Release_Asks(const std::string& world) override;
    std::string Integrity_Check() override;

private:
    Postgres_Store() = default;
    bool Prepare_All(std::string& error);
    // Runs a statement that changes rows; false (and Last_Error) when it failed.
    bool Change(const char* statement, const std::vector<std::string>& parameters, const char* what);
    Create_Result Insert_Character(int64_t account_id, const std::string& name, const Character_Place& place,
                                   int32_t health);

    std::unique_ptr<Postgres_Connection> db;
};
