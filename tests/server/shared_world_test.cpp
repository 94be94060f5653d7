// The shared world's rules in-process: moves, map changes, shots, hits, deaths and chat, with a
// clock the test moves and every message the world sends read as a client reads it.
#include "tests/server/world_fixture.h"

#include "world/map_ids.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

namespace {

using Maps = World_Test_Maps;
using ::testing::HasSubstr;

using Shared_World_Test = World_Test;

TEST_F(Shared_World_Test, AnImplausibleReportIsRelayedFromTheServersPosition)
{
    struct Case {
        const char* what;
        float from_x, from_y;
        bool walks_first; // ordered toward (600, 118.5) first, then reports after wait_ms
        uint32_t wait_ms;
        float reported_x, reported_y;
        const char* logged;                // the report as the warning shows it
        float server_x_low, server_x_high; // where the server has Alice meanwhile
    };
    const Case cases[] = {
        {"a jump across the map", 100, 100, false, 0, 700, 500, "(700, 500)", 100, 100},
        // The wall at column 15 stops the walk at x = 480 - 19 - 1.
        {"a walk through the wall", 440, 100, true, 400, 516, 100, "(516, 100)", 460, 460},
        {"faster than walking", 100, 100, true, 200, 200, 100, "(200, 100)", 130, 170},
        {"not a number", 100, 100, false, 0, NAN, -INFINITY, "(nan, -inf)", 100, 100},
        {"beyond every integer", 100, 100, false, 0, 1e30f, 100, "(1000000015047466219876688855040, 100)", 100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(0);
        World_Player& alice = Enter("Alice", CITY, c.from_x, c.from_y);
        World_Player& bob = Enter("Bob", CITY, 100, 300);
        if (c.walks_first) {
            Move(alice, c.from_x, c.from_y, 600, 118.5f);
            ASSERT_TRUE(Next_Of<To_Client::Player_Moving>(bob).has_value());
            Pass(c.wait_ms);
        }

        ::testing::internal::CaptureStdout();
        Move(alice, c.reported_x, c.reported_y, 300, 300);
        const std::string log = ::testing::internal::GetCapturedStdout();
        auto relayed = Next_Of<To_Client::Player_Moving>(bob);
        ASSERT_TRUE(relayed.has_value());
        EXPECT_EQ(relayed->player_id, alice.player_id);
        EXPECT_GE(relayed->x, c.server_x_low - 1);
        EXPECT_LE(relayed->x, c.server_x_high + 1);
        EXPECT_NEAR(relayed->y, c.from_y, 1.0);
        EXPECT_EQ(relayed->target_x, 300);
        EXPECT_THAT(log, HasSubstr("reported " + std::string(c.logged)));
        EXPECT_THAT(log, HasSubstr("relayed from the server's position"));
    }
}

TEST_F(Shared_World_Test, WalkingThroughTheCityDoorChangesMap)
{
    World_Player& alice = Enter("Alice", CITY, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y);
    World_Player& bob = Enter("Bob", CITY, 100, 100);
    World_Player& carol = Enter("Carol", HOUSE, 150, 150);
    Drain();

    // Up into the door.
    Move(alice, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y, 815, 110);
    Pass(1000);

    auto entering = Next_Of<To_Client::Your_Entering_A_Map>(alice);
    ASSERT_TRUE(entering.has_value());
    EXPECT_EQ(entering->map_id, HOUSE);
    EXPECT_FLOAT_EQ(entering->x, Maps::HOUSE_ARRIVAL_X);
    EXPECT_FLOAT_EQ(entering->y, Maps::HOUSE_ARRIVAL_Y);
    ASSERT_EQ(entering->players.size(), 1u);
    EXPECT_EQ(entering->players[0].player_id, carol.player_id);
    EXPECT_FALSE(entering->players[0].known);
    EXPECT_EQ(entering->players[0].name, "Carol");
    EXPECT_FLOAT_EQ(entering->players[0].x, 150);
    EXPECT_FALSE(entering->players[0].walking);

    auto leaving = Next_Of<To_Client::Player_Leaving_Your_Map>(bob);
    ASSERT_TRUE(leaving.has_value());
    EXPECT_EQ(leaving->player_id, alice.player_id);
    EXPECT_EQ(leaving->map_id, HOUSE);

    auto arriving = Next_Of<To_Client::Player_Entering_Your_Map>(carol);
    ASSERT_TRUE(arriving.has_value());
    EXPECT_EQ(arriving->player_id, alice.player_id);
    EXPECT_FALSE(arriving->known);
    EXPECT_EQ(arriving->name, "Alice");
    EXPECT_FLOAT_EQ(arriving->x, Maps::HOUSE_ARRIVAL_X);
    EXPECT_FLOAT_EQ(arriving->y, Maps::HOUSE_ARRIVAL_Y);
    EXPECT_TRUE(Nothing_Of(carol, MSGID_PLAYER_LEAVING_YOUR_MAP));

    // Back out through the building's door: Bob is listed as known, and knows Alice again.
    Move(alice, Maps::HOUSE_ARRIVAL_X, Maps::HOUSE_ARRIVAL_Y, 175, 310);
    Pass(1000);
    auto back = Next_Of<To_Client::Your_Entering_A_Map>(alice);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->map_id, CITY);
    EXPECT_FLOAT_EQ(back->x, Maps::DOOR_ARRIVAL_X);
    ASSERT_EQ(back->players.size(), 1u);
    EXPECT_EQ(back->players[0].player_id, bob.player_id);
    EXPECT_TRUE(back->players[0].known);
    auto bob_sees = Next_Of<To_Client::Player_Entering_Your_Map>(bob);
    ASSERT_TRUE(bob_sees.has_value());
    EXPECT_TRUE(bob_sees->known);
    EXPECT_TRUE(bob_sees->name.empty());
}

// Every door of the shipped city, walked into from where its travellers come back out.
// A clock that moves on by a millisecond at every read, as a loaded machine's does during a long
// step: whatever the world read of it would differ from the time it was handed. Installed while
// it lives, the fixture's clock again after.
class Running_Clock final : public Clock_Source {
public:
    explicit Running_Clock(const Manual_Clock& base) : base(base) { Set_Clock_Source(this); }
    ~Running_Clock() override { Set_Clock_Source(&base); }
    uint32_t Now() const override
    {
        if (base.Now() != seen) {
            seen = base.Now();
            reads = 0;
        }
        return seen + ++reads;
    }

private:
    const Manual_Clock& base;
    mutable uint32_t seen = 0, reads = 0;
};

// Entering, a map change, a walker coming into sight and a death are dated at the time the world
// was handed, not at a clock read of its own.
TEST_F(Shared_World_Test, WhatAStepDoesHappensAtTheTimeItIsHanded)
{
    const Running_Clock running(clock);
    World_Player& dave = Enter("Dave", HOUSE, 100, 100);
    World_Player& alice = Enter("Alice", CITY, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y);
    World_Player& carol = Enter("Carol", CITY, 100, 400);
    World_Player& erin = Enter("Erin", CITY, 930, 450); // just right of Carol's sight
    World_Player& bob = Enter("Bob", CITY, 300, 100, 40);
    World_Player& frank = Enter("Frank", CITY, 300, 250);
    for (const World_Player* p : {&dave, &alice, &carol, &erin, &bob, &frank}) {
        SCOPED_TRACE(p->name);
        EXPECT_EQ(p->track.at, clock.Now());
        EXPECT_EQ(p->client_clock, clock.Now());
        EXPECT_EQ(p->guarded_until, clock.Now() + GUARD_MS);
    }

    Move(dave, 100, 100, 300, 250); // walking in the house, so that Alice's entering is stamped
    Move(alice, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y, 815, 110);
    Move(erin, 930, 450, 600, 450);
    Drain();
    bool entered = false, told_of_erin = false;
    for (uint32_t passed = 0; passed < 1000 && !(entered && told_of_erin); passed += STEP_MS) {
        Pass(STEP_MS);
        Message_Header header;
        if (Next_Of<To_Client::Your_Entering_A_Map>(alice, &header)) {
            entered = true;
            EXPECT_TRUE(header.time_stamped);
            EXPECT_EQ(header.time_stamp, clock.Now());
            EXPECT_EQ(alice.track.at, clock.Now());
        }
        while (auto moving = Next_Of<To_Client::Player_Moving>(carol, &header)) {
            if (moving->player_id != erin.player_id)
                continue;
            told_of_erin = true;
            EXPECT_EQ(header.time_stamp, clock.Now());
        }
    }
    EXPECT_TRUE(entered);
    EXPECT_TRUE(told_of_erin);

    Pass(GUARD_MS);
    Fire(frank, 2, frank.X() + SPAWN_OFFSET_X, frank.Y() + SPAWN_OFFSET_Y, bob.X() + 9.5f, bob.Y() + 18.5f);
    ASSERT_TRUE(Pass_Until(bob, MSGID_PLAYER_DIED, 1000));
    EXPECT_EQ(bob.track.at, clock.Now());
    EXPECT_EQ(bob.guarded_until, clock.Now() + GUARD_MS);
}

TEST_F(Shared_World_Test, TheShippedCityDoorsLeadIntoTheirBuildings)
{
    auto read = [](const std::string& file) {
        std::ifstream in(std::string(ZORVA_DATA_DIR) + "/" + file, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return Read_Map_File(bytes.str(), file).map;
    };
    const auto city = read("cityA.map");
    ASSERT_TRUE(city.has_value());
    Restart(0, ZORVA_DATA_DIR);
    int doors = 0;
    for (const Map_Region& door : city->regions) {
        if (door.kind != "portal")
            continue;
        SCOPED_TRACE(door.name);
        const auto building = read(door.target_map);
        ASSERT_TRUE(building.has_value());
        const Map_Region* inside = nullptr;
        for (const Map_Region& region : building->regions)
            if (region.name == door.target_region)
                inside = &region;
        ASSERT_NE(inside, nullptr);

        World_Player& walker =
            Enter("Door" + std::to_string(++doors), CITY, float(door.arrival_x), float(door.arrival_y));
        float centre_x = 0, centre_y = 0;
        for (const auto& [x, y] : door.points) {
            centre_x += float(x) / float(door.points.size());
            centre_y += float(y) / float(door.points.size());
        }
        Move(walker, walker.X(), walker.Y(), centre_x, centre_y);
        Pass(3000);
        auto entering = Next_Of<To_Client::Your_Entering_A_Map>(walker);
        ASSERT_TRUE(entering.has_value());
        EXPECT_EQ(entering->map_id, Map_Id_Of(door.target_map));
        EXPECT_FLOAT_EQ(entering->x, float(inside->arrival_x));
        EXPECT_FLOAT_EQ(entering->y, float(inside->arrival_y));
        world->Leave(walker);
        players->Remove(walker.player_id);
    }
    EXPECT_EQ(doors, 5);
}

TEST_F(Shared_World_Test, ThreeRocketsKillTheDeathIsToldAndTheDeadStandsAgainGuarded)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& carol = Enter("Carol", CITY, 650, 500); // by the square: Bob stands again on the plaza
    World_Player& dave = Enter("Dave", HOUSE, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 100);
    Drain();

    auto rocket_at = [&](float x, float y) { Fire(alice, 2, alice.X() + 5, alice.Y() + 10, x + 9.5f, y + 18.5f); };
    // Just after entering, no hit lands.
    rocket_at(300, 100);
    ASSERT_TRUE(Pass_Until(bob, MSGID_MISSED, 1000));
    EXPECT_EQ(Next_Of<To_Client::Missed>(bob)->player_id, bob.player_id);
    Pass(GUARD_MS + 100);

    for (int shot = 1; shot <= 3; ++shot) {
        SCOPED_TRACE(shot);
        rocket_at(300, 100);
        auto relayed = Next_Of<To_Client::Weapon_Fired>(bob);
        ASSERT_TRUE(relayed.has_value());
        EXPECT_EQ(relayed->shooter_id, alice.player_id);
        EXPECT_EQ(relayed->kind, 2);
        if (shot < 3) {
            Pass(1000);
        } else {
            ASSERT_TRUE(Pass_Until(bob, MSGID_PLAYER_DIED, 1000));
        }
        for (World_Player* p : {&alice, &bob}) {
            auto hit = Next_Of<To_Client::Hit>(*p);
            ASSERT_TRUE(hit.has_value()) << p->name;
            EXPECT_EQ(hit->player_id, bob.player_id);
            EXPECT_EQ(hit->damage, 40);
        }
        if (shot < 3) {
            EXPECT_TRUE(Nothing_Of(bob, MSGID_PLAYER_DIED));
        }
    }
    const uint32_t died_at = clock.Now();
    for (World_Player* p : {&alice, &bob}) {
        auto died = Next_Of<To_Client::Player_Died>(*p);
        ASSERT_TRUE(died.has_value()) << p->name;
        EXPECT_EQ(died->player_id, bob.player_id);
        EXPECT_FLOAT_EQ(died->x, Maps::CITY_SPAWN_X);
        EXPECT_FLOAT_EQ(died->y, Maps::CITY_SPAWN_Y);
    }

    // Told to the victim, the killer and the rest of the map; not to the other maps.
    struct Told {
        World_Player* who;
        const char* line;
    };
    for (const Told& told : {Told{&bob, "Alice killed you with a rocket launcher"}, Told{&alice, "You killed Bob"},
                             Told{&carol, "Alice killed Bob with a rocket launcher"}}) {
        SCOPED_TRACE(told.who->name);
        auto heard = Next_Of<To_Client::Chat_Text>(*told.who);
        ASSERT_TRUE(heard.has_value());
        EXPECT_EQ(heard->chat_type, 1);
        EXPECT_EQ(heard->text, told.line);
    }
    EXPECT_TRUE(Nothing_Of(dave, MSGID_CHAT_TEXT));

    // Standing again, guarded for a while: a rocket that lands then is evaded.
    Pass(700); // the launcher is ready again, and the rocket flies 0.7 s
    rocket_at(Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y);
    ASSERT_TRUE(Pass_Until(bob, MSGID_MISSED, 1000));
    EXPECT_LT(clock.Now() - died_at, GUARD_MS);
    EXPECT_TRUE(Nothing_Of(bob, MSGID_HIT));

    // At full health after it: one more rocket hurts but does not kill.
    Pass(died_at + GUARD_MS + 100 - clock.Now());
    rocket_at(Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y);
    Pass(1000);
    auto hit = Next_Of<To_Client::Hit>(bob);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->damage, 40);
    EXPECT_TRUE(Nothing_Of(bob, MSGID_PLAYER_DIED));
}

