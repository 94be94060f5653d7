/*
 * Moves players through the world and tells clients about it. Move checks a client's report
 * against its track, sets the body walking and relays the order; Step later walks the bodies,
 * flies the shots and refreshes what clients see. Both can end in Change_Map, when a body stands
 * on a portal. The body is the server's model, while the track follows the client's own claims, so
 * whatever sets a player down somewhere must restart the track too. Messages go through the
 * outbox, with peer and listener lists reused between calls.
 */
#include "server/world/shared_world.h"

#include "game/catch_up.h"
#include "game/collision.h"
#include "game/collision_world.h"
#include "game/walk.h"
#include "server/common/character_body.h"
#include "server/common/flying_shot.h"
#include "server/common/server_log.h"
#include "server/world/name_rules.h"
#include "server/world/player_registry.h"
#include "server/world/sight_area.h"
#include "server/world/world_outbox.h"

#include <cmath>

namespace {

constexpr int LONGEST_STEP_MS = 250; // a stalled server does not warp everyone at once
// A message's stamp counts for at most this much catching up: older ones are treated as this old.
constexpr uint32_t MAX_LAG_MS = 1000;

// Fills the caller's buffer and returns it, so the result holds only until that buffer is filled
// again.
const std::vector<Peer_Id>& Peers_Of(const std::vector<World_Player*>& to, std::vector<Peer_Id>& peers)
{
    peers.clear();
    for (const World_Player* player : to)
        peers.push_back(player->peer);
    return peers;
}

} // namespace

Shared_World::Shared_World(World_Maps maps, Player_Registry& players, World_Outbox& outbox, World_Rules rules)
    : maps(std::move(maps)), players(players), outbox(outbox), rules(rules)
{
}

// Defined here, where Flying_Shot is a complete type, as deleting the shots requires. They go
// while the collision worlds still stand.
Shared_World::~Shared_World()
{
    shots.clear();
}

void Shared_World::Warn(World_Player& player, uint32_t now, const std::string& text)
{
    if (!player.log_lines)
        Log_Warning(text);
    else if (auto line = player.log_lines->Admit(text, now))
        Log_Warning(*line);
}

World_Player* Shared_World::Player_Named(const std::string& name)
{
    const std::string wanted = Lower_Case(name);
    for (World_Player* player : players.All()) {
        if (Lower_Case(player->name) == wanted)
            return player;
    }
    return nullptr;
}

uint32_t Shared_World::Stamp_Time(World_Player& player, std::optional<uint32_t> stamp, uint32_t now)
{
    // For example, at now 10000 a message 1500 ms on the wire counts as sent at 9000. If the
    // player's latest stamp is already 9200, the answer is 9200.
    const uint32_t lag = stamp ? std::min(Time_On_The_Wire(*stamp, now), MAX_LAG_MS) : 0;
    uint32_t& latest = player.client_clock;
    // The signed difference keeps the comparison right when the clock wraps. The stored time only
    // moves forward.
    if (int32_t(now - lag - latest) > 0)
        latest = now - lag;
    return latest;
}

Collision_World& Shared_World::World_Of(uint8_t map_id)
{
    // The lookup inserts an empty entry for a new map, which the branch below fills; later calls
    // find the same world.
    std::unique_ptr<Collision_World>& world = worlds[map_id];
    if (!world) {
        const World_Map* map = maps.Find(map_id);
        world = std::make_unique<Collision_World>(map ? &map->grid : nullptr);
        // Every wall a walker bumps into would be a console line: too many for an operator's log.
        world->diagnostics = false;
    }
    return *world;
}

std::vector<World_Player*> Shared_World::Audience(uint8_t map_id, uint8_t player_id)
{
    std::vector<World_Player*> audience;
    Audience(map_id, player_id, audience);
    return audience;
}

void Shared_World::Audience(uint8_t map_id, uint8_t player_id, std::vector<World_Player*>& into)
{
    into.clear();
    players.For_Each([&](World_Player& other) {
        // The player's own flag is not consulted: it belongs to its own audience by id.
        if (other.Map_Id() == map_id && (other.player_id == player_id || other.knows.test(player_id)))
            into.push_back(&other);
    });
}

void Shared_World::Send_To(const std::vector<World_Player*>& to, const Bit_Stream& message)
{
    outbox.Post(Peers_Of(to, near_peers), message);
}

void Shared_World::Send_Later(const std::vector<World_Player*>& to, const Bit_Stream& message)
{
    outbox.Post_Later(Peers_Of(to, far_peers), message);
}

void Shared_World::Send_To(const World_Player& to, const Bit_Stream& message)
{
    outbox.Post(std::span<const Peer_Id>(&to.peer, 1), message);
}

void Shared_World::Send_Later(const World_Player& to, const Bit_Stream& message)
{
    outbox.Post_Later(std::span<const Peer_Id>(&to.peer, 1), message);
}

