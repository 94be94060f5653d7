#include "server/common/flying_shot.h"

#include "game/collision_world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// However it was given its velocity, a shot ends by its range or by the time its range takes at
// its weapon's speed; one that stands still (an aim so far off that its direction has no length)
// ends too.
TEST(Flying_Shot, EveryShotEndsByItsRangeOrItsTime)
{
    const Tile_Grid open(100, std::vector<Tile>(100)); // 3200 x 3200 px, no walls
    struct Case {
        const char* what;
        Weapon_Kind kind;
        float vx, vy;
        int ends_after_ms, ends_by_ms;
    };
    const Case cases[] = {
        {"a bullet at its speed, by its range", Weapon_Kind::Bullet_Gun, 1000, 0, 990, 1000},
        {"a bullet standing still", Weapon_Kind::Bullet_Gun, 0, 0, 1000, 1010},
        {"a rocket standing still", Weapon_Kind::Rocket_Launcher, 0, 0, 22200, 22240},
        {"a rocket crawling", Weapon_Kind::Rocket_Launcher, 0.5f, 0.5f, 22200, 22240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collision_World world(&open);
        Flying_Shot shot(c.kind, Shot_Start{100, 100, c.vx, c.vy}, 0, 1);
        int flown = 0;
        bool ended = false;
        while (!ended && flown < 60'000) {
            ended = shot.Fly(world, 10);
            flown += 10;
        }
        EXPECT_TRUE(ended);
        EXPECT_FALSE(shot.hit);
        EXPECT_GT(flown, c.ends_after_ms);
        EXPECT_LE(flown, c.ends_by_ms);
    }
}

} // namespace
