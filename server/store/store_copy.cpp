/*
 * Moves data between two stores purely through the Game_Store interface, so it does not matter
 * which backend is on which side. Each account is followed by its own characters, and the bans
 * come last because an account's ban needs that account in the target. Target ids are looked up
 * again by name. The first failure ends the copy, with counts telling how far it got.
 */
#include "server/store/store_copy.h"

#include "server/store/game_store.h"

#include <algorithm>

bool Copy_Store(Game_Store& from, Game_Store& to, Store_Copy_Counts& counts, std::string& error)
{
    if (to.Account_Count() != 0) {
        error = "the store to copy into is not empty";
        return false;
    }
    const std::optional<std::vector<Stored_Account>> accounts = from.All_Accounts();
    if (!accounts) {
        error = from.Last_Error();
        return false;
    }
    for (const Stored_Account& account : *accounts) {
        if (to.Create_Account(account.fields, account.password_hash) != Create_Result::Created) {
            error = "copying the account '" + account.fields.user_name + "': " + to.Last_Error();
            return false;
        }
        // Create_Account returns no id, and the target's may differ from the source's, so
        // characters must hang on this one.
        const int64_t copied_id = to.Find_Account(account.fields.user_name)->id;
        ++counts.accounts;
        // Oldest first, so that the copy lists them in the same order.
        for (const std::string& name : from.Character_Names(account.id)) {
            const std::optional<Character_Record> character = from.Find_Character(account.id, name);
            if (!character) {
                error = "reading the character '" + name + "': " + from.Last_Error();
                return false;
            }
            // Creation takes only the place and health; the tally needs the new character's id,
            // hence the read back.
            std::optional<Character_Record> copied;
            if (to.Create_Character(copied_id, character->name, character->place, character->health) ==
                Create_Result::Created)
                copied = to.Find_Character(copied_id, character->name);
            if (!copied || !to.Save_Tally(copied->id, character->tally) ||
                (character->is_operator && to.Set_Operator(character->name, true) != Change_Result::Done)) {
                error = "copying the character '" + name + "': " + to.Last_Error();
                return false;
            }
            ++counts.characters;
        }
    }
    const std::optional<std::vector<Ban_Record>> bans = from.Bans();
    if (!bans) {
        error = from.Last_Error();
        return false;
    }
    // With 90'000 ms left, (90'000 + 59'999) / 60'000 gives 2 minutes; a negative rest counts as
    // 0, and a ban without an end is passed as -1.
    for (const Ban_Record& ban : *bans) {
        // What is left of it, in whole minutes, rounded up.
        const int minutes = ban.ms_left ? int((std::max<int64_t>(*ban.ms_left, 0) + 59'999) / 60'000) : -1;
        bool copied;
        if (ban.address.empty()) {
            const std::optional<Account_Record> account = to.Find_Account(ban.user_name);
            copied = account && to.Ban_Account(account->id, minutes);
        } else {
            copied = to.Ban_Address(ban.address, minutes);
        }
        if (!copied) {
            error = "copying the ban of " + (ban.address.empty() ? "'" + ban.user_name + "'" : ban.address) + ": " +
                    to.Last_Error();
            return false;
        }
        ++counts.bans;
    }
    return true;
}