void Shared_World::Send_Near(const World_Player& about, const std::vector<World_Player*>& to, const Bit_Stream& message,
                             const std::bitset<MAX_PLAYER_IDS>& also_at_once)
{
    // Each listener lands in just one of the two lists, so nobody gets the message twice.
    near_peers.clear();
    far_peers.clear();
    for (const World_Player* player : to) {
        const bool sees = player == &about || player->in_sight.test(about.player_id) ||
                          also_at_once.test(player->player_id);
        (sees ? near_peers : far_peers).push_back(player->peer);
    }
    outbox.Post(near_peers, message);
    outbox.Post_Later(far_peers, message);
}

void Shared_World::Enter(World_Player& player, uint32_t now)
{
    player.track.Restart(player.X(), player.Y(), now);
    // Starting the clock at the entry keeps a first message with an older stamp from being dated
    // before it.
    player.client_clock = now;
    player.guarded_until = now + rules.guard_ms;
    player.arrival = ++arrivals;
    if (!maps.Find(player.Map_Id()))
        Log_Warning(Quoted(player.name) + " is on map " + std::to_string(player.Map_Id()) +
                    ", which is not in the world: it cannot walk there");

    // Its welcome listed the players of its map, and they were told of it standing where it is.
    for (World_Player* other : players.On_Map(player.Map_Id(), &player)) {
        Told_Of(player, *other);
        Told_Of(*other, player);
    }

    std::vector<World_Player*> others = players.All();
    std::erase(others, &player);
    Notice(others, CHAT_NOTICE, player.name + " entered the world.");
}

void Shared_World::Leave(World_Player& player)
{
    // Done while the player still exists, since shots are matched to their shooter by its body.
    Forget_Shots_Of(player.body);
    ::Leave(World_Of(player.Map_Id()).characters, player.body);

    // To those who were told of the arrival: everyone who was in the world before.
    std::vector<World_Player*> earlier = players.All();
    // Later arrivals never saw this player's entry notice, so they get no leaving notice either.
    // Arrival numbers decide this, as ids are reused and tell nothing about order.
    std::erase_if(earlier, [&](const World_Player* other) { return other == &player || other->arrival >= player.arrival; });
    Notice(earlier, CHAT_NOTICE, player.name + " left the world.");
}

void Shared_World::Step(uint32_t now)
{
    // The first call only sets the clock, as there is no earlier time to measure from.
    if (!last_step) {
        last_step = now;
        return;
    }
    const int32_t elapsed = int32_t(now - *last_step);
    // last_step stays as it is here, so short intervals add up until they make a full step.
    if (elapsed < SWEEP_STEP_MS)
        return;
    last_step = now;
    // Time beyond the limit is dropped, not caught up: after a stall of 900 ms everyone walks 250
    // ms, and last_step is already now.
    const int ms = std::min<int>(elapsed, LONGEST_STEP_MS);
    players.For_Each([&](World_Player& player) {
        if (player.Walking())
            Walk(player, ms, now);
    });
    Fly_Shots(ms, now);
    // The round runs on real elapsed time, not the shortened ms, but advances by one full round at
    // most.
    Tell_Far_Places(uint32_t(std::min<int32_t>(elapsed, int32_t(FAR_PICTURE_MS))));
    if (!last_look || int32_t(now - *last_look) >= int32_t(SIGHT_LOOK_MS)) {
        Look_Around(now);
        last_look = now;
    }
}

void Shared_World::Walk(World_Player& player, int ms, uint32_t now)
{
    if (!maps.Find(player.Map_Id()))
        return;
    ::Walk(World_Of(player.Map_Id()), player.body, ms);
    Take_Portal(player, now);
}

void Shared_World::Take_Portal(World_Player& player, uint32_t now)
{
    const Body& body = player.body;
    if (const World_Map* map = maps.Find(body.map_id))
        if (const Map_Portal* portal = map->Portal_Under(body.x, body.y, body.width, body.height))
            Change_Map(player, *portal, now);
}

