// zorva-server: the game server an operator runs. See docs/server.md.
#include "game/clock.h"
#include "net/transport_server.h"
#include "server/world/client_link.h"
#include "server/desks/control_socket.h"
#include "server/desks/game_server.h"
#include "server/common/default_data_dir.h"
#include "server/store/game_store.h"
#include "server/desks/map_spawns.h"
#include "server/desks/operator_commands.h"
#include "server/common/server_log.h"
#include "server/world/shared_world.h"
#include "server/server_options.h"
#include "server/desks/status_report.h"
#include "server/store/store_copy.h"
#include "server/systemd_notify.h"
#include "server/world_step.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include <arpa/inet.h>
#include <unistd.h>

// POSIX leaves this declaration to the program. The array ends with a null pointer, which is where
// Environment() stops.
extern char** environ;

namespace {

// Shared between the signal handlers and the main loop. A handler may safely do little more than
// write a volatile sig_atomic_t, so the handlers only leave a mark here and the loop does the
// logging and the shutdown.
volatile std::sig_atomic_t stop_requested = 0;
volatile std::sig_atomic_t hangups = 0;
// Reaching this bound also makes the loop skip its wait, since more packets may be queued.
constexpr int PACKETS_PER_PASS = 256;

void Request_Stop(int)
{
    stop_requested = 1;
}

// Hangups that arrive between two passes of the loop share one log line, because Log_Hangups only
// asks whether the count is zero.
void Note_Hangup(int)
{
    hangups = hangups + 1;
}

// Splits at the first '=' only, so "A=b=c" gives the key "A" and the value "b=c". An entry without
// '=' is skipped, and of two entries with the same key the later one wins.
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
    // The braces zero the flags, so SA_RESTART is off: a blocking system call that a signal
    // interrupts can return early instead of resuming.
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
    // Cleared before logging, so that a hangup arriving while the line is written is reported on
    // the next pass.
    hangups = 0;
    Log_Info("SIGHUP received and ignored: the world goes on (SIGINT or SIGTERM stops it)");
}

// The limits in force, for the start-up line.
std::string Limits_Of(const Server_Options& options)
{
    return "at most " + std::to_string(options.max_players) + " players, " +
           std::to_string(options.sessions_per_address) + " connections and " +
           std::to_string(options.connects_per_second) + " connection attempts a second per address, " +
           std::to_string(options.reserved_slots) + " slots kept for players who logged in, " +
           std::to_string(options.accounts_per_hour) + " accounts an hour per address and " +
           std::to_string(options.all_accounts_per_hour) + " in all, " +
           std::to_string(options.password_checks_per_minute) + " password checks a minute per address, " +
           std::to_string(options.account_checks_per_hour) + " an hour per account from strangers, a login within " +
           std::to_string(options.login_deadline_s) + " s, leases of " + std::to_string(options.lease_seconds) +
           " s; a player's " + std::to_string(options.moves_per_second) + " moves, " +
           std::to_string(options.shots_per_second) + " shots, " + std::to_string(options.chat_lines_per_second) +
           " chat lines and " + std::to_string(options.fan_out_per_second) + " messages to others a second" +
           (options.trusted_address.empty() ? "" : ", " + options.trusted_address + " trusted");
}

