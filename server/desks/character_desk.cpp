// The character exchanges of a logged-in client: the list (64 -> 65), creation (66 -> 67) and
// deletion (68 -> 69).
#include "server/desks/game_server.h"

#include "net/bit_stream.h"
#include "game/character_rules.h"
#include "server/store/game_store.h"
#include "server/world/name_rules.h"
#include "server/common/server_log.h"
#include "server/desks/spawn_source.h"

namespace {
// Serves a logged-in client's character screens, each request answered within the one call by way
// of the store. Dispatch lets these requests through only in the Logged_In phase, so
// session.account_id is set, and it is what ties each store call to the client's own account. The
// client learns only DONE or REFUSED; the reason for a refusal goes to the log.
enum : uint8_t { DONE = 0, REFUSED = 1 };
}

void Game_Server::List_Characters(Session& session)
{
    // An account without characters gets DONE too, with an empty list.
    Send(session.peer, To_Client::Character_Selection_Reply{DONE, store.Character_Names(session.account_id)});
}

void Game_Server::Create_Character(Session& session, const To_Server::Character_Creation_Request& request)
{
    const std::string who = Quoted(session.user_name) + " from " + session.Who();
    if (!Is_Valid_Character_Name(request.name)) {
        Log_About(session, Log_Level::Info, "character name " + Quoted(request.name) + " of " + who + " refused: not 3 to 16 letters, digits or _");
        Send(session.peer, To_Client::Character_Creation_Reply{REFUSED});
        return;
    }
    // A new character starts on a spawn region; from then on it is kept where it left.
    const std::optional<Character_Place> place = spawns.New_Character_Place();
    if (!place) {
        Log_Error("no spawn point for new characters: check the map files");
        Send(session.peer, To_Client::Character_Creation_Reply{REFUSED});
        return;
    }
    // Whether the name is free and the account has room is not asked beforehand: the store decides
    // both as it creates, and each result but Created falls through to the one REFUSED below.
    switch (store.Create_Character(session.account_id, request.name, *place, FULL_HEALTH)) {
    case Create_Result::Created:
        Log_About(session, Log_Level::Info, "character " + Quoted(request.name) + " created by " + who);
        Send(session.peer, To_Client::Character_Creation_Reply{DONE});
        return;
    case Create_Result::Name_Taken:
        Log_About(session, Log_Level::Info, "character name " + Quoted(request.name) + " of " + who + " refused: taken");
        break;
    case Create_Result::Limit_Reached:
        Log_About(session, Log_Level::Info, "character " + Quoted(request.name) + " of " + who + " refused: the account has " +
                 std::to_string(Game_Store::MAX_CHARACTERS_PER_ACCOUNT) + " already");
        break;
    case Create_Result::Failed:
        Log_Error("could not store character " + Quoted(request.name) + ": " + store.Last_Error());
        break;
    }
    Send(session.peer, To_Client::Character_Creation_Reply{REFUSED});
}

void Game_Server::Delete_Character(Session& session, const To_Server::Character_Deletion_Request& request)
{
    // The account id goes along with the name, so a client that names somebody else's character
    // gets REFUSED and the character stays.
    const bool deleted = store.Delete_Character(session.account_id, request.name);
    Log_About(session, Log_Level::Info, "character " + Quoted(request.name) + (deleted ? " deleted by " : " not deleted (not one of theirs) for ") +
             Quoted(session.user_name) + " from " + session.Who());
    Send(session.peer, To_Client::Character_Deletion_Reply{deleted ? DONE : REFUSED});
}
