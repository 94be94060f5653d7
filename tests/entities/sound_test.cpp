// The game's sound effects on SDL's dummy audio driver: what starts them, how loud by distance,
// the mute key, and a machine without audio.
#include "core/sound_board.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/weapon.h"
#include "net/client_game_target.h"
#include "net/network.h"
#include "tests/entities/arena.h"
#include "tests/support/test_window.h"

#include <SDL/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace {

// Fires weapons and feeds server events by hand, then asks the sound board which effect is
// playing. Every test starts with the board open on the dummy driver and one player at (600, 400)
// who is both The_Player and Local_Character, so distances are measured from there. The player's
// own shots go through Fire, while other players' shots, hits and deaths go through a
// Client_Game_Target on the fixture's network. An effect keeps playing after its check, so cases
// that follow one another halt the mixer first.
class Sound_Test : public Windowed_Test {
protected:
    void SetUp() override
    {
        Windowed_Test::SetUp();
        // Must come before Open, since SDL picks its driver from the environment when audio
        // starts.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        The_Sound_Board.Open();
        ASSERT_FALSE(The_Sound_Board.Silent()) << "the dummy driver did not open";
        arena = std::make_unique<Arena>(100, 60);
        arena->clock.Advance(2000); // the weapons are ready
        network = std::make_unique<Network>();
        player = std::make_unique<Player>();
        player->player_id = 1;
        player->x = 600;
        player->y = 400;
        // Both globals only borrow the player, which the fixture owns, so TearDown clears them
        // before it destroys him.
        The_Player = player.get();
        Local_Character = player.get();
    }
    void TearDown() override
    {
        The_Sound_Board.Close();
        // The mute choice outlives Close, so without this a muted board would carry over into the
        // next test.
        The_Sound_Board.Set_Muted(false);
        The_Player = nullptr;
        Local_Character = nullptr;
        player.reset();
        network.reset();
        arena.reset();
    }

    Remote_Player& Add_Remote(uint8_t id, float x, float y)
    {
        // emplace keeps an entry that already has this id, so a second call with the same id would
        // not move that player.
        return network->other_players.emplace(id, Remote_Player(id, x, y, "other", 0)).first->second;
    }

    std::unique_ptr<Arena> arena;
    std::unique_ptr<Network> network;
    std::unique_ptr<Player> player;
};

TEST_F(Sound_Test, FiringHitsAndADeathStartTheirEffects)
{
    // Each weapon of the local player, and another player's shot reported by the server.
    for (int kind = 0; kind < 3; ++kind) {
        SCOPED_TRACE(kind);
        player->weapons[size_t(kind)]->Fire(*player, 900, 400);
        // Relies on the enum listing the weapons' effects in the order of the player's weapon
        // slots, beginning with Gun.
        EXPECT_TRUE(The_Sound_Board.Playing(Sound_Effect(int(Sound_Effect::Gun) + kind)));
    }
    // Stops all channels; a sound left from the loop could otherwise pass for the remote player's
    // shot.
    Mix_HaltChannel(-1);
    Add_Remote(7, 700, 400);
    Client_Game_Target target(*network);
    target.Weapon_Fired(7, 2, 705, 410, 300, 300, 0);
    EXPECT_TRUE(The_Sound_Board.Playing(Sound_Effect::Rocket_Launcher));

    struct Case {
        const char* what;
        void (*act)(Client_Game_Target&);
        Sound_Effect effect;
    };
    const Case cases[] = {
        {"a hit on us", [](Client_Game_Target& t) { t.Player_Hit(1, 5); }, Sound_Effect::Hit_You},
        {"a hit on someone else", [](Client_Game_Target& t) { t.Player_Hit(7, 5); }, Sound_Effect::Hit_Other},
        {"our death", [](Client_Game_Target& t) { t.Player_Died(1, 100, 100); }, Sound_Effect::Death},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mix_HaltChannel(-1);
        c.act(target);
        EXPECT_TRUE(The_Sound_Board.Playing(c.effect));
    }
    // Someone else's death is no death sound of ours.
    Mix_HaltChannel(-1);
    target.Player_Died(7, 100, 100);
    EXPECT_FALSE(The_Sound_Board.Playing(Sound_Effect::Death));
}

