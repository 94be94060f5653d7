#include "server/world/world_player.h"

uint16_t Wire_Target(float target)
{
    return target <= 0 ? 0 : target >= 65535 ? 65535 : uint16_t(target);
}

Listed_Walk Walk_Of(const World_Player& player, bool followed)
{
    const Walker& body = *player.body;
    Listed_Walk walk;
    walk.x = body.x;
    walk.y = body.y;
    walk.walking = followed && body.Walking();
    if (walk.walking) {
        walk.vx = body.vx;
        walk.vy = body.vy;
        walk.target_x = Wire_Target(body.move_target_x);
        walk.target_y = Wire_Target(body.move_target_y);
    }
    return walk;
}
