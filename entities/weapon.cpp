/*
 * Turns a fire request into registered projectiles, a sound and, for the local player, a message
 * to the server. Fire checks the interval and the aim, then Make_Shot builds one projectile for
 * each start in the weapon's pattern. Make_Shot registers nothing itself, so its caller has to
 * hand the projectiles to the World, as Fire does.
 */
#include "entities/weapon.h"

#include "core/engine.h"
#include "core/sound_board.h"
#include "entities/player.h"
#include "entities/projectile_flight.h"
#include "net/message_senders.h"
#include "game/clock.h"
#include "world/character.h"
#include "world/game_object.h"
#include "world/world.h"

#include <cmath>

// last_fire_time starts at the frame time, so a new weapon waits out one fire_interval before its
// first shot.
Weapon::Weapon(Weapon_Kind kind_)
    : kind(kind_), damage(Weapon_Rule_Of(kind_).damage), fire_interval(Weapon_Rule_Of(kind_).interval_ms),
      last_fire_time(Current_Time)
{
}

void Weapon::Fire(Character& shooter, float aim_x, float aim_y)
{
    const uint32_t now = GetTime();
    if (static_cast<uint32_t>(now - last_fire_time) < fire_interval)
        return;
    const float spawn_x = shooter.x + SPAWN_OFFSET_X;
    const float spawn_y = shooter.y + SPAWN_OFFSET_Y;
    // Turned away quietly here, because Make_Shot ends in a fatal report when the aim gives no
    // direction.
    if (std::fabs(spawn_x - aim_x) < SAME_POINT && std::fabs(spawn_y - aim_y) < SAME_POINT)
        return;
    const std::vector<Game_Object*> shot = Make_Shot(shooter, spawn_x, spawn_y, aim_x, aim_y, 0);
    // Other clients learn of our own shots only; theirs reach us the same way.
    if (&shooter == The_Player)
        Send_Weapon_Fired(Kind(), spawn_x, spawn_y, aim_x, aim_y);
    for (Game_Object* projectile : shot)
        The_World.Register(projectile, 1);
    The_Sound_Board.Play_At(Shot_Sound(Kind()), spawn_x, spawn_y);
    // Set only once a shot has left, so refused requests do not push the next one back.
    last_fire_time = now;
}

std::vector<Game_Object*> Weapon::Make_Shot(Character& shooter, float spawn_x, float spawn_y, float aim_x, float aim_y,
                                            uint32_t timestamp)
{
    const std::vector<Shot_Start> volley = Shot_Pattern(Weapon_Rule_Of(kind), spawn_x, spawn_y, aim_x, aim_y);
    if (volley.empty())
        Report_Zero_Aim();
    std::vector<Game_Object*> shot;
    for (const Shot_Start& start : volley)
        shot.push_back(Make_Projectile(shooter, start, aim_x, aim_y, timestamp));
    return shot;
}