TEST_F(Shared_World_Test, TheDeadStandsAgainOnTheSpawnFarthestFromTheOthers)
{
    struct Case {
        const char* what;
        float watcher_x, watcher_y;
        float spawn_x, spawn_y;
    };
    // Alice shoots from (100, 100): 300 pixels from the plaza, 721 from the square.
    const Case cases[] = {
        {"a watcher on the plaza", 120, 400, Maps::SQUARE_SPAWN_X, Maps::SQUARE_SPAWN_Y},
        {"a watcher by the square", 650, 500, Maps::CITY_SPAWN_X, Maps::CITY_SPAWN_Y},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(0);
        World_Player& alice = Enter("Alice", CITY, 100, 100);
        World_Player& bob = Enter("Bob", CITY, 300, 100, 40); // one rocket from death
        World_Player& carol = Enter("Carol", CITY, c.watcher_x, c.watcher_y);
        Pass(GUARD_MS + 100);
        Drain();
        Fire(alice, 2, 105, 110, 309.5f, 118.5f);
        ASSERT_TRUE(Pass_Until(carol, MSGID_PLAYER_DIED, 1000));
        auto died = Next_Of<To_Client::Player_Died>(carol);
        ASSERT_TRUE(died.has_value());
        EXPECT_EQ(died->player_id, bob.player_id);
        EXPECT_FLOAT_EQ(died->x, c.spawn_x);
        EXPECT_FLOAT_EQ(died->y, c.spawn_y);
    }
}

