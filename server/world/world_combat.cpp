// Shots: checked (the weapon's interval, the spawn point at the shooter), relayed to the others on
// the map, and flown by the server against the walls and the other players; hits, misses, deaths.
#include "server/world/shared_world.h"

#include "game/character_rules.h"
#include "game/weapon_rules.h"
#include "server/common/flying_shot.h"
#include "server/world/player_registry.h"
#include "server/common/server_log.h"
#include "server/world/sight_area.h"
#include "game/collision.h"
#include "game/collision_world.h"

#include <cmath>

namespace {

// The clocks of client and server drift by the estimate's error between two pongs.
constexpr uint32_t INTERVAL_TOLERANCE_MS = 50;

std::string Who(const World_Player& player)
{
    return Quoted(player.name) + " (player " + std::to_string(player.player_id) + ")";
}

} // namespace

void Shared_World::Fire(World_Player& player, uint32_t now, std::optional<uint32_t> stamp,
                        const To_Server::Weapon_Fired& shot)
{
    const Weapon_Rule* weapon = Weapon_Rule_Of(shot.kind);
    if (!weapon) {
        Warn(player, now, Who(player) + " fired weapon kind " + std::to_string(shot.kind) + ", which does not exist");
        return;
    }
    const uint32_t fired_at = Stamp_Time(player, stamp, now);
    const uint32_t lag = now - fired_at;

    std::optional<uint32_t>& last = player.last_shot[shot.kind];
    if (last && int32_t(fired_at - *last) < int32_t(weapon->interval_ms - INTERVAL_TOLERANCE_MS)) {
        Warn(player, now, Who(player) + " fired weapon kind " + std::to_string(shot.kind) + " " +
                    std::to_string(int32_t(fired_at - *last)) + " ms after its last shot; not relayed");
        return;
    }
    const std::vector<Shot_Start> volley = Shot_Pattern(*weapon, shot.spawn_x, shot.spawn_y, shot.aim_x, shot.aim_y);
    // An aim far enough off gives a direction of no length (its square overflows): such a shot
    // would never move nor end.
    const float vx = volley.empty() ? 0 : volley.front().vx, vy = volley.empty() ? 0 : volley.front().vy;
    const bool aimed = !volley.empty() && std::isfinite(vx) && std::isfinite(vy) && (vx != 0 || vy != 0);
    const bool from_shooter =
        player.track.Allows(shot.spawn_x - SPAWN_OFFSET_X, shot.spawn_y - SPAWN_OFFSET_Y, fired_at);
    const World_Map* map = maps.Find(player.Map_Id());
    if (map && std::isfinite(shot.aim_x) && std::isfinite(shot.aim_y) &&
        !Inside(Aimable_Area(int(map->Pixel_Width()), int(map->Pixel_Height())), shot.aim_x, shot.aim_y)) {
        Warn(player, now, Who(player) + " aimed weapon kind " + std::to_string(shot.kind) + " at " +
                         Shown_Point(shot.aim_x, shot.aim_y) + ", outside map " + std::to_string(map->id) +
                         "; not relayed");
        return;
    }
    if (!aimed) {
        // A shot with no direction would end every client that is told of it.
        Warn(player, now, Who(player) + " fired at its own spawn point " + Shown_Point(shot.spawn_x, shot.spawn_y) +
                         " or at no number; not relayed");
        return;
    }
    if (!from_shooter) {
        const Claimed_Track& track = player.track;
        Warn(player, now, Who(player) + " fired from " + Shown_Point(shot.spawn_x, shot.spawn_y) +
                    ", out of its reach from " + Shown_Point(track.x, track.y) + " " +
                    std::to_string(int32_t(fired_at - track.at)) + " ms before; not relayed");
        return;
    }
    last = fired_at;

    To_Client::Weapon_Fired relayed{player.player_id, shot.kind, shot.spawn_x, shot.spawn_y, shot.aim_x, shot.aim_y};
    Bit_Stream stream;
    Write_Time_Stamp(stream, fired_at);
    Write_Message(stream, relayed);
    Shot_Watchers(player, *weapon, volley, listeners);
    Send_Near(player, listeners, stream);

    for (const Shot_Start& start : volley) {
        auto flying = std::make_unique<Flying_Shot>(Weapon_Kind(shot.kind), start, player.Map_Id(), player.player_id);
        flying->owner = &player.body;
        flying->fired_at = fired_at;
        Fly(*flying, int(lag), now);
        shots.push_back(std::move(flying));
    }
}

