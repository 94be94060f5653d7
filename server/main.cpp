// zorva-server: the game server an operator runs. See docs/server.md.
#include "net/clock.h"
#include "net/transport_server.h"
#include "server/client_link.h"
#include "server/game_server.h"
#include "server/default_data_dir.h"
#include "server/game_store.h"
#include "server/map_spawns.h"
#include "server/operator_commands.h"
#include "server/server_log.h"
#include "server/server_options.h"
#include "server/world_step.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <thread>

#include <arpa/inet.h>
#include <unistd.h>

extern char** environ;

namespace {

volatile std::sig_atomic_t stop_requested = 0;
volatile std::sig_atomic_t hangups = 0;
constexpr int PACKETS_PER_PASS = 256;

void Request_Stop(int)
{
    stop_requested = 1;
}

void Note_Hangup(int)
{
    hangups = hangups + 1;
}

std::map<std::string, std::string> Environment()
{
    std::map<std::string, std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const auto equals = text.find('=');
        if (equals != std::string::npos)
            environment[text.substr(0, equals)] = text.substr(equals + 1);
    }
    return environment;
}

void Install_Stop_Handlers()
{
    struct sigaction action {};
    action.sa_handler = Request_Stop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    // A closed terminal or a reflexive "reload" must not end the world: SIGHUP is only logged.
    struct sigaction hangup {};
    hangup.sa_handler = Note_Hangup;
    sigemptyset(&hangup.sa_mask);
    sigaction(SIGHUP, &hangup, nullptr);
}

void Log_Hangups()
{
    if (hangups == 0)
        return;
    hangups = 0;
    Log_Info("SIGHUP received and ignored: the world goes on (SIGINT or SIGTERM stops it)");
}

// Gives the goodbyes a moment to reach the clients before the host goes.
void Wait_For_Goodbyes(Transport_Server& transport)
{
    for (int i = 0; i < 100 && !transport.Connected_Peers().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    const Parsed_Options parsed =
        Parse_Server_Options(std::vector<std::string>(argv + 1, argv + argc), Environment(),
                             Default_Data_Dir(Running_Program_Path(), ZORVA_DATA_DIR));
    if (parsed.outcome == Parsed_Options::Outcome::Show_Help) {
        std::cout << Server_Usage(argv[0]);
        return 0;
    }
    if (parsed.outcome == Parsed_Options::Outcome::Error) {
        std::cerr << argv[0] << ": " << parsed.error << "\n" << Server_Usage(argv[0]);
        return 2;
    }
    const Server_Options& options = parsed.options;

    std::string error;
    std::unique_ptr<Map_Spawns> spawns = Map_Spawns::Load(options.data_dir, error);
    if (!spawns) {
        Log_Error(error);
        return 1;
    }
    std::unique_ptr<Game_Store> store = Game_Store::Open(options.database_path, error);
    if (!store) {
        Log_Error(error);
        return 1;
    }
    Log_Info("world " + Quoted(options.world) + " on database " + Database_For_Log(options.database_path) + " (" +
             std::to_string(store->Account_Count()) + " accounts)");

    Install_Stop_Handlers();
    Transport_Server transport;
    const std::string bind_address = options.address == "0.0.0.0" ? "" : options.address;
    if (!transport.Start(bind_address, options.port)) {
        Log_Error("cannot listen on " + options.address + " port " + std::to_string(options.port));
        return 1;
    }
    Connection_Limits connection_limits;
    connection_limits.per_address = uint32_t(options.sessions_per_address);
    connection_limits.attempts_per_second = uint32_t(options.connects_per_second);
    in_addr trusted{};
    if (inet_pton(AF_INET, options.trusted_address.c_str(), &trusted) == 1)
        connection_limits.trusted_address = ntohl(trusted.s_addr);
    transport.Limit_Connections(connection_limits);
    Transport_Link link(transport);
    Game_Server server(options, *store, *spawns, link);
    Log_Info("listening on " + options.address + " port " + std::to_string(transport.Port()) +
             ", accepting client version " + options.client_version);

    Command_Lines commands(STDIN_FILENO);
    uint32_t next_step = GetTime();
    while (!stop_requested) {
        Log_Hangups();
        for (const std::string& line : commands.Take())
            Run_Operator_Command(line, server.World(), server.Players());
        // A bounded batch, so that a flood of packets never starves the password replies and the
        // world's step.
        int handled = 0;
        for (; handled < PACKETS_PER_PASS; ++handled) {
            Packet* packet = transport.Receive();
            if (!packet)
                break;
            server.Handle(*packet);
            transport.DeallocatePacket(packet);
        }
        const uint32_t now = GetTime();
        const int32_t until_step = int32_t(next_step - now);
        if (until_step <= 0) {
            server.Tick();
            // A server that fell behind takes up the beat from now rather than racing to catch up.
            next_step = until_step > -int32_t(WORLD_STEP_MS) ? next_step + WORLD_STEP_MS : now + WORLD_STEP_MS;
        } else if (handled < PACKETS_PER_PASS) {
            transport.Wait(uint32_t(until_step)); // until a packet comes or the step is due
        }
    }

    server.Shutdown();
    Wait_For_Goodbyes(transport);
    transport.Stop();
    Log_Info("stopped");
    return 0;
}