// For the 2 s after standing again, the dead is shot at where it stands, by its killer and two
// more, each firing rockets as fast as the launcher allows: none hurts it, not even those fired
// at the end of the 2 s that land after them.
TEST_F(Shared_World_Test, RocketsFiredAtTheDeadStandingAgainDoNotHurtIt)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 100, 40); // one rocket from death
    World_Player& carol = Enter("Carol", CITY, 60, 400); // by the plaza: Bob stands again on the square
    World_Player& dave = Enter("Dave", CITY, 100, 560);
    Pass(GUARD_MS + 100);
    Drain();
    Fire(alice, 2, 105, 110, 309.5f, 118.5f);
    ASSERT_TRUE(Pass_Until(bob, MSGID_PLAYER_DIED, 1000));
    const auto died = Next_Of<To_Client::Player_Died>(bob);
    ASSERT_TRUE(died.has_value());
    EXPECT_FLOAT_EQ(died->x, Maps::SQUARE_SPAWN_X);
    EXPECT_FLOAT_EQ(died->y, Maps::SQUARE_SPAWN_Y);
    Drain();

    ::testing::internal::CaptureStdout(); // the launchers refuse the shots between their intervals
    int fired = 0;
    for (uint32_t passed = 0; passed < GUARD_MS; passed += STEP_MS) {
        for (World_Player* shooter : {&alice, &carol, &dave}) {
            const size_t before = world->Shots_In_Flight();
            Fire(*shooter, 2, shooter->X() + 5, shooter->Y() + 10, died->x + 9.5f, died->y + 18.5f);
            fired += int(world->Shots_In_Flight() - before);
        }
        Pass(STEP_MS);
    }
    Pass(3000); // the last of them land after the 2 s
    ::testing::internal::GetCapturedStdout();
    EXPECT_GE(fired, 6);
    EXPECT_EQ(world->Shots_In_Flight(), 0u);
    int missed = 0;
    while (Next_Of<To_Client::Missed>(bob))
        ++missed;
    EXPECT_EQ(missed, fired);
    EXPECT_TRUE(Nothing_Of(bob, MSGID_HIT));
    EXPECT_EQ(bob.health, FULL_HEALTH);
}

