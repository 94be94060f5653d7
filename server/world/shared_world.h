#pragma once
// The shared world: the server's own model of every player in it, walked with the client's rules;
// moves checked and relayed to the players of the same map; map changes through the portals;
// shots checked, relayed and flown by the server, which alone decides hits, misses and deaths;
// chat delivered to whom it is meant for; deaths told and counted. Runs on the server's main thread.
// A player's moves and shots reach only the players of its map who may see them (sight_area.h);
// a watcher's picture of a player coming into sight is put right as it comes.
//
// Files: shared_world.cpp (players, walking, moves, map changes), world_combat.cpp (shots),
// world_deaths.cpp (deaths, where the dead stand again), world_chat.cpp (chat, its commands and
// the operator's rights), world_sight.cpp (who sees whom).
#include "game/chat_types.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "server/common/world_maps.h"
#include "server/world/world_player.h"
#include "server/world/sight_lanes.h"

#include <array>
#include <bitset>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

class Player_Registry;
class World_Outbox;
class Flying_Shot;
struct Body;
struct Weapon_Rule;

struct World_Rules {
    int evade_percent = 15; // chance that a hit is evaded (answered with a miss)
    // After entering the world or standing again, a player is not hit by a shot fired for this
    // long (every hit is evaded, also one that lands later): time to see where one is before the
    // next death.
    uint32_t guard_ms = 2000;
    std::string world_name = "main"; // this server's world, named in /who
};

class Shared_World {
public:
    Shared_World(World_Maps maps, Player_Registry& players, World_Outbox& outbox, World_Rules rules);
    ~Shared_World();
    Shared_World(const Shared_World&) = delete;
    Shared_World& operator=(const Shared_World&) = delete;

    // Gives a player about to enter its body at the place, moved off anyone standing there to
    // the nearest free spot (world_places.cpp). Before the welcome, which tells the place.
    void Place(World_Player& player, const Character_Place& place);

    // A player has been welcomed into the world / is about to leave it: its body leaves its map's
    // collision world, before the registry drops the player.
    void Enter(World_Player& player, uint32_t now);
    void Leave(World_Player& player);

    // The three messages of a player in the world, handled at now (server clock); stamp is the
    // message's time stamp on the server's clock, nothing when it had none.
    void Move(World_Player& player, uint32_t now, std::optional<uint32_t> stamp, const To_Server::Player_Moving& move);
    void Fire(World_Player& player, uint32_t now, std::optional<uint32_t> stamp, const To_Server::Weapon_Fired& shot);
    void Say(World_Player& player, const std::string& text);

    // Walks everyone and flies the shots up to now (server clock), the one time of everything the
    // step does. Call often.
    void Step(uint32_t now);

    // A notice of the server (type 1) to every player in the world, or to one.
    void Announce(const std::string& text);
    void Announce(World_Player& listener, const std::string& text);
    // The title of the map (the second header line of its file), or "map N".
    std::string Map_Title(uint8_t map_id) const;

    // The operator flag of a character (by name, any letter case), for the server's own commands.
    void Set_Operator(const std::string& name, bool on);
    bool Is_Operator(const std::string& name) const;

    // The watcher's client follows other's walk: other is on its map and touches its view grown by
    // SIGHT_MARGIN. The welcome lists the walk of those only, the others standing where they are.
    bool In_Sight(const World_Player& watcher, const World_Player& other) const;

    const World_Maps& Maps() const { return maps; }
    size_t Shots_In_Flight() const { return shots.size(); }

private:
    // A warning about what the player's client did at now, within its share of the log.
    void Warn(World_Player& player, uint32_t now, const std::string& text);
    World_Player* Player_Named(const std::string& name);
    // When the player's message happened on the server's clock: its stamp, at most a second old
    // and never in the future, and never before the player's last stamped message (nor its
    // entering the world). So a client cannot claim one message late and the next on time to
    // walk or fire faster than real time allows; the second of lag is an allowance used once.
    uint32_t Stamp_Time(World_Player& player, std::optional<uint32_t> stamp, uint32_t now);
    // The collision world of the map, made when first needed (all solid when the map is not loaded).
    Collision_World& World_Of(uint8_t map_id);
    void Walk(World_Player& player, int ms, uint32_t now);
    // Through the portal the player stands on, if any.
    void Take_Portal(World_Player& player, uint32_t now);
    void Change_Map(World_Player& player, const Map_Portal& portal, uint32_t now);

    // The nearest spot to (x, y) on the map where a character touches no other (self aside) and,
    // away from (x, y) itself, no wall; (x, y) when it is free.
    Map_Point Free_Spot(uint8_t map_id, float x, float y, const Body* self);

    // world_combat.cpp
    void Fly_Shots(int ms, uint32_t now);
    void Fly(Flying_Shot& shot, int ms, uint32_t now); // marks it done when it ends
    void Hit(Flying_Shot& shot, World_Player& victim, uint32_t now);
    void Forget_Shots_Of(const Body& body);
    // The player whose body it is; nullptr for none.
    World_Player* Player_Of(const Body& body);
    static bool Guarded(const World_Player& player, uint32_t at); // at: server clock

