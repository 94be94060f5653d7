// Who hears of whose moves and shots on a map wider than a view, and what a watcher's client makes
// of a player from what it was sent: where it shows the player must be where the server has it.
#include "tests/server/world_fixture.h"

#include "server/world/sight_area.h"
#include "game/catch_up.h"
#include "game/walk.h"
#include "server/common/character_body.h"
#include "game/collision_world.h"

#include <cmath>
#include <functional>
#include <map>
#include <utility>

namespace {

using Maps = World_Test_Maps;

// A client's picture of one other player, kept from the messages it was sent as the client keeps
// it: a move puts it on the reported point and walks it on for the message's transit time; an
// arrival or a death puts it down standing; leaving the map takes it off the client's map.
class Picture {
public:
    Picture(const Tile_Grid& grid, const World_Player& of)
        : world(&grid), player_id(of.player_id), body(Character_Body(of.Map_Id(), of.X(), of.Y()))
    {
        world.diagnostics = false;
    }

    void Apply(const std::deque<Recording_Link::Bytes>& messages, uint32_t now)
    {
        for (const Recording_Link::Bytes& bytes : messages) {
            Bit_Reader in(bytes.data(), bytes.size());
            Message_Header header;
            ASSERT_TRUE(Read_Header(in, header));
            const uint32_t transit = header.time_stamped && int32_t(now - header.time_stamp) > 0 ? now - header.time_stamp : 0;
            if (header.id == MSGID_PLAYER_MOVING) {
                To_Client::Player_Moving moving;
                ASSERT_TRUE(Read_Message(in, moving));
                if (moving.player_id == player_id) {
                    Order_From(body, moving.x, moving.y, moving.target_x, moving.target_y);
                    Catch_Up_Walk(world, body, transit);
                }
            } else if (header.id == MSGID_PLAYER_ENTERING_YOUR_MAP) {
                To_Client::Player_Entering_Your_Map arriving;
                ASSERT_TRUE(Read_Message(in, arriving));
                if (arriving.player_id == player_id)
                    Stand_At(arriving.x, arriving.y);
            } else if (header.id == MSGID_PLAYER_DIED) {
                To_Client::Player_Died died;
                ASSERT_TRUE(Read_Message(in, died));
                if (died.player_id == player_id)
                    Stand_At(died.x, died.y);
            } else if (header.id == MSGID_PLAYER_LEAVING_YOUR_MAP) {
                To_Client::Player_Leaving_Your_Map leaving;
                ASSERT_TRUE(Read_Message(in, leaving));
                if (leaving.player_id == player_id)
                    on_watchers_map = false;
            } else if (header.id == MSGID_YOUR_ENTERING_A_MAP) {
                To_Client::Your_Entering_A_Map entering;
                ASSERT_TRUE(Read_Message(in, entering));
                on_watchers_map = false;
                for (const To_Client::Map_Player& listed : entering.players) {
                    if (listed.player_id != player_id)
                        continue;
                    Stand_At(listed.x, listed.y);
                    if (listed.walking) {
                        Order_From(body, listed.x, listed.y, listed.target_x, listed.target_y);
                        Catch_Up_Walk(world, body, transit);
                    }
                }
            }
        }
    }

    void Stand_At(float x, float y)
    {
        body.x = x;
        body.y = y;
        Stop_Walking(body);
        on_watchers_map = true;
    }

    Collision_World world;
    const uint8_t player_id;
    Body body;
    bool on_watchers_map = true;
};

class World_Sight_Test : public World_Test {
protected:
    void SetUp() override
    {
        Maps::Write_Wide(wide.path.string());
        Restart(0, wide.path.string());
    }

    void Walk_To(World_Player& player, float target_x, float target_y)
    {
        Move(player, player.X(), player.Y(), target_x, target_y);
    }

    // The watcher's view as its client places it, when it is on that map.
    Sight_Box View_Of(const World_Player& watcher)
    {
        const World_Map& map = *world->Maps().Find(watcher.Map_Id());
        return View_Around(watcher.X(), watcher.Y(), int(map.Pixel_Width()), int(map.Pixel_Height()), 0);
    }