// A character saved where another player now stands is put down beside it, free to walk off in
// every direction (on that spot neither could walk north or south).
TEST_F(Shared_World_Test, APlayerEnteringOnATakenSpotCanWalkEveryWay)
{
    struct Way {
        const char* what;
        float dx, dy;
    };
    for (const Way way : {Way{"north", 0, -60}, Way{"south", 0, 60}, Way{"west", -60, 0}, Way{"east", 60, 0}}) {
        SCOPED_TRACE(way.what);
        Restart(0);
        Enter("Bob", CITY, 300, 300);
        World_Player& alice = Enter("Alice", CITY, 300, 300);
        const float x = alice.X(), y = alice.Y();
        Move(alice, x, y, x + 9.5f + way.dx, y + 18.5f + way.dy);
        Pass(500);
        EXPECT_NEAR(alice.X(), x + way.dx, 1);
        EXPECT_NEAR(alice.Y(), y + way.dy, 1);
    }
}

// A player's body is in the collision world of the map it is on: one who left is in nobody's way,
// one who went through a door is in the way on the map it went to.
TEST_F(Shared_World_Test, APlayersBodyIsInTheWayWhereItIsOnly)
{
    World_Player& alice = Enter("Alice", CITY, 300, 300);
    world->Leave(alice); // its record kept, as while the gate saves it
    World_Player& bob = Enter("Bob", CITY, 300, 300);
    EXPECT_FLOAT_EQ(bob.X(), 300);
    EXPECT_FLOAT_EQ(bob.Y(), 300);
    players->Remove(alice.player_id);

    World_Player& carol = Enter("Carol", CITY, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y);
    Move(carol, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y, 815, 110);
    ASSERT_TRUE(Pass_Until(carol, MSGID_YOUR_ENTERING_A_MAP, 1000));
    ASSERT_EQ(carol.Map_Id(), HOUSE);
    World_Player& dave = Enter("Dave", HOUSE, carol.X(), carol.Y());
    EXPECT_TRUE(dave.X() != carol.X() || dave.Y() != carol.Y()) << "put down on Carol";
}