// --copy-store-to: the whole store into an empty one; the exit status.
int Copy_Store_To(Game_Store& store, const std::string& target)
{
    // Must be asked before Open, which creates a missing file. Only a file that this run created
    // may be deleted after a failure; one that was there before is left in place.
    const bool new_file = !Is_Postgresql_Uri(target) && !std::filesystem::exists(target);
    std::string error;
    std::unique_ptr<Game_Store> copy = Game_Store::Open(target, error);
    Store_Copy_Counts counts;
    // A null copy skips Copy_Store, and the error then comes from Open; otherwise it comes from
    // the copying.
    if (copy && Copy_Store(store, *copy, counts, error)) {
        Log_Info("copied " + std::to_string(counts.accounts) + " accounts, " + std::to_string(counts.characters) +
                 " characters and " + std::to_string(counts.bans) + " bans into " + Database_For_Log(target));
        return 0;
    }
    Log_Error("cannot copy the store into " + Database_For_Log(target) + ": " + error);
    // The database has to be closed before its files are removed below.
    copy.reset();
    // SQLite in write-ahead mode keeps its log and shared index in files with these suffixes
    // beside the database. Removing a file that does not exist is no error, so it does not matter
    // which of them were made.
    if (new_file)
        for (const char* suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(target + suffix);
    return 1;
}

// Gives the goodbyes a moment to reach the clients before the host goes.
void Wait_For_Goodbyes(Transport_Server& transport)
{
    // At most 100 rounds of 10 ms, so a client that never disconnects delays the exit by about a
    // second.
    for (int i = 0; i < 100 && !transport.Connected_Peers().empty(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

} // namespace

int main(int argc, char** argv)
{
    const Parsed_Options parsed =
        Parse_Server_Options(std::vector<std::string>(argv + 1, argv + argc), Environment(),
                             Default_Data_Dir(Running_Program_Path(), ZORVA_DATA_DIR));
    // Help that was asked for goes to standard output with status 0, a usage error to standard
    // error with status 2. Status 1 is left for failures while starting or copying.
    if (parsed.outcome == Parsed_Options::Outcome::Show_Help) {
        std::cout << Server_Usage(argv[0]);
        return 0;
    }
    if (parsed.outcome == Parsed_Options::Outcome::Error) {
        std::cerr << argv[0] << ": " << parsed.error << "\n" << Server_Usage(argv[0]);
        return 2;
    }
    const Server_Options& options = parsed.options;
    Log_Info(std::string("zorva-server " ZORVA_VERSION " (package " ZORVA_PACKAGE_VERSION "), accepting client version ") +
             options.client_version + ", pid " + std::to_string(getpid()));

    std::string error;
    std::unique_ptr<Game_Store> store = Game_Store::Open(options.database_path, error);
    if (!store) {
        Log_Error(error);
        return 1;
    }
    // The claim also precedes --copy-store-to, so a store that this world cannot claim is not
    // copied either.
    if (!store->Claim_World(options.world, error)) {
        Log_Error(error);
        return 1;
    }
    // Copying ends the program here, before the control socket, the maps or the UDP port are
    // touched.
    if (!options.copy_store_to.empty())
        return Copy_Store_To(*store, options.copy_store_to);
    std::unique_ptr<Control_Socket> control;
    // The assignment inside the condition runs only when a path was given. Without one, control
    // stays null and the main loop passes over it.
    if (!options.control_socket.empty() && !(control = Control_Socket::Open(options.control_socket, error))) {
        Log_Error(error);
        return 1;
    }

    std::unique_ptr<Map_Spawns> spawns = Map_Spawns::Load(options.data_dir, error);
    if (!spawns) {
        Log_Error(error);
        return 1;
    }

    // From here on a stop signal only sets the flag: one that arrives during the rest of the
    // start-up ends the loop before its first pass, and the shutdown below still runs.
    Install_Stop_Handlers();
    Transport_Server transport;
    Transport_Link link(transport);
    // Locals are destroyed in reverse order, so the server goes before the link, the transport,
    // the spawns and the store it was given. Keep it declared after them.
    Game_Server server(options, *store, *spawns, link);
    Status_Board status;
    // Published once before queries are answered, so that the first query already finds a status.
    status.Publish(server.Status());
    transport.Answer_Status_Queries([&status](size_t most) { return status.Json(most); });
    Connection_Limits connection_limits;
    connection_limits.per_address = uint32_t(options.sessions_per_address);
    connection_limits.attempts_per_second = uint32_t(options.connects_per_second);
    in_addr trusted{};
    if (inet_pton(AF_INET, options.trusted_address.c_str(), &trusted) == 1)
        connection_limits.trusted_address = ntohl(trusted.s_addr);
    // Set before Start, so that the first connection already falls under the limits.
    transport.Limit_Connections(connection_limits);
    const std::string bind_address = options.address == "0.0.0.0" ? "" : options.address;
    if (!transport.Start(bind_address, options.port)) {
        Log_Error("cannot listen on " + options.address + " port " + std::to_string(options.port));
        return 1;
    }
    // The port is asked of the transport, not the options: with --port 0 only the transport knows
    // which one was picked.
    Log_Info("world " + Quoted(options.world) + " (" + std::to_string(server.World().Maps().Count()) + " maps, " +
             std::to_string(spawns->Places().size()) + " spawn regions for new characters) on database " +
             Database_For_Log(options.database_path) + " (" + std::to_string(store->Account_Count()) +
             " accounts), listening on " + options.address + " port " + std::to_string(transport.Port()) +
             (control ? ", control socket " + options.control_socket : "") + "; limits: " + Limits_Of(options));
    if (const Schema_Change change = store->Schema_Steps_Taken(); change.from != change.to)
        Log_Info("schema " + std::to_string(change.from) + " -> " + std::to_string(change.to));
    server.Log_Start(); // what the world found of an earlier run
    // Sent only once the port is open, because systemd may start dependent units on this message.
    // A failure is logged and the world runs on.
    if (!Notify_Service_Manager("READY=1"))
        Log_Warning("could not tell the service manager that the world is ready");

    Command_Lines commands(STDIN_FILENO);
    // Commands from both sources pass through here, so each is logged with its origin. The log
    // call comes second because it records the reply.
    auto run = [&server](const std::string& line, const std::string& from, bool whole) {
        const Operator_Reply reply = Run_Operator_Command(line, server);
        Log_Operator_Command(line, reply, from, whole);
        return reply;
    };
    // The step's beat on the steady clock itself, to the microsecond: a beat in the game clock's
    // whole milliseconds would start each step up to a millisecond late.
    using Steady = std::chrono::steady_clock;
    constexpr auto step = std::chrono::milliseconds(WORLD_STEP_MS);
    Steady::time_point next_step = Steady::now();
    uint32_t published_at = GetTime();
    // One pass runs the operator's commands, then a batch of packets, then the step if it is due.
    // Both stop conditions are tested only between passes, so a pass under way is finished first.
    while (!stop_requested && !server.Stop_Due()) {
        Log_Hangups();
        for (const std::string& line : commands.Take())
            if (line.find_first_not_of(' ') != std::string::npos)
                run(line, "standard input", true);
        if (control)
            control->Serve([&](const std::string& line) { return run(line, "the control socket", false); });
        // A bounded batch, so that a flood of packets never starves the password replies and the
        // world's step.
        int handled = 0;
        // The count stays below the bound only when Receive ran dry, which the wait at the end of
        // the pass relies on.
        for (; handled < PACKETS_PER_PASS; ++handled) {
            Packet* packet = transport.Receive();
            if (!packet)
                break;
            server.Handle(*packet);
            // The packet goes back to the transport here, so nothing may keep a pointer into it
            // after Handle returns.
            transport.DeallocatePacket(packet);
        }
        const uint32_t now = GetTime();
        // Unsigned subtraction stays right when the 32-bit millisecond clock wraps: from
        // 4294967000 to 200 it gives 496.
        if (now - published_at >= 1000) {
            published_at = now;
            status.Publish(server.Status());
        }
        const Steady::time_point steady_now = Steady::now();
        // With a step of 50 ms due at 1000, a pass at 1003 sets the next one for 1050, which keeps
        // the beat. A pass at 1070 is more than a step late, so the next is set for 1120 and the
        // missed one is dropped.
        if (steady_now >= next_step) {
            server.Tick();
            // A server that fell behind takes up the beat from now rather than racing to catch up.
            next_step = steady_now - next_step < step ? next_step + step : steady_now + step;
        } else if (handled < PACKETS_PER_PASS) {
            // Not reached after a full batch: the next pass then starts at once, as packets may
            // still be queued.
            transport.Wait_Until(next_step); // until a packet comes or the step is due
        }
    }

    Notify_Service_Manager("STOPPING=1");
    // The order matters: the goodbyes need a transport that still runs, so it is stopped only
    // after the wait.
    server.Shutdown();
    Wait_For_Goodbyes(transport);
    transport.Stop();
    Log_Info("stopped");
    return 0;
}