    // Time goes on by ms as in Pass, the watcher's client walking its picture of the walker and
    // taking what it is sent. Whenever the walker or the picture is in the watcher's view, the
    // picture is where the server has the walker.
    void Watch(World_Player& watcher, World_Player& walker, Picture& picture, uint32_t ms)
    {
        for (uint32_t passed = 0; passed < ms; passed += STEP_MS) {
            clock.Advance(STEP_MS);
            world->Step(clock.Now());
            outbox->Deliver_Due();
            Walk(picture.world, picture.body, int(STEP_MS));
            picture.Apply(link->Take_All(watcher.peer), clock.Now());
            if (watcher.Map_Id() != walker.Map_Id())
                continue;
            const Sight_Box view = View_Of(watcher);
            const bool walker_shows = Touches(view, walker.X(), walker.Y(), CHARACTER_WIDTH, CHARACTER_HEIGHT);
            const bool picture_shows = picture.on_watchers_map &&
                                       Touches(view, picture.body.x, picture.body.y, CHARACTER_WIDTH, CHARACTER_HEIGHT);
            if (walker_shows || picture_shows) {
                ASSERT_TRUE(picture.on_watchers_map) << "at " << passed << " ms";
                ASSERT_NEAR(picture.body.x, walker.X(), 1.5) << "at " << passed << " ms";
                ASSERT_NEAR(picture.body.y, walker.Y(), 1.5) << "at " << passed << " ms";
            }
        }
    }

    const Tile_Grid& Grid(uint8_t map_id) { return world->Maps().Find(map_id)->grid; }

    Temp_Folder wide;
};

// Alice's view spans x 609 .. 1409 and y 768 .. 1268.
TEST_F(World_Sight_Test, MovesAndShotsReachThoseWhoMaySeeThemAndNobodyElse)
{
    World_Player& alice = Enter("Alice", CITY, 1000, 1000);
    World_Player& bob = Enter("Bob", CITY, 1200, 1100);    // Alice in his view
    World_Player& carol = Enter("Carol", CITY, 1480, 1000); // Alice just left of her view
    World_Player& dave = Enter("Dave", CITY, 1700, 1000);   // too far right to see her
    World_Player& fred = Enter("Fred", CITY, 3000, 300);    // far from everything
    World_Player& erin = Enter("Erin", HOUSE, 150, 150);
    Drain();

    Walk_To(alice, 1000, 900);
    for (World_Player* p : {&bob, &carol}) {
        Message_Header header;
        auto moved = Next_Of<To_Client::Player_Moving>(*p, &header);
        ASSERT_TRUE(moved.has_value()) << p->name;
        EXPECT_EQ(moved->player_id, alice.player_id);
        EXPECT_TRUE(header.time_stamped);
        EXPECT_EQ(header.time_stamp, clock.Now());
        EXPECT_EQ(moved->target_y, 900);
    }
    for (World_Player* p : {&dave, &fred, &erin})
        EXPECT_TRUE(Nothing_Of(*p, MSGID_PLAYER_MOVING)) << p->name;

    struct Shot {
        const char* what;
        uint8_t kind;
        float aim_x, aim_y;
        std::vector<World_Player*> told, not_told;
    };
    const Shot shots[] = {
        {"a bullet to the left", 0, 0, 1010, {&bob, &carol}, {&dave, &fred}},
        // Into Dave's view; a thousand pixels end it long before Fred's.
        {"a bullet at Dave", 0, 1709, 1018, {&bob, &carol, &dave}, {&fred}},
        {"a burst at Dave", 1, 1709, 1018, {&bob, &carol, &dave}, {&fred}},
    };
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.what);
        Fire(alice, shot.kind, alice.X() + SPAWN_OFFSET_X, alice.Y() + SPAWN_OFFSET_Y, shot.aim_x, shot.aim_y);
        for (World_Player* p : shot.told) {
            Message_Header header;
            auto fired = Next_Of<To_Client::Weapon_Fired>(*p, &header);
            ASSERT_TRUE(fired.has_value()) << p->name;
            EXPECT_EQ(fired->shooter_id, alice.player_id);
            EXPECT_TRUE(header.time_stamped);
        }
        for (World_Player* p : shot.not_told)
            EXPECT_TRUE(Nothing_Of(*p, MSGID_WEAPON_FIRED)) << p->name;
        EXPECT_TRUE(Nothing_Of(erin, MSGID_WEAPON_FIRED));
        Pass(1000);
        Drain();
    }
}