TEST_F(Shared_World_Test, AShotThroughAWallHitsNobody)
{
    World_Player& alice = Enter("Alice", CITY, 440, 100);
    World_Player& bob = Enter("Bob", CITY, 560, 100); // column 15 between them
    Drain();
    for (uint8_t kind : {0, 2}) {
        SCOPED_TRACE(int(kind));
        Fire(alice, kind, 445, 110, 569.5f, 118.5f);
        EXPECT_TRUE(Next_Of<To_Client::Weapon_Fired>(bob).has_value()); // seen, but stopped by the wall
        Pass(600);
        EXPECT_TRUE(Nothing_Of(bob, MSGID_HIT));
        EXPECT_TRUE(Nothing_Of(alice, MSGID_HIT));
    }
}

TEST_F(Shared_World_Test, AMissIsAnsweredWhenTheTargetEvades)
{
    Restart(100);
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 100);
    Drain();
    Fire(alice, 0, 105, 110, 309.5f, 118.5f);
    Pass(600);
    for (World_Player* p : {&alice, &bob}) {
        auto missed = Next_Of<To_Client::Missed>(*p);
        ASSERT_TRUE(missed.has_value()) << p->name;
        EXPECT_EQ(missed->player_id, bob.player_id);
    }
    EXPECT_TRUE(Nothing_Of(bob, MSGID_HIT));
}

TEST_F(Shared_World_Test, FiringFasterThanTheWeaponsIntervalIsNotRelayed)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 300);
    Drain();
    struct Case {
        uint8_t kind;
        uint32_t interval_ms;
    };
    for (const Case c : {Case{0, 900}, Case{1, 300}, Case{2, 1000}}) {
        SCOPED_TRACE(int(c.kind));
        // Up, away from Bob.
        Fire(alice, c.kind, 105, 110, 105, 0);
        Pass(c.interval_ms / 3);
        Fire(alice, c.kind, 105, 110, 105, 0);
        EXPECT_TRUE(Next_Of<To_Client::Weapon_Fired>(bob).has_value());
        EXPECT_TRUE(Nothing_Of(bob, MSGID_WEAPON_FIRED));
        Pass(c.interval_ms);
        Fire(alice, c.kind, 105, 110, 105, 0);
        EXPECT_TRUE(Next_Of<To_Client::Weapon_Fired>(bob).has_value());
    }
}

// Reports stamped alternately a second ago and now: each claims a second of walking that real
// time never gave. One client's stamps never go backwards, so however they are spread, the walk
// stays within what the time since entering allows.
TEST_F(Shared_World_Test, AlternatingStampsDoNotWalkFasterThanRealTime)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 100, 300);
    Drain();
    const uint32_t entered = clock.Now();
    auto move = [&](float x, uint32_t age_ms) {
        To_Server::Player_Moving order{x, 100, 1200, 118};
        world->Move(alice, clock.Now(), clock.Now() - age_ms, order);
    };
    float claimed = 100, farthest = 100;
    for (int i = 0; i < 8; ++i) {
        move(claimed, 1000);
        claimed += 190; // a second's walk, less a little
        move(claimed, 0);
        for (int relayed = 0; relayed < 2; ++relayed) {
            auto moved = Next_Of<To_Client::Player_Moving>(bob);
            ASSERT_TRUE(moved.has_value());
            farthest = std::max(farthest, moved->x);
        }
        Pass(40);
    }
    // 200 px/s since Alice entered, a few pixels of room and the spare for pushes.
    EXPECT_LT(farthest, 100 + 0.2f * float(clock.Now() - entered) + 40);
}

