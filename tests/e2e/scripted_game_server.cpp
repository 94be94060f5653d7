// scripted_game_server: a stand-in game server for the scripts that drive the real client, which
// always connects to port 50000 of the address in its config.cfg.
//
//   scripted_game_server ADDRESS SCENE
//
// Listens on ADDRESS port 50000 and says "listening on ADDRESS" on standard output; then takes
// the first client through the login (any name and password), a character list of one and into
// the world: the local player stands at (1248, 1040) of the city, with player 2 beside it. SCENE
// says what player 2 does:
//   walker-stamped    walks right at 200 px/s with 100 px left to its target, a walk the
//                     welcome stamps 10 s before it leaves; its target is (1407, 1058); on
//                     SIGUSR1 it leaves the local player's map (what it hid shows again)
//   walker-unstamped  the same walk in a welcome with no stamp
//   shooter           stands at (1348, 1040); on SIGUSR1 it fires 1000 shots, each weapon in
//                     turn, aimed at (1e20, 1e20), then is told standing where it is
// Runs until SIGTERM or SIGINT.
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "tests/support/scripted_server.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr uint16_t GAME_PORT = 50000;
constexpr uint8_t LOCAL_ID = 1, OTHER_ID = 2;
constexpr float LOCAL_X = 1248, LOCAL_Y = 1040;
constexpr int SHOTS = 1000;
constexpr int WEAPON_KINDS = 3;

template <typename Message> Bytes Bytes_Of(const Message& message)
{
    Bit_Stream stream;
    Write_Message(stream, message);
    return stream.Bytes();
}

To_Client::Welcome_To_The_Game Welcome(const To_Client::Welcome_Player& other)
{
    To_Client::Welcome_To_The_Game welcome;
    welcome.player_id = LOCAL_ID;
    welcome.map_id = 0;
    welcome.x = LOCAL_X;
    welcome.y = LOCAL_Y;
    welcome.welcome_text = "Welcome to the scripted world";
    welcome.players = {other};
    return welcome;
}

// 100 px short of its target along the plaza's open row, walking right.
To_Client::Welcome_Player Walker()
{
    To_Client::Welcome_Player walker;
    walker.player_id = OTHER_ID;
    walker.x = 1297.5f;
    walker.y = 1039.5f;
    walker.walking = true;
    walker.vx = 200;
    walker.vy = 0;
    walker.target_x = 1407; // the centre's target: 100 px right of its centre (1307, 1058)
    walker.target_y = 1058;
    walker.name = "Walker";
    return walker;
}

To_Client::Welcome_Player Shooter()
{
    To_Client::Welcome_Player shooter;
    shooter.player_id = OTHER_ID;
    shooter.x = LOCAL_X + 100;
    shooter.y = LOCAL_Y;
    shooter.name = "Shooter";
    return shooter;
}

std::vector<Server_Step> Shots(const To_Client::Welcome_Player& shooter)
{
    std::vector<Server_Step> steps;
    for (int shot = 0; shot < SHOTS; ++shot) {
        To_Client::Weapon_Fired fired;
        fired.shooter_id = shooter.player_id;
        fired.kind = uint8_t(shot % WEAPON_KINDS);
        fired.spawn_x = shooter.x + 10;
        fired.spawn_y = shooter.y + 18;
        fired.aim_x = 1e20f;
        fired.aim_y = 1e20f;
        steps.push_back(Send(Bytes_Of(fired)));
    }
    // Last on the ordered channel: once the client tells of this move, it has taken every shot.
    To_Client::Player_Moving standing;
    standing.player_id = shooter.player_id;
    standing.x = shooter.x;
    standing.y = shooter.y;
    standing.target_x = uint16_t(shooter.x + 9.5f);
    standing.target_y = uint16_t(shooter.y + 18.5f);
    steps.push_back(Send(Bytes_Of(standing)));
    return steps;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string scene = argc == 3 ? argv[2] : "";
    if (scene != "walker-stamped" && scene != "walker-unstamped" && scene != "shooter") {
        std::fprintf(stderr, "usage: scripted_game_server ADDRESS walker-stamped|walker-unstamped|shooter\n");
        return 2;
    }
    // Blocked before the server's thread starts, so that it inherits the mask and only
    // sigwait below takes them.
    sigset_t signals;
    sigemptyset(&signals);
    for (int signal : {SIGTERM, SIGINT, SIGUSR1})
        sigaddset(&signals, signal);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    try {
        Scripted_Server server(argv[1], GAME_PORT);
        To_Client::Character_Selection_Reply characters;
        characters.names = {"Scout"};
        server.Reply_To(MSGID_LOGIN_REQUEST, {Send(Bytes_Of(To_Client::Login_Request_Reply{}))});
        server.Reply_To(MSGID_CHARACTER_SELECTION_REQUEST, {Send(Bytes_Of(characters))});
        const To_Client::Welcome_Player other = scene == "shooter" ? Shooter() : Walker();
        const Bytes welcome = Bytes_Of(Welcome(other));
        server.Reply_To(MSGID_ENTERING_WORLD_REQUEST,
                        {scene == "walker-stamped" ? Send_Stamped_Ago(10000, welcome) : Send(welcome)});
        std::printf("listening on %s\n", argv[1]);
        std::fflush(stdout);

        for (;;) {
            int signal = 0;
            sigwait(&signals, &signal);
            if (signal != SIGUSR1)
                return 0;
            if (scene == "shooter")
                server.Play(Shots(other));
            else
                server.Play({Send(Bytes_Of(To_Client::Player_Leaving_Your_Map{OTHER_ID, 1}))});
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "scripted_game_server: %s\n", e.what());
        return 1;
    }
}