void Shared_World::Shot_Watchers(const World_Player& shooter, const Weapon_Rule& weapon,
                                 std::span<const Shot_Start> volley, std::vector<World_Player*>& watchers)
{
    Audience(shooter.Map_Id(), shooter.player_id, watchers);
    const World_Map* map = maps.Find(shooter.Map_Id());
    if (!map)
        return;
    // The first projectile leaves the spawn point, the last starts farthest ahead.
    const Shot_Start& first = volley.front();
    const float x = first.x, y = first.y, vx = first.vx, vy = first.vy;
    const float length = float(weapon.shot->range) + std::hypot(volley.back().x - x, volley.back().y - y);
    const int width = int(map->Pixel_Width()), height = int(map->Pixel_Height());
    std::erase_if(watchers, [&](const World_Player* watcher) {
        if (watcher == &shooter)
            return true;
        if (watcher->in_sight.test(shooter.player_id))
            return false;
        return !Shot_May_Show(View_Around(watcher->X(), watcher->Y(), width, height, 0), x, y, vx, vy, length, width,
                              height);
    });
}

void Shared_World::Fly_Shots(int ms, uint32_t now)
{
    for (size_t i = 0; i < shots.size(); ++i) // Fly may not add shots, so the size holds
        if (!shots[i]->done)
            Fly(*shots[i], ms, now);
    std::erase_if(shots, [](const std::unique_ptr<Flying_Shot>& shot) { return shot->done; });
}

void Shared_World::Fly(Flying_Shot& shot, int ms, uint32_t now)
{
    if (ms <= 0 || shot.done)
        return;
    if (!maps.Find(shot.map_id)) {
        shot.done = true;
        return;
    }
    const Collision_World& world = World_Of(shot.map_id);
    shot.done = shot.Fly(world, ms);
    if (!shot.done || !shot.hit)
        return; // still flying, or ended at a wall, its range or its time
    // The sweep stopped where it touched the first such character.
    for (const Body* body : world.characters) {
        if (body == shot.owner || body->map_id != shot.map_id || !Boxes_Overlap(*body, shot))
            continue;
        if (World_Player* victim = Player_Of(*body))
            Hit(shot, *victim, now);
        return;
    }
}

void Shared_World::Hit(Flying_Shot& shot, World_Player& victim, uint32_t now)
{
    const int damage = Weapon_Rule_Of(shot.kind).damage;
    Audience(victim.Map_Id(), victim.player_id, listeners);
    std::uniform_int_distribution<int> percent(0, 99);
    // Guarded when the shot was fired, so also when it lands: a shot fired in the guard's last
    // moment does not hurt once the guard is over.
    if (Guarded(victim, shot.fired_at) || percent(random) < rules.evade_percent) {
        Send_Near(victim, listeners, To_Client::Missed{victim.player_id});
        return;
    }
    victim.health -= damage;
    Send_Near(victim, listeners, To_Client::Hit{victim.player_id, uint16_t(damage)});
    if (victim.health <= 0)
        Die(victim, shot.owner ? players.Find(shot.shooter_id) : nullptr, uint8_t(shot.kind), now);
}

bool Shared_World::Guarded(const World_Player& player, uint32_t at)
{
    return int32_t(player.guarded_until - at) > 0;
}

World_Player* Shared_World::Player_Of(const Body& body)
{
    World_Player* found = nullptr;
    players.For_Each([&](World_Player& player) {
        if (&player.body == &body)
            found = &player;
    });
    return found;
}

void Shared_World::Forget_Shots_Of(const Body& body)
{
    for (auto& shot : shots)
        if (shot->owner == &body)
            shot->owner = nullptr;
}