// Reports 55 a second for 5 s, each a little past the walk its time allows: the room every report
// brings must not add up. The player gains at most the walk of those 5 s and the reach's slack,
// and the reports past it are logged; an honest walker reporting as often is taken every time.
TEST_F(Shared_World_Test, ReportingOftenGainsNoMoreThanTheWalkAndOneSlack)
{
    Temp_Folder wide;
    Maps::Write_Wide(wide.path.string());
    struct Case {
        const char* what;
        float past_px; // each report's step beyond the walk since the one before
    };
    for (const Case c : {Case{"an honest walker", 0}, Case{"4 px past at every report", 4}}) {
        SCOPED_TRACE(c.what);
        Restart(0, wide.path.string());
        const float start_x = 200, y = 300.5f; // the centre walks along y = 319, the order's target
        World_Player& alice = Enter("Alice", CITY, start_x, y);
        Drain();
        ::testing::internal::CaptureStdout();
        const uint32_t began = clock.Now();
        uint32_t last = began;
        float claimed = start_x;
        for (int report = 1; report <= 5 * 55; ++report) {
            const uint32_t at = began + uint32_t(report * 1000 / 55);
            clock.Advance(at - clock.Now());
            world->Step(clock.Now());
            claimed += WALK_SPEED * float(at - last) / 1000 + c.past_px;
            last = at;
            Move(alice, claimed, y, 3000, y + 18.5f);
        }
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_LE(alice.X() - start_x, WALK_SPEED * float(clock.Now() - began) / 1000 + REACH_SLACK);
        if (c.past_px > 0) {
            EXPECT_THAT(log, HasSubstr("'Alice' (player " + std::to_string(alice.player_id) + ") reported"));
            EXPECT_THAT(log, HasSubstr("out of its reach"));
        } else {
            EXPECT_FLOAT_EQ(alice.X(), claimed);
            EXPECT_THAT(log, ::testing::Not(HasSubstr("reported")));
        }
    }
}

// The same trick on the weapons: a rocket stamped a second ago and one stamped now are not two
// rockets a second apart.
TEST_F(Shared_World_Test, AShotStampedEarlierThanTheClientsLastMessageCountsAsThen)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 300);
    Pass(500);
    Drain();
    Move(alice, 100, 100, 109, 118); // stands where it is, stamped now
    world->Fire(alice, clock.Now(), clock.Now() - 1000, To_Server::Weapon_Fired{2, 105, 110, 105, 0}); // as of the move
    world->Fire(alice, clock.Now(), clock.Now(), To_Server::Weapon_Fired{2, 105, 110, 105, 0});
    EXPECT_TRUE(Next_Of<To_Client::Weapon_Fired>(bob).has_value());
    EXPECT_TRUE(Nothing_Of(bob, MSGID_WEAPON_FIRED));
}

TEST_F(Shared_World_Test, AShotFromElsewhereThanTheShooterIsNotRelayed)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 300);
    Drain();
    Fire(alice, 2, 295, 310, 309.5f, 318.5f); // point blank at Bob, from far away
    Pass(600);
    EXPECT_TRUE(Nothing_Of(bob, MSGID_WEAPON_FIRED));
    EXPECT_TRUE(Nothing_Of(bob, MSGID_HIT));
}

TEST_F(Shared_World_Test, AShotAimedAtItsOwnSpawnPointIsNotRelayed)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 300);
    Drain();
    ::testing::internal::CaptureStdout();
    Fire(alice, 0, 105, 110, 105, 110); // no direction: every client told of it would end
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Nothing_Of(bob, MSGID_WEAPON_FIRED));
    EXPECT_THAT(log, HasSubstr("'Alice' (player " + std::to_string(alice.player_id) +
                               ") fired at its own spawn point (105, 110) or at no number; not relayed"));
}

