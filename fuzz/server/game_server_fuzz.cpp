// Runs of packets through the real game server, over a recording link instead of the transport:
// a player of the fuzzer's in the world and a stranger who has not logged in, each sending what
// the input says, some of it late (the shedding and the budget by arrival). Neither the
// sessions nor the world may crash, read out of bounds or hit undefined behaviour. Two more
// players stand in the world all along, so that who sees whom and where far players stand are
// worked out over what the fuzzer's player does: one just outside the view of the spawn, one far
// across the map.
//
// Input: records of [who, length, bytes...]; the low bit of who picks the player or the stranger,
// the rest says how late the packet is taken in (8 ms a step). Logins and account creations are
// left out, with a time stamp in front or not: their argon2 checks would make every run take a
// tenth of a second, and the stranger's failed logins would lock the address the player shares
// with it, so that a later run's player could no longer log in.
#include "server/desks/client_requests.h"
#include "tests/server/in_process_server.h"

#include <sodium.h>

#include <cstdio>

namespace {

// Big enough that a player's view, grown by the margin it is kept in, covers only part of it.
constexpr int32_t WATCHED_MAP_TILES = 60;

In_Process_Server& World()
{
    static In_Process_Server* world = [] {
        std::freopen("/dev/null", "w", stdout); // the server's log
        auto* made = new In_Process_Server(Game_Server_Limits{}, WATCHED_MAP_TILES);
        // A password checked in microseconds, so that every run can log its player in.
        char hash[crypto_pwhash_STRBYTES];
        if (sodium_init() < 0 || crypto_pwhash_str(hash, "secret", 6, crypto_pwhash_OPSLIMIT_MIN,
                                                   crypto_pwhash_MEMLIMIT_MIN) != 0)
            std::abort();
        const struct {
            const char *account, *character;
            float x, y;
        } players[] = {// Nearby's view, grown by the sight margin, begins 2 px right of Hero at the spawn.
                       {"hero", "Hero", 320, 224},
                       {"nearby", "Nearby", 828, 400},
                       {"faraway", "Faraway", 1500, 1500}};
        for (const auto& player : players) {
            made->store->Create_Account({player.account, "Ada", "Lovelace", "ada@example.org"}, hash);
            const auto account = made->store->Find_Account(player.account);
            made->store->Create_Character(account->id, player.character, {0, player.x, player.y}, 100);
        }
        made->Player_In_World("nearby", "Nearby");
        made->Player_In_World("faraway", "Faraway");
        return made;
    }();
    return *world;
}

// As the server reads it, so that a time stamp in front hides nothing.
bool Asks_For_A_Password_Check(const Bytes& packet)
{
    const Parsed_Request parsed = Parse_Client_Request(packet.data(), packet.size());
    return parsed.request && (std::holds_alternative<To_Server::Login_Request>(*parsed.request) ||
                              std::holds_alternative<To_Server::Account_Creation_Request>(*parsed.request));
}

void Leave(In_Process_Server& world, Peer_Id peer)
{
    world.link.Close_Peer(peer, 0);
    world.Deliver(peer, {ID_CONNECTION_LOST});
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    In_Process_Server& world = World();
    const Peer_Id player = world.Player_In_World();
    const Peer_Id stranger = world.Connect();
    const uint32_t now = GetTime();
    for (size_t at = 0; at + 2 <= size;) {
        const uint8_t who = data[at], length = data[at + 1];
        at += 2;
        const size_t taken = std::min<size_t>(length, size - at);
        const Bytes packet(data + at, data + at + taken);
        at += taken;
        if (!packet.empty() && Asks_For_A_Password_Check(packet))
            continue;
        world.Deliver(who & 1 ? stranger : player, packet, now - uint32_t(who >> 1) * 8);
    }
    world.server->Tick();
    Leave(world, player);
    Leave(world, stranger);
    world.server->Tick();
    world.link.Drain();
    return 0;
}