    // world_deaths.cpp. killer: nullptr when the shooter has left the world.
    void Die(World_Player& victim, World_Player* killer, uint8_t weapon_kind, uint32_t now);
    void Tell_Death(World_Player& victim, World_Player* killer, uint8_t weapon_kind);
    // The spawn point of the map farthest from every other player on it; nullptr for none.
    const Map_Point* Safest_Spawn(const World_Map& map, const World_Player& victim);

    // world_chat.cpp
    void Whisper(World_Player& speaker, const std::string& line);
    void Shout(World_Player& speaker, const std::string& text);
    void Chat_To(const std::vector<World_Player*>& listeners, World_Player& speaker, uint8_t chat_type,
                 const std::string& text);
    void Notice(World_Player& listener, uint8_t chat_type, const std::string& text);
    void Notice(const std::vector<World_Player*>& listeners, uint8_t chat_type, const std::string& text); // one packet
    void Tell_Who_Is_Online(World_Player& asker);
    void Tell_Commands(World_Player& asker);

    // world_sight.cpp
    // The watcher's client has just been told where other is, and how it walks when in sight.
    void Told_Of(World_Player& watcher, const World_Player& other) const;
    // Who came into or went out of each player's sight since the last look: their clients are
    // told where those players are.
    void Look_Around(uint32_t now);
    void Look_Around(const World_Map& map, std::span<World_Player* const> there, uint32_t now);
    // Tells the watcher's client where other is and how it walks as of now; other is in its sight
    // from now.
    void Tell_Truth(World_Player& watcher, const World_Player& other, uint32_t now);
    // Tells the watcher's client that other stands where it is; out of its sight from now.
    void Tell_Standing(World_Player& watcher, const World_Player& other);
    // The watchers whose turn falls in the next ms of the FAR_PICTURE_MS round are told where the
    // far players of their map now stand, those gone FAR_PICTURE_SLACK from where they were told.
    void Tell_Far_Places(uint32_t ms);
    void Tell_Far_Places(World_Player& watcher);
    // Those of the audience (the player left out) whose clients follow the player's walk, into into.
    void Watchers_Of(const World_Player& player, std::vector<World_Player*>& into);
    // Those of the audience (the shooter left out) who follow the shooter's walk, or into whose
    // view a projectile of the volley (Shot_Pattern, never empty) may fly, into into.
    void Shot_Watchers(const World_Player& shooter, const Weapon_Rule& weapon, std::span<const Shot_Start> volley,
                       std::vector<World_Player*>& into);

    // Posted to the outbox, which the server delivers at the end of each step.
    void Send_To(const std::vector<World_Player*>& to, const Bit_Stream& message);
    void Send_To(const World_Player& to, const Bit_Stream& message);
    // News that may wait for the listeners' next datagram (World_Outbox::Post_Later).
    void Send_Later(const World_Player& to, const Bit_Stream& message);
    void Send_Later(const std::vector<World_Player*>& to, const Bit_Stream& message);
    // At once to the player itself, to those who see it and to those of also_at_once (by
    // player id); later to the rest, who cannot see it.
    void Send_Near(const World_Player& about, const std::vector<World_Player*>& to, const Bit_Stream& message,
                   const std::bitset<MAX_PLAYER_IDS>& also_at_once = {});
    template <typename Message>
    void Send_Near(const World_Player& about, const std::vector<World_Player*>& to, const Message& message,
                   const std::bitset<MAX_PLAYER_IDS>& also_at_once = {})
    {
        Bit_Stream stream;
        Write_Message(stream, message);
        Send_Near(about, to, stream, also_at_once);
    }
    template <typename Message> void Send_To(const std::vector<World_Player*>& to, const Message& message)
    {
        Bit_Stream stream;
        Write_Message(stream, message);
        Send_To(to, stream);
    }
    // The players on map_id whose clients know about player_id (and the player itself), in id order.
    std::vector<World_Player*> Audience(uint8_t map_id, uint8_t player_id);
    void Audience(uint8_t map_id, uint8_t player_id, std::vector<World_Player*>& into);

    World_Maps maps;
    Player_Registry& players;
    World_Outbox& outbox;
    const World_Rules rules;

    // One per map, with the bodies of the players on it (not owned).
    std::map<uint8_t, std::unique_ptr<Collision_World>> worlds;
    std::vector<std::unique_ptr<Flying_Shot>> shots;
    // Look_Around's positions of the map's walkers by player id (NaN for the rest), and the walkers.
    std::array<float, ID_LANES> lane_x{}, lane_y{};
    std::array<World_Player*, ID_LANES> lane_player{};
    // Kept to reuse their memory. listeners: of a move, a shot, a hit or a line, filled and sent
    // within one call (never held across another that fills it); knowing_speaker: Chat_To's; the
    // peers: of one post to the outbox.
    std::vector<World_Player*> walkers, listeners, knowing_speaker;
    std::vector<Peer_Id> near_peers, far_peers;
    uint32_t far_round_ms = 0; // where Tell_Far_Places is in its round
    uint64_t arrivals = 0;                      // players that have entered, for World_Player::arrival
    std::set<std::string> operators; // lower-case character names
    std::optional<uint32_t> last_step, last_look;
    std::minstd_rand random{std::random_device{}()};
};
