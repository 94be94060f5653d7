#include "world_under_bots.h"

#include "probe_way_back.h"
#include "process_figures.h"

#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/message_catalogue.h"
#include "net/transport_wire.h"
#include "game/character_rules.h"
#include "server/store/game_store.h"
#include "server/store/password_hash.h"
#include "server/world/sight_area.h"
#include "server/common/world_maps.h"
#include "server/world_step.h"
#include "server/common/character_body.h"
#include "game/walk.h"

#include <enet/enet.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

using Clock = std::chrono::steady_clock;
const char* const PASSWORD = "benchpass";

// 120 to 180 ms: never more than 9 moves in a second, within the 10 a second the server allows a
// player, and at every point of its 20 ms step.
Clock::duration Probe_Interval(std::minstd_rand& random)
{
    return std::chrono::milliseconds(std::uniform_int_distribution<int>(120, 180)(random));
}

double Milliseconds_Since(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

std::vector<uint8_t> Probe_Move(float x, float y, float target_x, float target_y)
{
    Bit_Stream stream;
    std::string error;
    Build_Player_Moving(stream, GetTime(), x, y, target_x, target_y, error);
    return stream.Bytes();
}

std::string Bot_Prefix(int world)
{
    return "w" + std::to_string(world) + "b";
}

std::string Probe_Name(int world, char which)
{
    return "w" + std::to_string(world) + "probe" + which;
}

// The "received N packets, M bytes" lines of a zorva-bot log: how many, and the last one's figures.
struct Received_Lines {
    size_t lines = 0;
    uint64_t packets = 0, bytes = 0;
};
Received_Lines Read_Received(const std::string& log)
{
    Received_Lines read;
    std::ifstream in(log);
    std::string line;
    const std::string marker = "received ";
    while (std::getline(in, line)) {
        const size_t at = line.find(marker);
        if (at == std::string::npos || line.find(" packets, ", at) == std::string::npos)
            continue;
        unsigned long long packets = 0, bytes = 0;
        if (std::sscanf(line.c_str() + at, "received %llu packets, %llu bytes", &packets, &bytes) == 2) {
            ++read.lines;
            read.packets = packets;
            read.bytes = bytes;
        }
    }
    return read;
}

} // namespace

World_Under_Bots::World_Under_Bots(World_Settings settings, const World_Maps& maps)
    : settings(std::move(settings)), maps(maps)
{
    database = this->settings.database.empty() ? this->settings.folder + "/world.db" : this->settings.database;
}

World_Under_Bots::~World_Under_Bots()
{
    // What went wrong, for the benchmark's log: the server's warnings and errors.
    if (server)
        for (const std::string& line : server->Lines())
            if (line.find(" WARN ") != std::string::npos || line.find(" ERROR ") != std::string::npos)
                std::fprintf(stderr, "server %s: %s\n", Address(1).c_str(), line.c_str());
    running = false;
    if (probe_thread.joinable())
        probe_thread.join();
    if (echo_thread.joinable())
        echo_thread.join();
    listeners.clear();
    floor.reset();
    if (sender)
        sender->Stop();
    if (receiver)
        receiver->Stop();
    bot_processes.clear();
    echo_server.reset();
}

std::string World_Under_Bots::Address(int offset) const
{
    return "127.0.0." + std::to_string(100 + 10 * settings.index + offset);
}

// The accounts are there before the server starts, all with one hash: the bots' creation
// requests are answered "taken" at once and only their logins wait for the password workers.
std::string World_Under_Bots::Make_Accounts()
{
    std::string error;
    auto store = Game_Store::Open(database, error);
    const std::optional<std::string> hash = Hash_Password(PASSWORD);
    if (!store || !hash)
        return "cannot prepare the database: " + error;
    const World_Map* city = maps.Find(0);
    std::minstd_rand places(5 + unsigned(settings.index));
    for (int i = 0; i < settings.bots; ++i) {
        const std::string name = Bot_Prefix(settings.index) + std::to_string(i);
        store->Create_Account({name, "Bench", "Bot", "bench@example.org"}, *hash);
        const std::optional<Account_Record> account = store->Find_Account(name);
        for (int attempt = 0; settings.spread && city && account && attempt < 1000; ++attempt) {
            const float x = float(std::uniform_int_distribution<int>(0, int(city->Pixel_Width()) - 32)(places));
            const float y = float(std::uniform_int_distribution<int>(0, int(city->Pixel_Height()) - 48)(places));
            if (city->Feet_Clear(x, y, CHARACTER_WIDTH, CHARACTER_HEIGHT)) {
                store->Create_Character(account->id, name, {0, x, y}, FULL_HEALTH);
                break;
            }
        }
    }
    for (char which : {'A', 'B'})
        store->Create_Account({Probe_Name(settings.index, which), "Bench", "Probe", "bench@example.org"}, *hash);
    return "";
}