TEST_F(Sound_Test, FarAwayIsQuieterAndOutOfEarshotSilent)
{
    EXPECT_FLOAT_EQ(Loudness_At(0), 1.0f);
    EXPECT_FLOAT_EQ(Loudness_At(200), 1.0f);
    // Halfway down the slope between the distances checked around it: (1000 - 600) / (1000 - 200)
    // = 0.5.
    EXPECT_FLOAT_EQ(Loudness_At(600), 0.5f);
    EXPECT_FLOAT_EQ(Loudness_At(1000), 0.0f);
    // A shot by someone beyond earshot starts nothing.
    Add_Remote(8, 2600, 400);
    Client_Game_Target target(*network);
    // The shot starts about 2005 px from the player at x 600, twice the distance at which loudness
    // reaches 0.
    target.Weapon_Fired(8, 0, 2605, 410, 2000, 410, 0);
    EXPECT_FALSE(The_Sound_Board.Playing(Sound_Effect::Gun));
}

// The names in the working directory.
std::set<std::string> Folder()
{
    std::set<std::string> names;
    // Looks at names in this one folder, without descending into subfolders or comparing contents.
    for (const auto& entry : std::filesystem::directory_iterator("."))
        names.insert(entry.path().filename().string());
    return names;
}

TEST_F(Sound_Test, MuteSilencesEverythingForTheRunAndWritesNothing)
{
    const std::set<std::string> folder = Folder();
    player->weapons[0]->Fire(*player, 900, 400);
    // Fatal on purpose: if the gun were not heard here, the silence after muting would prove
    // nothing.
    ASSERT_TRUE(The_Sound_Board.Playing(Sound_Effect::Gun));
    The_Sound_Board.Set_Muted(true);
    EXPECT_FALSE(The_Sound_Board.Playing(Sound_Effect::Gun)) << "muting stops what plays";
    // Longer than the gun's 900 ms interval, so the silence that follows comes from the mute and
    // not from a refused shot.
    arena->clock.Advance(2000);
    player->weapons[0]->Fire(*player, 900, 400);
    EXPECT_FALSE(The_Sound_Board.Playing(Sound_Effect::Gun));

    // The device opened again (a second entry into the world) keeps the choice.
    The_Sound_Board.Close();
    The_Sound_Board.Open();
    EXPECT_TRUE(The_Sound_Board.Muted());

    The_Sound_Board.Set_Muted(false);
    arena->clock.Advance(2000);
    player->weapons[0]->Fire(*player, 900, 400);
    EXPECT_TRUE(The_Sound_Board.Playing(Sound_Effect::Gun));
    EXPECT_EQ(Folder(), folder) << "the client's only settings file is config.cfg";
}

TEST_F(Sound_Test, WithoutAnAudioDeviceTheGameIsSilentAndSaysSoOnceOnStandardError)
{
    The_Sound_Board.Close();
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    const std::string before = Read_Log_File();
    std::ostringstream error;
    // Until the old buffer is put back the checks are EXPECTs, which do not leave the test; an
    // early return would leave cerr writing to a destroyed stream.
    std::streambuf* const previous = std::cerr.rdbuf(error.rdbuf());
    // Two failed openings, so that a message repeated on each attempt would be counted twice
    // below.
    for (int attempt = 0; attempt < 2; ++attempt) {
        The_Sound_Board.Open();
        EXPECT_TRUE(The_Sound_Board.Silent());
    }
    std::cerr.rdbuf(previous);
    player->weapons[0]->Fire(*player, 900, 400); // nothing to play on, and no harm
    EXPECT_FALSE(The_Sound_Board.Playing(Sound_Effect::Gun));
    EXPECT_EQ(Read_Log_File(), before) << "sound adds no line to the log";
    const std::string said = error.str();
    size_t lines = 0;
    for (size_t at = said.find("No audio device"); at != std::string::npos; at = said.find("No audio device", at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << said;
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

} // namespace