// A shot is taken only when aimed where a client on its map can aim: on the map, or on a map
// smaller than the view at the view's empty rest. Aims beyond (as far off as 1e20, whose
// direction has no length) are refused and logged.
TEST_F(Shared_World_Test, AShotAimedOffTheMapIsNotRelayed)
{
    struct Case {
        const char* what;
        uint8_t map_id;
        float aim_x, aim_y;
        bool relayed;
    };
    // The city is 960 x 640 pixels; the house 384 x 320, and its views (the camera's corner at 0 on
    // both axes, the house being smaller than the view) show 0 .. 800 x 0 .. 500.
    const Case cases[] = {
        {"on the city", CITY, 900, 600, true},
        {"beyond the city's right edge", CITY, 1000, 100, false},
        {"above the city", CITY, 100, -50, false},
        {"as far off as 1e20", CITY, 1e20f, 1e20f, false},
        {"in the house's view beside it", HOUSE, 700, 400, true},
        {"above the house, where no view of it reaches", HOUSE, 700, -100, false},
        {"beyond the house's view", HOUSE, 900, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart(0);
        World_Player& alice = Enter("Alice", c.map_id, 100, 100);
        World_Player& bob = Enter("Bob", c.map_id, 100, 200);
        Drain();
        ::testing::internal::CaptureStdout();
        Fire(alice, 0, 105, 110, c.aim_x, c.aim_y);
        const std::string log = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(!Nothing_Of(bob, MSGID_WEAPON_FIRED), c.relayed);
        EXPECT_EQ(world->Shots_In_Flight(), c.relayed ? 1u : 0u);
        if (!c.relayed) {
            const std::string who = "'Alice' (player " + std::to_string(alice.player_id) + ")";
            EXPECT_THAT(log, HasSubstr(who + " aimed weapon kind 0 at"));
            EXPECT_THAT(log, HasSubstr(", outside map " + std::to_string(c.map_id) + "; not relayed"));
        }
    }
}

// A thousand shots of all three weapons at (1e20, 1e20), each when its weapon is ready: none stays
// in the air to hit whoever walks there.
TEST_F(Shared_World_Test, AThousandShotsFarOffTheMapLeaveNothingInFlight)
{
    World_Player& alice = Enter("Alice", CITY, 100, 100);
    World_Player& bob = Enter("Bob", CITY, 300, 300);
    Drain();
    ::testing::internal::CaptureStdout();
    for (int shot = 0; shot < 1000; ++shot) {
        Fire(alice, uint8_t(shot % 3), 105, 110, 1e20f, 1e20f);
        if (shot % 3 == 2)
            Pass(1000); // every weapon ready again
    }
    Pass(2000);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(world->Shots_In_Flight(), 0u);
    EXPECT_TRUE(Nothing_Of(bob, MSGID_WEAPON_FIRED));
}

class World_Chat : public World_Test {
protected:
    // Alice and Bob in the city; Carol went from the city into the house, so she knows them;
    // Dave is in the house and has never met Alice or Bob.
    void SetUp() override
    {
        World_Test::SetUp();
        alice = &Enter("Alice", CITY, 100, 100);
        bob = &Enter("Bob", CITY, 300, 100);
        dave = &Enter("Dave", HOUSE, 300, 200);
        carol = &Enter("Carol", CITY, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y);
        Move(*carol, Maps::DOOR_ARRIVAL_X, Maps::DOOR_ARRIVAL_Y, 815, 110);
        Pass(1000);
        ASSERT_TRUE(Next_Of<To_Client::Your_Entering_A_Map>(*carol).has_value());
        Drain();
    }

    // The chat line the player was sent next, or nothing.
    std::optional<To_Client::Chat_Text> Heard(const World_Player* p) { return Next_Of<To_Client::Chat_Text>(*p); }

    World_Player *alice = nullptr, *bob = nullptr, *carol = nullptr, *dave = nullptr;
};

TEST_F(World_Chat, ALineIsSaidToTheSpeakersMapSpeakerIncluded)
{
    const std::string line = "hello %s %n '; DROP TABLE accounts; --";
    world->Say(*alice, line);
    for (World_Player* p : {alice, bob}) {
        auto heard = Heard(p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 0);
        EXPECT_EQ(heard->speaker_id, alice->player_id);
        EXPECT_EQ(heard->text, line);
    }
    EXPECT_FALSE(Heard(carol).has_value());
    EXPECT_FALSE(Heard(dave).has_value());

    // A line longer than a client reads whole comes cut to what it reads.
    world->Say(*alice, std::string(300, 'x'));
    auto heard = Heard(bob);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->text, std::string(255, 'x'));
}