std::string World_Under_Bots::Start()
{
    try {
        server = std::make_unique<Server_Process>(
            database, ZORVA_DATA_DIR,
            std::vector<std::string>{"--trusted-address", Address(2), "--world", "w" + std::to_string(settings.index)},
            Address(1));
    } catch (const std::exception& e) {
        return std::string("the server did not start: ") + e.what();
    }
    int first = 0;
    for (int i = 0; i < settings.bot_processes; ++i) {
        const int count = settings.bots / settings.bot_processes + (i < settings.bots % settings.bot_processes ? 1 : 0);
        bot_processes.push_back(std::make_unique<Child_Process>(
            std::vector<std::string>{ZORVA_BOT_PATH, "--host", Address(1), "--bind", Address(2), "--port",
                                     std::to_string(server->Port()), "--count", std::to_string(count), "--prefix",
                                     Bot_Prefix(settings.index), "--first", std::to_string(first), "--password",
                                     PASSWORD, "--data-dir", ZORVA_DATA_DIR, "--connects-per-second", "0"},
            settings.folder + "/bots-" + std::to_string(i) + ".log"));
        first += count;
    }
    return "";
}

// The probes come from an address the server does not trust, so they log in once the bots' logins
// no longer fill its password queue (it refuses untrusted logins while the queue is full).
void World_Under_Bots::Start_Probes()
{
    auto probe_settings = [&](char which) {
        Bot_Settings probe;
        probe.host = Address(1);
        probe.local_address = Address(3);
        probe.port = server->Port();
        probe.user = probe.character = Probe_Name(settings.index, which);
        probe.password = PASSWORD;
        probe.walk_pause_ms = probe.fire_pause_ms = probe.chat_pause_ms = 0;
        return probe;
    };
    sender = std::make_unique<Bot>(probe_settings('A'), maps, 1001);
    receiver = std::make_unique<Bot>(probe_settings('B'), maps, 1002);
    receiver->on_message = [this](uint8_t id, const Message_Header&, Bit_Reader& body) {
        To_Client::Player_Moving moving;
        if (id != MSGID_PLAYER_MOVING || !Read_Message(body, moving) || moving.player_id != sender->Player_Id())
            return;
        if (auto found = moves_sent.find(moving.target_x); found != moves_sent.end()) {
            relays_ms.push_back(Milliseconds_Since(found->second));
            moves_sent.erase(found);
        }
    };
    sender->on_message = [this](uint8_t id, const Message_Header&, Bit_Reader& body) {
        To_Client::Player_Died died;
        if (id == MSGID_YOUR_ENTERING_A_MAP || (id == MSGID_PLAYER_DIED && Read_Message(body, died) && died.player_id == sender->Player_Id()))
            sender_stood_again = true; // the Bot stands where the server stood it once it has read this
    };
    sender->Start();
    receiver->Start();
    probe_thread = std::thread([this] { Probe_Loop(); });
}