// What no view needs: hits, misses, deaths and chat reach everyone they reached before, near or far.
TEST_F(World_Sight_Test, HitsDeathsAndChatStillReachTheWholeMap)
{
    World_Player& alice = Enter("Alice", CITY, 1000, 1000);
    World_Player& bob = Enter("Bob", CITY, 1200, 1000, 5); // one bullet from death
    World_Player& fred = Enter("Fred", CITY, 3000, 300);
    World_Player& erin = Enter("Erin", HOUSE, 150, 150);
    Pass(GUARD_MS + 100);
    Drain();

    Fire(alice, 0, alice.X() + SPAWN_OFFSET_X, alice.Y() + SPAWN_OFFSET_Y, bob.X() + 9.5f, bob.Y() + 18.5f);
    EXPECT_TRUE(Nothing_Of(fred, MSGID_WEAPON_FIRED));
    ASSERT_TRUE(Pass_Until(fred, MSGID_PLAYER_DIED, 1000));
    for (World_Player* p : {&alice, &bob, &fred}) {
        auto hit = Next_Of<To_Client::Hit>(*p);
        ASSERT_TRUE(hit.has_value()) << p->name;
        EXPECT_EQ(hit->player_id, bob.player_id);
        auto died = Next_Of<To_Client::Player_Died>(*p);
        ASSERT_TRUE(died.has_value()) << p->name;
        EXPECT_EQ(died->player_id, bob.player_id);
    }
    auto told = Next_Of<To_Client::Chat_Text>(fred);
    ASSERT_TRUE(told.has_value());
    EXPECT_EQ(told->text, "Alice killed Bob with a gun");

    world->Say(alice, "far and near");
    auto heard = Next_Of<To_Client::Chat_Text>(fred);
    ASSERT_TRUE(heard.has_value());
    EXPECT_EQ(heard->speaker_id, alice.player_id);
    EXPECT_EQ(heard->text, "far and near");
    for (uint8_t id : {MSGID_HIT, MSGID_PLAYER_DIED, MSGID_CHAT_TEXT})
        EXPECT_TRUE(Nothing_Of(erin, id)) << int(id);
}