void Shared_World::Move(World_Player& player, uint32_t now, std::optional<uint32_t> stamp,
                        const To_Server::Player_Moving& move)
{
    Body& body = player.body;
    const World_Map* map = maps.Find(player.Map_Id());
    if (!map)
        return;
    const uint32_t reported_at = Stamp_Time(player, stamp, now);
    const uint32_t lag = now - reported_at;

    float target_x = move.target_x, target_y = move.target_y;
    // A target at the width itself is already outside: on a map 3200 pixels wide, the last allowed
    // x is 3199.
    if (target_x >= map->Pixel_Width() || target_y >= map->Pixel_Height()) {
        Warn(player, now, Quoted(player.name) + " (player " + std::to_string(player.player_id) + ") aimed a move at " +
                    Shown_Point(target_x, target_y) + ", outside map " + std::to_string(map->id) + "; kept inside");
        target_x = std::min(target_x, map->Pixel_Width() - 1);
        target_y = std::min(target_y, map->Pixel_Height() - 1);
    }

    Claimed_Track& track = player.track;
    // Kept apart from the wall check because the warning below names which of the two failed. The
    // path is tested from the last accepted position, not from the server's body.
    const bool near = track.Allows(move.x, move.y, reported_at);
    const bool plausible = near && map->Clear_Path(track.x, track.y, move.x, move.y, body.width, body.height);
    uint32_t relayed_stamp = reported_at;
    if (plausible) {
        // The body is put where the client was at reported_at, then walked on by the lag to bring
        // it up to now.
        Order_From(body, move.x, move.y, target_x, target_y);
        Catch_Up_Walk(World_Of(body.map_id), body, lag);
        // Use must come before Restart: it reckons what the report needed from the old position
        // and time, which Restart replaces.
        track.Use(move.x, move.y, reported_at);
        track.Restart(move.x, move.y, reported_at, target_x, target_y);
    } else {
        // The server keeps where it has the player; the others see the walk start from there.
        Warn(player, now, Quoted(player.name) + " (player " + std::to_string(player.player_id) + ") reported " +
                    Shown_Point(move.x, move.y) + (near ? " behind a wall from " : " out of its reach from ") +
                    Shown_Point(track.x, track.y) + "; relayed from the server's position " + Shown_Point(body.x, body.y));
        // The new target is still obeyed, only from the server's position. The track restarts at
        // now, since that is when the body is there.
        Order_From(body, body.x, body.y, target_x, target_y);
        track.Restart(body.x, body.y, now, target_x, target_y);
        relayed_stamp = now;
    }

    To_Client::Player_Moving relayed;
    relayed.player_id = player.player_id;
    // Position and stamp must belong to the same moment. The body has already walked the lag, so
    // its position would not fit reported_at; the client's own does.
    relayed.x = plausible ? move.x : body.x;
    relayed.y = plausible ? move.y : body.y;
    relayed.target_x = Wire_Target(target_x);
    relayed.target_y = Wire_Target(target_y);
    Bit_Stream stream;
    Write_Time_Stamp(stream, relayed_stamp);
    Write_Message(stream, relayed);
    Watchers_Of(player, listeners);
    Send_To(listeners, stream);

    // Comes after the relay, so that the watchers are still those of the map on which the move was
    // made.
    Take_Portal(player, now);
}

void Shared_World::Change_Map(World_Player& player, const Map_Portal& portal, uint32_t now)
{
    Body& body = player.body;
    // Both ids are copied first, for the body's map is overwritten below and the old one is needed
    // for its audience and the log.
    const uint8_t from = body.map_id, to = portal.target_map;
    ::Leave(World_Of(from).characters, body);
    body.map_id = to;
    Join(World_Of(to).characters, body);
    player.save_now = true;
    body.x = portal.arrival_x;
    body.y = portal.arrival_y;
    Stop_Walking(body);
    // Without this the next report would be judged against a track on the old map.
    player.track.Restart(body.x, body.y, now);

    Bit_Stream leaving;
    Write_Message(leaving, To_Client::Player_Leaving_Your_Map{player.player_id, to});
    std::vector<World_Player*> old_audience = Audience(from, player.player_id);
    // Matters when a portal leads to its own map: the player is then in that audience.
    std::erase(old_audience, &player);
    Send_To(old_audience, leaving);

    const std::vector<World_Player*> there = players.On_Map(to, &player);
    To_Client::Your_Entering_A_Map entering;
    entering.x = body.x;
    entering.y = body.y;
    entering.map_id = to;
    bool anyone_walks = false;
    for (World_Player* other : there) {
        To_Client::Map_Player listed;
        listed.player_id = other->player_id;
        // Read before the flag is set below, because a name is sent only to a client that has not
        // met this player yet.
        listed.known = player.knows.test(other->player_id);
        if (!listed.known)
            listed.name = other->name;
        // Out of sight it stands where it is, for its walk will not be followed.
        List_Walk(listed, *other, In_Sight(player, *other));
        anyone_walks = anyone_walks || listed.walking;
        entering.players.push_back(listed);
        player.knows.set(other->player_id);
        Told_Of(player, *other);
    }
    Bit_Stream stream;
    // The stamp goes ahead of the message and only when a listed player walks; standing players
    // need no catching up.
    if (anyone_walks)
        Write_Time_Stamp(stream, now);
    Write_Message(stream, entering);
    Send_To(player, stream);

    // The same exchange the other way round: each player already there learns of the newcomer,
    // with its name if unknown. No stamp is needed, as the newcomer was stopped above.
    for (World_Player* other : there) {
        To_Client::Player_Entering_Your_Map arriving;
        arriving.player_id = player.player_id;
        arriving.known = other->knows.test(player.player_id);
        if (!arriving.known)
            arriving.name = player.name;
        arriving.x = body.x;
        arriving.y = body.y;
        Bit_Stream message;
        Write_Message(message, arriving);
        Send_To(*other, message);
        other->knows.set(player.player_id);
        Told_Of(*other, player);
    }
    Log_Info(Quoted(player.name) + " (player " + std::to_string(player.player_id) + ") went through portal '" +
             portal.name + "' from map " + std::to_string(from) + " to map " + std::to_string(to));
}