// The probes are driven by one thread of their own, which waits no more than a tenth of a
// millisecond between two looks at its connections.
void World_Under_Bots::Probe_Loop()
{
    std::minstd_rand random(11 + unsigned(settings.index));
    while (running) {
        {
            std::lock_guard lock(probe_mutex);
            const uint32_t now = GetTime();
            sender->Update(now);
            receiver->Update(now);
            Keep_Walker(now);
            float receiver_x = 0, receiver_y = 0;
            const World_Map* map = maps.Find(sender->Map_Id());
            const auto at = Clock::now();
            const bool playing = sender->Current_State() == Bot::State::Playing && receiver->Current_State() == Bot::State::Playing;
            if (playing && walker && map && !Walking(*walker) && at >= next_probe && sender->Map_Id() == receiver->Map_Id() &&
                receiver->Position(receiver_x, receiver_y)) {
                const float x = walker->x, y = walker->y;
                std::optional<uint16_t> timed;
                std::optional<Leg> leg = Next_Leg(*map, *walker, receiver_x, receiver_y);
                if (!leg && In_Receivers_View(x, y) && probing && probe_moves < PROBE_MOVES && at < probe_until) {
                    // Standing near B, the moves aim a few pixels from where A stands, so that
                    // the server's track of it stays within reach of what it reports.
                    timed = uint16_t(x + float(sequence++ % 32));
                    if (Aims_Like_A_Leg(*timed))
                        timed = uint16_t(x + float(sequence++ % 32));
                    leg = Leg{float(*timed), y};
                }
                if (leg) {
                    const std::vector<uint8_t> move = Probe_Move(x, y, leg->target_x, leg->target_y);
                    if (timed) {
                        moves_sent[*timed] = Clock::now(); // after the search for the way, as it goes
                        ++probe_moves;
                    } else {
                        ++walk_moves; // not timed

                        Order_From(*walker, x, y, leg->target_x, leg->target_y);
                    }
                    sender->Connection().Send(move.data(), move.size(), PLAYER_MOVING_DELIVERY.priority,
                                              PLAYER_MOVING_DELIVERY.reliability, PLAYER_MOVING_DELIVERY.channel);
                    // A thread that woke late (a loaded machine) takes up the pace from now: catching
                    // up would send a burst over the server's 60 packets a second and get the probe
                    // thrown out.
                    next_probe = std::max(next_probe, at) + Probe_Interval(random);
                } else {
                    next_probe = at + std::chrono::milliseconds(5); // the way is searched again soon, not at every look
                }
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
}

// Probe A's walker stands where the server stood the Bot (its entry, a map it entered, where it
// stood again after it was shot), and walks its own legs in between.
void World_Under_Bots::Keep_Walker(uint32_t now)
{
    float x = 0, y = 0;
    const World_Map* map = maps.Find(sender->Map_Id());
    if (!map || !sender->Position(x, y))
        return;
    if (!walker || sender_stood_again) {
        walker = Character_Body(sender->Map_Id(), x, y);
        sender_stood_again = false;
    } else if (const int ms = int(now - walked_at); ms > 0) {
        walk_world.grid = &map->grid;
        walk_world.diagnostics = false; // a line for every wall it meets
        Walk(walk_world, *walker, ms);
    }
    walked_at = now;
}

// A move is relayed to those who see its walker: one who died stands again on a spawn point far
// from everyone, out of the other probe's sight, and A walks back before its moves are timed.
bool World_Under_Bots::In_Receivers_View(float x, float y) const
{
    float receiver_x = 0, receiver_y = 0;
    const World_Map* map = maps.Find(receiver->Map_Id());
    if (!map || sender->Map_Id() != receiver->Map_Id() || !receiver->Position(receiver_x, receiver_y))
        return false;
    return Inside(View_Around(receiver_x, receiver_y, int(map->Pixel_Width()), int(map->Pixel_Height()), 0), x, y);
}

std::string World_Under_Bots::Wait_Until_In(std::chrono::seconds limit)
{
    const auto deadline = Clock::now() + limit;
    auto left = [&] { return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()); };
    const std::string entered = " entered the world as player ";
    if (server->Wait_For_Lines(entered, size_t(settings.bots), left())) {
        Start_Probes();
        if (server->Wait_For_Lines(entered, size_t(Players()), left()))
            return "";
    }
    for (const std::string& line : server->Lines())
        if (line.find("INFO") == std::string::npos || line.find("login") != std::string::npos)
            std::fprintf(stderr, "server %s: %s\n", Address(1).c_str(), line.c_str());
    return "not every bot got into world " + std::to_string(settings.index);
}

// A raw ENet client of the echo server: one move-sized reliable packet every probe interval while
// the probes move, waiting on its socket for the echo.
void World_Under_Bots::Echo_Loop(uint16_t port)
{
    const std::vector<uint8_t> message = Probe_Move(1100, 1040, 1100, 1040);
    ENetAddress server_address{}, own{};
    enet_address_set_host_ip(&server_address, Address(4).c_str());
    server_address.port = port;
    enet_address_set_host_ip(&own, Address(3).c_str());
    ENetHost* client = enet_host_create(&own, 1, TRANSPORT_CHANNEL_COUNT, 0, 0);
    if (!client)
        return;
    ENetPeer* peer = enet_host_connect(client, &server_address, TRANSPORT_CHANNEL_COUNT, TRANSPORT_VERSION);
    ENetEvent event;
    bool connected = false;
    while (running && !connected)
        connected = enet_host_service(client, &event, 100) > 0 && event.type == ENET_EVENT_TYPE_CONNECT;
    std::minstd_rand random(7);
    auto next = Clock::now();
    bool was_probing = false;
    std::optional<Clock::time_point> sent;
    while (running) {
        bool now_probing;
        Clock::time_point until;
        {
            std::lock_guard lock(probe_mutex);
            now_probing = probing;
            until = probe_until;
        }
        if (now_probing && !was_probing)
            next = Clock::now(); // the schedule starts with the turn
        was_probing = now_probing;
        if (now_probing && !sent && Clock::now() >= next && Clock::now() < until) {
            enet_peer_send(peer, APPLICATION_CHANNEL, enet_packet_create(message.data(), message.size(), ENET_PACKET_FLAG_RELIABLE));
            enet_host_flush(client);
            sent = Clock::now();
            next = std::max(next, *sent) + Probe_Interval(random); // late: from now, as the probe
        }
        if (enet_host_service(client, &event, 1) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
            if (sent && now_probing) {
                std::lock_guard lock(probe_mutex);
                echoes_ms.push_back(Milliseconds_Since(*sent));
            }
            sent.reset();
            enet_packet_destroy(event.packet);
        }
        if (!now_probing)
            sent.reset(); // an echo across a stop measures the stop
    }
    enet_peer_disconnect_now(peer, DISCONNECT_ON_PURPOSE);
    enet_host_destroy(client);
}

std::string World_Under_Bots::Start_Floor()
{
    echo_server = std::make_unique<Child_Process>(std::vector<std::string>{ZORVA_ENET_ECHO_PATH, Address(4)}, "");
    const std::string echo_port = echo_server->First_Line(std::chrono::seconds(10));
    if (echo_port.rfind("port ", 0) != 0)
        return "the ENet echo server did not start on " + Address(4);
    echo_thread = std::thread([this, port = uint16_t(std::atoi(echo_port.c_str() + 5))] { Echo_Loop(port); });
    if (!settings.floor)
        return "";
    floor = std::make_unique<Child_Process>(
        std::vector<std::string>{ZORVA_BROADCAST_FLOOR_PATH, Address(5), std::to_string(settings.bots),
                                 std::to_string(WORLD_STEP_MS), settings.folder + "/floor-figures.txt"},
        "");
    const std::string port_line = floor->First_Line(std::chrono::seconds(10));
    if (port_line.rfind("port ", 0) != 0)
        return "the floor did not start on " + Address(5);
    int left = settings.bots;
    for (int i = 0; i < settings.bot_processes; ++i) {
        const int count = left / (settings.bot_processes - i);
        left -= count;
        listeners.push_back(std::make_unique<Child_Process>(
            std::vector<std::string>{ZORVA_FLOOR_RECEIVERS_PATH, Address(5), port_line.substr(5), std::to_string(count),
                                     Address(6)},
            settings.folder + "/floor-receivers-" + std::to_string(i) + ".log"));
    }
    if (floor->First_Line(std::chrono::seconds(60)) != "ready")
        return "the floor's listeners did not all connect";
    return "";
}

// What every player of the world has been sent so far: each bot process logs its bots' sum on
// SIGUSR1, and the probes are counted here.
std::optional<std::pair<uint64_t, uint64_t>> World_Under_Bots::Received_By_Players()
{
    std::vector<size_t> lines_before;
    for (size_t i = 0; i < bot_processes.size(); ++i) {
        lines_before.push_back(Read_Received(settings.folder + "/bots-" + std::to_string(i) + ".log").lines);
        bot_processes[i]->Signal(SIGUSR1);
    }
    uint64_t packets = 0, bytes = 0;
    for (size_t i = 0; i < bot_processes.size(); ++i) {
        const std::string log = settings.folder + "/bots-" + std::to_string(i) + ".log";
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        Received_Lines read = Read_Received(log);
        while (read.lines <= lines_before[i] && Clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            read = Read_Received(log);
        }
        if (read.lines <= lines_before[i])
            return std::nullopt;
        packets += read.packets;
        bytes += read.bytes;
    }
    std::lock_guard lock(probe_mutex);
    packets += sender->Packets_Received() + receiver->Packets_Received();
    bytes += sender->Bytes_Received() + receiver->Bytes_Received();
    return std::pair{packets, bytes};
}

std::optional<std::pair<uint64_t, uint64_t>> World_Under_Bots::Floor_Report()
{
    floor->Signal(SIGUSR1);
    const std::string line = floor->First_Line(std::chrono::seconds(5));
    unsigned long long packets = 0, datagrams = 0;
    if (std::sscanf(line.c_str(), "sent %llu packets %llu datagrams", &packets, &datagrams) != 2)
        return std::nullopt;
    return std::pair<uint64_t, uint64_t>{packets, datagrams};
}

// Without the server's datagrams (no perf) the floor is held to nothing and sends nothing: its
// row is then marked, not shown.
void World_Under_Bots::Tell_Floor()
{
    if (!floor)
        return;
    {
        std::ofstream figures(settings.folder + "/floor-figures.txt");
        if (last_datagrams_per_s >= 0)
            figures << last_datagrams_per_s << " " << last_packets_per_s << " " << last_bytes_per_packet << "\n";
    }
    Floor_Report();
}

void World_Under_Bots::Begin_Turn(double seconds, double probe_seconds)
{
    turn = {};
    turn.received_before = Received_By_Players();
    if (floor)
        if (const auto report = Floor_Report()) {
            turn.floor_packets_before = report->first;
            turn.floor_datagrams_before = report->second;
        }
    turn.cpu_before = Cpu_Seconds(server->Pid());
    turn.floor_cpu_before = floor ? Cpu_Seconds(floor->Pid()) : 0;
    turn.datagrams = std::make_unique<Datagram_Counter>(server->Pid(), seconds, settings.folder, "server-perf");
    turn.started = Clock::now();
    std::lock_guard lock(probe_mutex);
    receiver_packets_before = receiver->Packets_Received();
    probing = true;
    // A walk back between the turns moved on the same pace: the turn does not shorten its pause.
    next_probe = std::max(next_probe, turn.started);
    probe_until = turn.started + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(probe_seconds));
}

void World_Under_Bots::End_Turn(bool counted)
{
    const double cpu_after = Cpu_Seconds(server->Pid());
    const double floor_cpu_after = floor ? Cpu_Seconds(floor->Pid()) : 0;
    const double seconds = std::chrono::duration<double>(Clock::now() - turn.started).count();
    const double floor_datagrams_per_s = last_datagrams_per_s; // what the floor was held to
    {
        std::lock_guard lock(probe_mutex);
        probing = false;
        std::fprintf(stderr, "world %d: turn of %.2f s, CPU %.1f %% (floor %.1f %%), %d moves sent so far (and %d walking back), %zu relayed\n",
                     settings.index, seconds, 100 * (cpu_after - turn.cpu_before) / seconds,
                     100 * (floor_cpu_after - turn.floor_cpu_before) / seconds, probe_moves, walk_moves, relays_ms.size());
        moves_sent.clear(); // the probes stopped before the turn's end: a relay still missing was lost
        if (counted)
            probe_packets += double(receiver->Packets_Received() - receiver_packets_before);
    }
    const auto received_after = Received_By_Players();
    const auto floor_after = floor ? Floor_Report() : std::nullopt;
    const std::optional<double> datagrams = turn.datagrams->Sent();
    last_datagrams_per_s = datagrams ? *datagrams / seconds : -1;
    if (turn.received_before && received_after) {
        const double packets = double(received_after->first - turn.received_before->first);
        const double bytes = double(received_after->second - turn.received_before->second);
        last_packets_per_s = packets / seconds;
        last_bytes_per_packet = packets > 0 ? bytes / packets : 0;
        if (counted) {
            server_figures.packets += packets;
            server_figures.bytes += bytes;
        }
    } else if (counted) {
        server_figures.packets_counted = false;
    }
    if (!counted)
        return;
    server_figures.seconds += seconds;
    server_figures.cpu_seconds += cpu_after - turn.cpu_before;
    if (datagrams)
        server_figures.datagrams += *datagrams;
    else
        server_figures.datagrams_counted = false;
    if (!floor)
        return;
    floor_figures.seconds += seconds;
    floor_figures.cpu_seconds += floor_cpu_after - turn.floor_cpu_before;
    if (floor_after && turn.floor_packets_before) {
        floor_figures.packets += double(floor_after->first - *turn.floor_packets_before);
        floor_figures.datagrams += double(floor_after->second - *turn.floor_datagrams_before);
    } else {
        floor_figures.packets_counted = floor_figures.datagrams_counted = false;
    }
    if (floor_datagrams_per_s < 0) // held to nothing: the server's datagrams were not counted
        floor_figures.datagrams_counted = false;
}

int World_Under_Bots::Probe_Moves_Sent()
{
    std::lock_guard lock(probe_mutex);
    return probe_moves;
}

std::vector<double> World_Under_Bots::Relays_Ms()
{
    std::lock_guard lock(probe_mutex);
    return relays_ms;
}

std::vector<double> World_Under_Bots::Echoes_Ms()
{
    std::lock_guard lock(probe_mutex);
    return echoes_ms;
}

size_t World_Under_Bots::Server_Lines_With(const std::string& text)
{
    size_t count = 0;
    for (const std::string& line : server->Lines())
        count += line.find(text) != std::string::npos;
    return count;
}
