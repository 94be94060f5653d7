#pragma once
// What the store keeps of an account and of a character.
#include "game/character_rules.h"

#include <cstdint>
#include <optional>
#include <string>

struct Account_Fields {
    std::string user_name;
    std::string first_name;
    std::string last_name;
    std::string email;
};

struct Account_Record {
    int64_t id = 0;
    std::string user_name; // as it was typed at creation
    std::string password_hash; // argon2id string (crypto_pwhash_str)
};

// An account as a copy of the store takes it (--copy-store-to).
struct Stored_Account {
    int64_t id = 0;
    Account_Fields fields;
    std::string password_hash;
};

struct Character_Place {
    uint8_t map_id = 0;
    float x = 0;
    float y = 0;
};

// What a character has done in fights, over all its lives.
struct Character_Tally {
    int32_t kills = 0;
    int32_t deaths = 0;
};

// What a world writes of a character while it plays.
struct Character_Save {
    int64_t character_id = 0;
    Character_Place place;
    int32_t health = FULL_HEALTH;
    Character_Tally tally;
};

struct Character_Record {
    int64_t id = 0;
    int64_t account_id = 0;
    std::string name;
    Character_Place place;
    int32_t health = FULL_HEALTH;
    Character_Tally tally;
    bool is_operator = false; // may send the reliability test (the operator's op and deop)
};

enum class Create_Result { Created, Name_Taken, Limit_Reached, Failed };

enum class Lease_Result { Taken, Held_Elsewhere, Failed };

// The world that has a character's lease, and how long that lease still runs.
struct Lease_Holder {
    std::string world;
    int64_t ms_left = 0;
};

// Another world wants a character this world has online.
struct Release_Ask {
    int64_t character_id = 0;
    std::string asker; // the world the character is entering
};

// The account a name stands for: a character's name or an account's own.
struct Name_Owner {
    int64_t account_id = 0;
    std::string user_name;
    std::string character; // the character's name as stored, "" when the name was the account's
};

// A ban in force: of an account (and so of all its characters) or of an IPv4 address.
struct Ban_Record {
    std::string user_name;           // "" for an address
    std::string address;             // "" for an account
    std::optional<int64_t> ms_left;  // nothing: until it is lifted
};

// Whether a login is banned; failed when the store could not tell.
struct Ban_Lookup {
    bool failed = false;
    std::optional<Ban_Record> ban;
};

enum class Change_Result { Done, Missing, Failed };

// The schema steps a store took when it was opened (from == to: none).
struct Schema_Change {
    int from = 0, to = 0;
};
