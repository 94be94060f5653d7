#pragma once
// The server's persistent store of accounts and their characters, behind one interface with a
// backend per kind of database. Every call commits before it answers, so whatever a client has
// been told is kept even if the server is killed the next moment.
// Runs on the server's main thread only.
#include "server/store/store_records.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Game_Store {
public:
    static constexpr int MAX_CHARACTERS_PER_ACCOUNT = 5;

    // Opens the store named by database: a postgresql:// or postgres:// URI is a PostgreSQL
    // database, anything else the path of a SQLite file (made with its folder when missing).
    // Brings the tables up to this program's schema. nullptr with error filled when that fails.
    static std::unique_ptr<Game_Store> Open(const std::string& database, std::string& error);
    virtual ~Game_Store() = default;

    // User names are unique regardless of letter case.
    virtual Create_Result Create_Account(const Account_Fields& fields, const std::string& password_hash) = 0;
    virtual std::optional<Account_Record> Find_Account(const std::string& user_name) = 0;
    virtual int Account_Count() = 0;
    // Every account, oldest first, for a copy of the store; nothing on failure.
    virtual std::optional<std::vector<Stored_Account>> All_Accounts() = 0;

    // Names are unique over all accounts regardless of letter case; an account holds at most
    // MAX_CHARACTERS_PER_ACCOUNT.
    virtual Create_Result Create_Character(int64_t account_id, const std::string& name,
                                           const Character_Place& place, int32_t health) = 0;
    // The account's character names, oldest first.
    virtual std::vector<std::string> Character_Names(int64_t account_id) = 0;
    // Only a character of that account; answers whether one was removed.
    virtual bool Delete_Character(int64_t account_id, const std::string& name) = 0;
    virtual std::optional<Character_Record> Find_Character(int64_t account_id, const std::string& name) = 0;
    // The account of the character named name, else the account named name (any letter case).
    virtual std::optional<Name_Owner> Owner_Of(const std::string& name) = 0;
    // A character's operator flag; Missing when no character has that name.
    virtual Change_Result Set_Operator(const std::string& character_name, bool on) = 0;
    virtual bool Save_Character(int64_t character_id, const Character_Place& place, int32_t health) = 0;
    virtual bool Save_Tally(int64_t character_id, const Character_Tally& tally) = 0;
    // Writes what each save says of its character, all in one transaction, for the characters
    // whose lease world holds: a world that lost a lease never writes over what another world
    // has made of the character since. Answers false, having written nothing, when that fails;
    // else the characters not written for want of the lease are in not_held.
    virtual bool Save_Played(const std::vector<Character_Save>& saves, const std::string& world,
                             std::vector<int64_t>& not_held) = 0;

    // Leases: a character is online in one world at a time. A lease names the world and runs
    // out lease_ms after it was taken or last renewed, by the database's clock, so a world that
    // died without a word frees its characters by itself.
    //
    // Takes the character's lease for world when it is free, run out, or world's already; else
    // answers Held_Elsewhere with the holder and what its lease has left in holder.
    virtual Lease_Result Take_Lease(int64_t character_id, const std::string& world, int lease_ms,
                                    Lease_Holder& holder) = 0;
    virtual bool Release_Lease(int64_t character_id, const std::string& world) = 0;
    // Renews the leases world holds of characters (and no other); answers which of them it
    // still holds, nothing on failure.
    virtual std::optional<std::vector<int64_t>> Renew_Leases(const std::string& world, int lease_ms,
                                                             const std::vector<int64_t>& characters) = 0;
    // Drops every lease of world: at start-up, what an earlier run of that world left behind.
    // Answers how many were dropped, -1 on failure.
    virtual int Drop_Leases(const std::string& world) = 0;
    // Makes this process world's one server on the store for as long as it runs: false with
    // error filled when another server of that world has it, or the claim cannot be made.
    virtual bool Claim_World(const std::string& world, std::string& error) = 0;
    // Asks the holder world to save its player of character_id and give the lease up.
    virtual void Ask_Release(const std::string& holder, int64_t character_id, const std::string& asker) = 0;
    // The asks addressed to world that have arrived, without waiting.
    virtual std::vector<Release_Ask> Take_Release_Asks(const std::string& world) = 0;

    // Bans live in the store, so every world on it honours them. minutes < 0: until lifted.
    // A new ban of an account or address replaces the one it had.
    virtual bool Ban_Account(int64_t account_id, int minutes) = 0;
    virtual bool Ban_Address(const std::string& address, int minutes) = 0;
    // How many bans were lifted, -1 on failure.
    virtual int Unban_Account(int64_t account_id) = 0;
    virtual int Unban_Address(const std::string& address) = 0;
    // The ban in force on the account or on the address, if any (account_id 0: none).
    virtual Ban_Lookup Find_Ban(int64_t account_id, const std::string& address) = 0;
    // Every ban in force, accounts first; nothing on failure.
    virtual std::optional<std::vector<Ban_Record>> Bans() = 0;

    // The schema steps taken when the store was opened.
    Schema_Change Schema_Steps_Taken() const { return schema_change; }
    // The addresses (IPv4, host order) an account has logged in from: the newest
    // MAX_LOGIN_ADDRESSES_PER_ACCOUNT of them are kept, so that its owner's logins from there are
    // never held back by strangers' guesses.
    static constexpr int MAX_LOGIN_ADDRESSES_PER_ACCOUNT = 32;
    virtual bool Remember_Login_Address(int64_t account_id, uint32_t address) = 0;
    virtual bool Knows_Login_Address(int64_t account_id, uint32_t address) = 0;

    // "ok" when the stored data passes the database's own check, else the first problem found.
    virtual std::string Integrity_Check() = 0;
    // What the last failed call ran into, for the log.
    std::string Last_Error() const { return last_error; }
    // "" while the database answers; else its own words about why it does not (the connection
    // lost, the file locked or full), until a call goes through again.
    virtual std::string Lost_Because() const = 0;

protected:
    std::string last_error;
    Schema_Change schema_change;
};

// Whether database names a PostgreSQL database rather than a SQLite file.
bool Is_Postgresql_Uri(const std::string& database);
// The database as the log shows it: a URI's password replaced by ***.
std::string Database_For_Log(const std::string& database);
