#pragma once
// Weapon: turns a fire request into projectiles at its own rate. Every character carries three
// (a gun, a burst gun and a rocket launcher), each with its own timer, so switching weapons
// never resets a rate. The local player's shots are told to the server so that other clients
// show them too; what a shot does is the server's decision.
#include "game/weapon_rules.h"

#include <cstdint>
#include <memory>
#include <vector>

class Character;
class Game_Object;

class Weapon {
public:
    // Damage and interval from the weapon table.
    explicit Weapon(Weapon_Kind kind);
    virtual ~Weapon() = default;

    // Fires at the aim point (map pixels) from the shooter's spawn point, unless the interval
    // since this weapon's last shot has not passed or the aim lies on the spawn point.
    virtual void Fire(Character& shooter, float aim_x, float aim_y);
    // A new weapon of the same kind with the same values.
    virtual std::unique_ptr<Weapon> Clone() const = 0;

    // The number that names this kind of weapon on the wire.
    uint8_t Kind() const { return static_cast<uint8_t>(kind); }

    // The projectiles of one shot from the spawn point toward the aim point (Shot_Pattern), not
    // yet registered. A shot from a message carries its time stamp and is flown on for the time
    // it spent on the way; 0 means fired now. An aim on the spawn point has no direction: a fatal
    // report.
    std::vector<Game_Object*> Make_Shot(Character& shooter, float spawn_x, float spawn_y, float aim_x, float aim_y,
                                        uint32_t timestamp);

    const Weapon_Kind kind;
    int32_t damage;
    uint32_t fire_interval; // milliseconds
    uint32_t last_fire_time; // clock value; the frame time when the weapon was made

protected:
    // One projectile of a shot, starting as the pattern says; the shot was aimed at (aim_x, aim_y).
    virtual Game_Object* Make_Projectile(Character& shooter, const Shot_Start& start, float aim_x, float aim_y,
                                         uint32_t timestamp) = 0;
};