TEST_F(World_Sight_Test, AWatchersPictureOfAWalkerIsWhereTheServerHasItWheneverItShows)
{
    struct Case {
        const char* what;
        float alice_x, alice_y, bob_x, bob_y;
        uint8_t alice_map, bob_map;
        // Plays the case; watch(ms) lets time go on, Alice's client watching Bob.
        std::function<void(World_Player& alice, World_Player& bob, const std::function<void(uint32_t)>& watch)> play;
    };
    const Case cases[] = {
        {"the walker walks into view after turning out of sight", 1000, 1000, 2200, 1000, CITY, CITY,
         [&](World_Player&, World_Player& bob, auto watch) {
             Walk_To(bob, 2300, 600);
             watch(1000);
             Walk_To(bob, 1100, 1018);
             watch(8000);
         }},
        {"the watcher walks up to one standing out of sight", 1000, 1000, 2200, 1000, CITY, CITY,
         [&](World_Player& alice, World_Player&, auto watch) {
             Walk_To(alice, 2000, 1018);
             watch(7000);
         }},
        {"the watcher walks to where it last saw one who walked on", 1000, 1000, 1300, 1000, CITY, CITY,
         [&](World_Player& alice, World_Player& bob, auto watch) {
             Walk_To(bob, 2000, 1018); // out of sight on the way
             watch(5000);
             Walk_To(bob, 2000, 300);
             Walk_To(alice, 1900, 1018); // where Alice's client last had him going
             watch(6000);
             Walk_To(alice, 1900, 400);
             watch(4000);
         }},
        {"the walker stands again in view", 1450, 960, 2500, 1000, CITY, CITY,
         [&](World_Player&, World_Player& bob, auto watch) {
             World_Player& carol = Enter("Carol", CITY, 2300, 1000);
             watch(GUARD_MS + 100);
             bob.health = 40;
             Fire(carol, 2, carol.X() + SPAWN_OFFSET_X, carol.Y() + SPAWN_OFFSET_Y, bob.X() + 9.5f, bob.Y() + 18.5f);
             watch(1000);
             ASSERT_LT(bob.X(), 1700.0f); // on the spawn
             Walk_To(bob, 1700, 700);
             watch(3000);
         }},
        {"the watcher stands again near a walker", 2500, 1000, 1700, 960, CITY, CITY,
         [&](World_Player& alice, World_Player& bob, auto watch) {
             World_Player& carol = Enter("Carol", CITY, 2300, 1000);
             Walk_To(bob, 1300, 1300);
             watch(GUARD_MS + 100);
             Walk_To(bob, 1900, 1150); // clear of the spawn
             alice.health = 40;
             Fire(carol, 2, carol.X() + SPAWN_OFFSET_X, carol.Y() + SPAWN_OFFSET_Y, alice.X() + 9.5f, alice.Y() + 18.5f);
             watch(1000);
             ASSERT_LT(alice.X(), 1700.0f); // on the spawn
             watch(4000);
         }},
        {"the walker comes out of the door into view", 900, 300, Maps::HOUSE_ARRIVAL_X, Maps::HOUSE_ARRIVAL_Y,
         CITY, HOUSE,
         [&](World_Player&, World_Player& bob, auto watch) {
             Walk_To(bob, 175, 310);
             watch(1000);
             ASSERT_EQ(bob.Map_Id(), CITY);
             Walk_To(bob, 1100, 500);
             watch(3000);
         }},
        {"the watcher comes out of the door while one walks far off", Maps::HOUSE_ARRIVAL_X, Maps::HOUSE_ARRIVAL_Y,
         2500, 1500, HOUSE, CITY,
         [&](World_Player& alice, World_Player& bob, auto watch) {
             Walk_To(bob, 2500, 700);
             Walk_To(alice, 175, 310);
             watch(1000);
             ASSERT_EQ(alice.Map_Id(), CITY);
             Walk_To(bob, 1300, 700);
             Walk_To(alice, 1500, 500);
             watch(8000);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        World_Player& alice = Enter("Alice", c.alice_map, c.alice_x, c.alice_y);
        World_Player& bob = Enter("Bob", c.bob_map, c.bob_x, c.bob_y);
        if (alice.Map_Id() != bob.Map_Id()) { // as if they had met before
            alice.knows.set(bob.player_id);
            bob.knows.set(alice.player_id);
        }
        Drain();
        Picture picture(Grid(CITY), bob); // no walls on either map
        picture.on_watchers_map = alice.Map_Id() == bob.Map_Id();
        c.play(alice, bob, [&](uint32_t ms) { Watch(alice, bob, picture, ms); });
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_FALSE(bob.Walking());
        if (world->In_Sight(alice, bob)) {
            EXPECT_NEAR(picture.body.x, bob.X(), 1.5);
            EXPECT_NEAR(picture.body.y, bob.Y(), 1.5);
        }
    }
}

// A far player's picture that the watcher's grown view comes near after the player walked on
// from there is put where the player now stands; its walk is not followed while it is out of sight.
TEST_F(World_Sight_Test, AStalePictureIsPutWhereThePlayerStandsAndItsWalkIsNotFollowed)
{
    World_Player& alice = Enter("Alice", CITY, 1000, 1000);
    World_Player& bob = Enter("Bob", CITY, 1000, 600); // 35 px above Alice's view grown by the margin
    Drain();
    ASSERT_FALSE(world->In_Sight(alice, bob));
    // Both walk north as fast: Alice's grown view reaches where her client has Bob after 175 ms,
    // while Bob keeps 35 px ahead of it.
    Walk_To(alice, 1000, 100);
    Walk_To(bob, 1000, 100);
    std::optional<To_Client::Player_Entering_Your_Map> told;
    for (uint32_t passed = 0; passed < 2000; passed += STEP_MS) {
        Pass(STEP_MS);
        ASSERT_TRUE(Nothing_Of(alice, MSGID_PLAYER_MOVING)) << "at " << passed << " ms";
        auto stand = Next_Of<To_Client::Player_Entering_Your_Map>(alice);
        if (!told && stand && stand->player_id == bob.player_id) {
            told = stand;
            ASSERT_LE(passed, 175 + SIGHT_LOOK_MS + World_Outbox::LATER_MS + 2 * STEP_MS);
            EXPECT_NEAR(told->y, bob.Y(), WALK_SPEED * float(World_Outbox::LATER_MS + STEP_MS) / 1000);
        }
        link->Drain();
    }
    EXPECT_TRUE(told.has_value()) << "the picture was left where Bob stood";
    EXPECT_FALSE(world->In_Sight(alice, bob));
}

// The map overlay draws every player of the map from the client's picture: a far one's is put
// right about once a second while it walks, and left alone while it stands; nobody in sight is
// ever told to stand.
TEST_F(World_Sight_Test, FarPlayersArePutWhereTheyNowStandAboutOnceASecond)
{
    World_Player& alice = Enter("Alice", CITY, 1000, 1000); // far from everyone
    World_Player& bob = Enter("Bob", CITY, 3000, 300);      // walks far off
    World_Player& carol = Enter("Carol", CITY, 300, 300);   // stands far off
    World_Player& dave = Enter("Dave", CITY, 2900, 300);    // walks beside Bob, who is in his sight
    Drain();
    Picture picture(Grid(CITY), bob);
    std::map<std::pair<Peer_Id, uint8_t>, int> told_to_stand; // (watcher, player) -> count
    const auto count = [&](const World_Player& watcher, const std::deque<Recording_Link::Bytes>& messages) {
        for (const Recording_Link::Bytes& bytes : messages) {
            Bit_Reader in(bytes.data(), bytes.size());
            Message_Header header;
            To_Client::Player_Entering_Your_Map arriving;
            if (Read_Header(in, header) && header.id == MSGID_PLAYER_ENTERING_YOUR_MAP && Read_Message(in, arriving))
                ++told_to_stand[{watcher.peer, arriving.player_id}];
        }
    };
    const auto pass = [&](uint32_t ms, const std::function<void(uint32_t passed)>& check) {
        for (uint32_t passed = 0; passed < ms; passed += STEP_MS) {
            Pass(STEP_MS);
            const auto to_alice = link->Take_All(alice.peer);
            picture.Apply(to_alice, clock.Now());
            count(alice, to_alice);
            count(dave, link->Take_All(dave.peer));
            check(passed);
            if (HasFatalFailure())
                return;
        }
    };
    const auto off_by = [&] { return std::hypot(picture.body.x - bob.X(), picture.body.y - bob.Y()); };

    Walk_To(bob, 3000, 1500);
    Walk_To(dave, 2900, 1500);
    // Told at most a second and the wait for the next datagram ago, plus the slack.
    const float most_off = FAR_PICTURE_SLACK + WALK_SPEED * (FAR_PICTURE_MS + World_Outbox::LATER_MS + STEP_MS) / 1000;
    pass(5000, [&](uint32_t passed) {
        ASSERT_TRUE(bob.Walking()) << "at " << passed << " ms";
        ASSERT_FALSE(world->In_Sight(alice, bob)) << "at " << passed << " ms";
        ASSERT_TRUE(world->In_Sight(dave, bob)) << "at " << passed << " ms";
        ASSERT_LE(off_by(), most_off) << "at " << passed << " ms";
    });
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_GE((told_to_stand[{alice.peer, bob.player_id}]), 4);

    pass(1000 + World_Outbox::LATER_MS + 2 * STEP_MS, [](uint32_t) {}); // Bob stops, then is told once more
    ASSERT_FALSE(bob.Walking());
    EXPECT_LE(off_by(), FAR_PICTURE_SLACK);
    const int told_of_bob = told_to_stand[{alice.peer, bob.player_id}];
    pass(3000, [](uint32_t) {});
    EXPECT_EQ((told_to_stand[{alice.peer, bob.player_id}]), told_of_bob) << "Bob stands";
    EXPECT_EQ((told_to_stand[{alice.peer, carol.player_id}]), 0) << "Carol stands";
    EXPECT_EQ((told_to_stand[{dave.peer, bob.player_id}]), 0) << "Dave sees Bob";
}

} // namespace