TEST_F(World_Chat, AWhisperReachesTheNamedPlayerAndEchoesToTheSpeaker)
{
    world->Say(*alice, "/w carol meet me at the inn");
    for (World_Player* p : {carol, alice}) {
        auto heard = Heard(p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 3);
        EXPECT_EQ(heard->speaker_id, alice->player_id);
        EXPECT_EQ(heard->text, "meet me at the inn");
    }
    EXPECT_FALSE(Heard(bob).has_value());
    EXPECT_FALSE(Heard(dave).has_value());

    // Dave's client has never heard of Alice: the whisper comes as a notice naming her.
    world->Say(*alice, "/w Dave hi");
    auto notice = Heard(dave);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->chat_type, 2);
    EXPECT_EQ(notice->text, "Alice: hi");

    // A whisper to nobody is answered with a notice to the speaker alone.
    Drain();
    world->Say(*alice, "/w Nobody hello?");
    auto nobody = Heard(alice);
    ASSERT_TRUE(nobody.has_value());
    EXPECT_EQ(nobody->chat_type, 2);
    EXPECT_EQ(nobody->text, "Nobody called Nobody is in the world.");
    EXPECT_FALSE(Heard(bob).has_value());
}

TEST_F(World_Chat, AShoutReachesEveryMap)
{
    world->Say(*bob, "/shout the inn is open");
    for (World_Player* p : {alice, bob, carol}) {
        auto heard = Heard(p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 4);
        EXPECT_EQ(heard->speaker_id, bob->player_id);
        EXPECT_EQ(heard->text, "the inn is open");
    }
    auto notice = Heard(dave);
    ASSERT_TRUE(notice.has_value());
    EXPECT_EQ(notice->chat_type, 2);
    EXPECT_EQ(notice->text, "Bob: the inn is open");
}

TEST_F(World_Chat, OnlyAnOperatorSendsTheReliabilityTest)
{
    world->Say(*alice, "/reliability");
    auto refused = Heard(alice);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->chat_type, 2);
    EXPECT_TRUE(Nothing_Of(*bob, MSGID_RELIABLITY_TEST));

    // The flag as the operator's op and deop set it (any letter case).
    world->Set_Operator("alice", true);
    world->Say(*alice, "/reliability");
    for (World_Player* p : {alice, bob, carol, dave}) {
        auto test = Next_Of<To_Client::Reliability_Test>(*p);
        ASSERT_TRUE(test.has_value()) << p->name;
        for (size_t i = 0; i < test->values.size(); ++i)
            EXPECT_EQ(test->values[i], i);
    }

    world->Set_Operator("Alice", false);
    world->Say(*alice, "/reliability");
    EXPECT_TRUE(Nothing_Of(*bob, MSGID_RELIABLITY_TEST));
}

TEST_F(World_Chat, EnteringAndLeavingTheWorldAreNoticesToThoseAlreadyThere)
{
    World_Player& erin = Enter("Erin", HOUSE, 100, 100);
    for (World_Player* p : {alice, dave}) {
        auto heard = Heard(p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 1);
        EXPECT_EQ(heard->text, "Erin entered the world.");
    }
    EXPECT_FALSE(Heard(&erin).has_value());
    Drain();

    Leave(erin);
    for (World_Player* p : {alice, bob, carol, dave}) {
        auto heard = Heard(p);
        ASSERT_TRUE(heard.has_value()) << p->name;
        EXPECT_EQ(heard->chat_type, 1);
        EXPECT_EQ(heard->text, "Erin left the world.");
    }

    // Only Alice was there before Bob: the others were never told he came.
    Leave(*bob);
    auto heard = Heard(alice);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->text, "Bob left the world.");
    for (World_Player* p : {carol, dave})
        EXPECT_TRUE(Nothing_Of(*p, MSGID_CHAT_TEXT)) << p->name;
}

TEST_F(World_Chat, WhoAndHelpAreAnsweredToTheAskerAlone)
{
    // The notices (chat types 1 and 2) the player was sent.
    auto notices = [&](World_Player* p) {
        std::vector<std::string> texts;
        while (auto chat = Heard(p)) {
            EXPECT_TRUE(chat->chat_type == 1 || chat->chat_type == 2) << chat->text;
            texts.push_back(chat->text);
        }
        return texts;
    };
    world->Say(*alice, "/who");
    EXPECT_EQ(notices(alice), (std::vector<std::string>{
                                  "In world main: 4 players",
                                  "Alice in The test city, 0 kills, 0 deaths",
                                  "Bob in The test city, 0 kills, 0 deaths",
                                  "Dave in The test house, 0 kills, 0 deaths",
                                  "Carol in The test house, 0 kills, 0 deaths",
                              }));
    world->Say(*dave, "/help");
    const std::vector<std::string> help = notices(dave);
    ASSERT_FALSE(help.empty());
    for (const char* command : {"/who", "/w NAME", "/shout", "/help"})
        EXPECT_TRUE(std::any_of(help.begin(), help.end(),
                                [&](const std::string& line) { return line.rfind(command, 0) == 0; }))
            << command;
    for (World_Player* p : {alice, bob, carol, dave})
        EXPECT_TRUE(Nothing_Of(*p, MSGID_CHAT_TEXT)) << p->name;
}

} // namespace
