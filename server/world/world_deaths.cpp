// Deaths: told to the victim, the killer and the rest of the map, counted in both characters'
// tallies; the dead stands again with full health on the spawn point of its map farthest from
// everyone else there, guarded for a moment (the client keeps the map on a death).
#include "server/world/shared_world.h"

#include "server/common/server_log.h"
#include "server/world/player_registry.h"
#include "game/character_rules.h"
#include "game/weapon_names.h"

#include <limits>

void Shared_World::Die(World_Player& victim, World_Player* killer, uint8_t weapon_kind, uint32_t now)
{
    Body& body = victim.body;
    const World_Map* map = maps.Find(body.map_id);
    if (const Map_Point* spawn = map ? Safest_Spawn(*map, victim) : nullptr) {
        const Map_Point spot = Free_Spot(body.map_id, spawn->x, spawn->y, &body);
        body.x = spot.x;
        body.y = spot.y;
    }
    Stop_Walking(body);
    victim.health = FULL_HEALTH;
    victim.track.Restart(body.x, body.y, now);
    victim.guarded_until = now + rules.guard_ms;
    // At once to those who saw it fall and to those who see where it stands again.
    const std::vector<World_Player*> audience = Audience(body.map_id, victim.player_id);
    std::bitset<MAX_PLAYER_IDS> saw;
    for (World_Player* watcher : audience) {
        saw.set(watcher->player_id, watcher->in_sight.test(victim.player_id));
        if (watcher != &victim)
            Told_Of(*watcher, victim); // its picture stands there now
    }
    Send_Near(victim, audience, To_Client::Player_Died{victim.player_id, body.x, body.y}, saw);
    last_look.reset(); // its own view has jumped: the step looks at who it sees there at once

    ++victim.tally.deaths;
    victim.save_now = true;
    if (killer) {
        ++killer->tally.kills;
        killer->save_now = true;
    }
    Tell_Death(victim, killer, weapon_kind);
    Log_Info(Quoted(victim.name) + " (player " + std::to_string(victim.player_id) + ") was killed by " +
             (killer ? Quoted(killer->name) : std::string("a player who has left")) + " and stands again at " +
             std::to_string(int(body.x)) + ", " + std::to_string(int(body.y)) + " of map " +
             std::to_string(body.map_id));
}

void Shared_World::Tell_Death(World_Player& victim, World_Player* killer, uint8_t weapon_kind)
{
    const std::string with = Weapon_Name_Of(weapon_kind).with_which;
    const std::string killer_name = killer ? killer->name : "Somebody who has left";
    Notice(victim, CHAT_NOTICE, killer_name + " killed you with " + with);
    if (killer)
        Notice(*killer, CHAT_NOTICE, "You killed " + victim.name);
    std::vector<World_Player*> rest = players.On_Map(victim.Map_Id());
    std::erase_if(rest, [&](const World_Player* other) { return other == &victim || other == killer; });
    Notice(rest, CHAT_NOTICE, killer_name + " killed " + victim.name + " with " + with);
}

const Map_Point* Shared_World::Safest_Spawn(const World_Map& map, const World_Player& victim)
{
    // The spawn whose nearest other player is farthest away; with nobody else there, any spawn.
    const Map_Point* safest = nullptr;
    float safest_distance = -1;
    for (const Map_Point& spawn : map.spawns) {
        float nearest = std::numeric_limits<float>::max();
        // No list of the map's players for each spawn: a death is common and the world is full.
        players.For_Each([&](const World_Player& other) {
            if (&other == &victim || other.Map_Id() != map.id)
                return;
            const float dx = other.X() - spawn.x, dy = other.Y() - spawn.y;
            nearest = std::min(nearest, dx * dx + dy * dy);
        });
        if (nearest > safest_distance) {
            safest = &spawn;
            safest_distance = nearest;
        }
    }
    if (safest && safest_distance == std::numeric_limits<float>::max()) {
        std::uniform_int_distribution<size_t> pick(0, map.spawns.size() - 1);
        safest = &map.spawns[pick(random)];
    }
    return safest;
}
