// The client's in-game pass on the city map against the cost of drawing itself, loading the city
// against reading its file and uploading its pictures, and handling a move and a shot from the
// server against reading their fields and formatting their console lines. Needs a window:
//   scripts/with-xvfb build/bench/client/in_game_bench
// The pass's floor replays the GL calls one pass of the same scene made (recorded on their way to
// the driver: its quads, lines, colours, texture binds, in order) as bare immediate-mode calls.
#define GL_GLEXT_PROTOTYPES
#include "bench/cannot_measure.h"
#include "bench/client/gl_recorder.h"
#include "core/engine.h"
#include "core/game_loop.h"
#include "core/game_state.h"
#include "core/sound_board.h"
#include "entities/bullet.h"
#include "entities/player.h"
#include "entities/remote_player.h"
#include "entities/spark_burst.h"
#include "graphics/texture.h"
#include "gui/messages.h"
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/message_catalogue.h"
#include "net/packet.h"
#include "net/network.h"
#include "tests/support/test_window.h"
#include "world/map.h"
#include "world/map_file.h"
#include "world/projectile.h"
#include "world/world.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL/SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

constexpr uint8_t CITY_MAP_ID = 0;
constexpr int PARTICLE_GROUPS = 10;

std::string File_Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// "VmRSS" (resident) or "VmHWM" (peak resident) of this process, in MiB.
double Own_Memory_Mib(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field))) / 1024.0;
    return 0;
}

// Runs a floor program to its end and reads the figures it printed, one "name number" a line
// (its memory: "resident_kib", "peak_kib"); false when it could not run or failed.
bool Run_Floor(std::vector<std::string> command, std::map<std::string, double>& figures)
{
    int out[2];
    if (pipe(out) != 0)
        return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> arguments;
    for (std::string& word : command)
        arguments.push_back(word.data());
    arguments.push_back(nullptr);
    pid_t child;
    const int failed = posix_spawn(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string printed;
    char buffer[256];
    for (ssize_t got; !failed && (got = read(out[0], buffer, sizeof buffer)) > 0;)
        printed.append(buffer, size_t(got));
    close(out[0]);
    if (failed)
        return false;
    int status = 0;
    waitpid(child, &status, 0);
    std::istringstream lines(printed);
    std::string name;
    double value = 0;
    figures.clear();
    while (lines >> name >> value)
        figures[name] = value;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && figures.count("resident_kib") == 1;
}

// The client as it runs: every singleton made by the start-up, the city loaded, the player at
// the city's first spawn point and in game.
struct Client {
    float spawn_x = 0, spawn_y = 0;
    Map_Description city;

    Client()
    {
        Enter_Test_Working_Directory();
        Start_Up();
        city = *Read_Map_File(File_Bytes("cityA.map"), "cityA.map").map;
        for (const Map_Region& region : city.regions)
            if (region.kind == "spawn") {
                spawn_x = float(region.arrival_x);
                spawn_y = float(region.arrival_y);
                break;
            }
        The_Sound_Board.Open(); // as entering the world does
        The_Map->Load_Map(CITY_MAP_ID);
        The_Player->x = spawn_x;
        The_Player->y = spawn_y;
        The_Player->map_id = CITY_MAP_ID;
        Game_State = GAME_STATE_IN_GAME;
        for (int i = 0; i < 10; ++i)
            The_Messages->Add_Chat_Text("A line of chat in the window, number " + std::to_string(i), 1, 1, 0);
    }
};

Client& The_Client()
{
    static Client client;
    return client;
}

// A point in view around the spawn: players walk and shots fly where the camera sees them.
float View_X(int i) { return The_Client().spawn_x - 350 + float((i * 37) % 700); }
float View_Y(int i) { return The_Client().spawn_y - 220 + float((i * 53) % 440); }

// Keeps the scene full: players that stopped walk on, spent shots and faded sparks are replaced.
void Fill_Scene(int players, int projectiles)
{
    auto& others = The_Network->other_players;
    const uint32_t now = GetTime();
    for (int i = 0; i < players; ++i) {
        const uint8_t id = uint8_t(i + 1);
        auto found = others.find(id);
        if (found == others.end())
            found = others.emplace(id, Remote_Player(id, View_X(i), View_Y(i), "walker" + std::to_string(i),
                                                     CITY_MAP_ID)).first;
        Remote_Player& walker = found->second;
        if (walker.vx == 0 && walker.vy == 0)
            walker.Set_Movement(now, walker.x, walker.y, View_X(i + int(now % 97)), View_Y(i + int(now % 89)));
    }
    Character* shooter = others.empty() ? nullptr : &others.begin()->second;
    for (int i = int(Projectiles.size()); i < projectiles; ++i)
        The_World.Register(new Bullet(View_X(i), View_Y(i), View_X(i + 7), View_Y(i + 11), shooter, now), 1);
    int groups = 0;
    for (Game_Object* object : The_World.Layer(1))
        if (dynamic_cast<Particle_Group*>(object))
            ++groups;
    for (; groups < PARTICLE_GROUPS; ++groups)
        The_World.Register(new Spark_Burst(100 + groups * 60, 200, 20), 1);
}

void Clear_Scene()
{
    The_Network->other_players.clear();
    The_World.Remove_Transient(); // the shots and the sparks; the singletons stay
}

// One in-game pass of the filled scene as the GL saw it (after a few passes, so that the scene has
// settled): the calls it made, and the primitives they drew. Recorded once per scene size and kept
// for both benchmarks.
struct Recorded_Pass {
    std::vector<Gl_Call> calls;
    int primitives = 0;
};

const Recorded_Pass& Record_Pass(int players, int projectiles)
{
    static std::map<std::pair<int, int>, Recorded_Pass> recorded;
    const auto known = recorded.find({players, projectiles});
    if (known != recorded.end())
        return known->second;
    for (int i = 0; i < 20; ++i) {
        Fill_Scene(players, projectiles);
        Run_In_Game_Pass();
    }
    Fill_Scene(players, projectiles);
    GLuint query;
    glGenQueries(1, &query);
    glBeginQuery(GL_PRIMITIVES_GENERATED, query);
    Start_Recording_Gl();
    Run_In_Game_Pass();
    Stop_Recording_Gl();
    glEndQuery(GL_PRIMITIVES_GENERATED);
    GLuint primitives = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
    glDeleteQueries(1, &query);
    Recorded_Pass& pass = recorded[{players, projectiles}];
    pass.calls = Recorded_Gl();
    pass.primitives = int(primitives);
    return pass;
}

constexpr int MEMORY_PASSES = 100;

// The client's memory in game: resident after MEMORY_PASSES passes of the filled scene (and its
// peak so far), the bytes of every texture its GL context holds, and two floors, each a process
// of its own: the bare window, and the window drawing the same passes (each pass recorded as the
// client drew it and written out at once, replayed in order over the same textures and font
// lists). The passes go to the file as they are drawn, so the recording holds nothing in the
// client's memory; registered before the pass benchmarks, so no recorded pass of theirs is in it
// (scripts/bench runs it in a process of its own, as the pass benchmarks take turns at random).
void Memory_In_Game(benchmark::State& state)
{
    The_Client();
    const int players = int(state.range(0)), projectiles = int(state.range(1));
    const std::string objects_file = "memory_objects.bin", passes_file = "memory_passes.bin";
    double resident = 0, peak = 0, texture_bytes = 0;
    std::map<std::string, double> window, replay;
    GLuint query;
    glGenQueries(1, &query);
    GLuint primitives = 0;
    for (auto _ : state) {
        std::remove(passes_file.c_str());
        bool written = true;
        glBeginQuery(GL_PRIMITIVES_GENERATED, query);
        for (int i = 0; i < MEMORY_PASSES; ++i) {
            Fill_Scene(players, projectiles);
            Start_Recording_Gl_To(passes_file);
            Run_In_Game_Pass();
            written = Stop_Recording_Gl_To() && written;
        }
        glEndQuery(GL_PRIMITIVES_GENERATED);
        glGetQueryObjectuiv(query, GL_QUERY_RESULT, &primitives);
        glFinish();
        resident = Own_Memory_Mib("VmRSS:");
        peak = Own_Memory_Mib("VmHWM:");
        state.PauseTiming();
        Gl_Objects objects;
        objects.textures = Live_Textures();
        texture_bytes = Texture_Bytes(objects.textures);
        objects.font_lists = The_Messages->font.lists;
        objects.font_texture = The_Messages->font.texture;
        const bool floors_ran = written && Write_Gl_Objects(objects_file, objects) &&
                                Run_Floor({ZORVA_REPLAY_WINDOW, objects_file, passes_file}, replay) &&
                                Run_Floor({ZORVA_BARE_WINDOW}, window);
        std::remove(objects_file.c_str());
        std::remove(passes_file.c_str());
        state.ResumeTiming();
        if (!floors_ran) {
            Cannot_Measure(state, "a floor program failed");
            break;
        }
        // A replay that drew less than the client would flatter the client. The counts may part by
        // a few: a line loop that meets the end of the driver's immediate-mode buffer is split, and
        // where that buffer stands depends on everything drawn before.
        if (std::abs(replay["primitives"] - double(primitives)) > double(primitives) / 1000) {
            Cannot_Measure(state, "the replay drew another number of primitives than the client");
            break;
        }
    }
    glDeleteQueries(1, &query);
    state.counters["resident_MiB"] = resident;
    state.counters["peak_MiB"] = peak;
    state.counters["textures_MiB"] = texture_bytes / (1024.0 * 1024.0);
    state.counters["window_MiB"] = window["resident_kib"] / 1024.0;
    state.counters["replay_MiB"] = replay["resident_kib"] / 1024.0;
    state.counters["replay_peak_MiB"] = replay["peak_kib"] / 1024.0;
    state.counters["primitives"] = primitives;
    state.counters["replay_primitives"] = replay["primitives"];
    Clear_Scene();
}
BENCHMARK(Memory_In_Game)->Args({64, 200})->Args({255, 1000})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// range(0) remote players walking, range(1) projectiles flying, 10 particle groups, HUD, chat.
void In_Game_Pass(benchmark::State& state)
{
    The_Client();
    const int players = int(state.range(0)), projectiles = int(state.range(1));
    const int primitives = Record_Pass(players, projectiles).primitives;
    for (auto _ : state) {
        state.PauseTiming();
        Fill_Scene(players, projectiles);
        state.ResumeTiming();
        Run_In_Game_Pass();
        glFinish();
    }
    state.counters["primitives"] = primitives;
    Clear_Scene();
}
BENCHMARK(In_Game_Pass)->Args({64, 200})->Args({255, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same pass's own GL calls made again as they were recorded, then the swap.
void Replayed_Pass(benchmark::State& state)
{
    The_Client();
    const int players = int(state.range(0)), projectiles = int(state.range(1));
    const Recorded_Pass& pass = Record_Pass(players, projectiles);
    Clear_Scene();
    for (auto _ : state) {
        Replay_Gl(pass.calls);
        SDL_GL_SwapBuffers();
        glFinish();
    }
    state.counters["calls"] = double(pass.calls.size());
    state.counters["primitives"] = pass.primitives;
}
BENCHMARK(Replayed_Pass)->Args({64, 200})->Args({255, 1000})->Unit(benchmark::kMillisecond)->UseRealTime();

// Load_Map of the city: its file read, tiles sliced, its pictures loaded anew and the old ones freed.
// The last load's NPCs leave first, untimed, as they do on a map change.
void Load_City(benchmark::State& state)
{
    The_Client();
    for (auto _ : state) {
        state.PauseTiming();
        The_World.Remove_Transient();
        state.ResumeTiming();
        The_Map->Load_Map(CITY_MAP_ID);
        glFinish();
    }
}
BENCHMARK(Load_City)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of a map load: the files Load_Map reads, read whole (the map, each townsperson's
// sprite description, each tileset's info file), and a picture decoded and uploaded for each
// scenery record and each tileset, in the map's order (the old ones given back, as a map change
// does).
void Read_City_And_Upload(benchmark::State& state)
{
    const Client& client = The_Client();
    std::vector<GLuint> textures;
    for (auto _ : state) {
        glDeleteTextures(GLsizei(textures.size()), textures.data());
        textures.clear();
        benchmark::DoNotOptimize(File_Bytes("cityA.map"));
        for (size_t i = 0; i < client.city.npcs.size(); ++i)
            benchmark::DoNotOptimize(File_Bytes("images/enemy/enemy.txt"));
        for (const Scenery_Record& scenery : client.city.scenery)
            textures.push_back(Load_Texture(scenery.image_path));
        for (const Tileset_Paths& tileset : client.city.tilesets) {
            textures.push_back(Load_Texture(tileset.texture_path));
            benchmark::DoNotOptimize(File_Bytes(tileset.info_path));
        }
        glFinish();
    }
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    state.counters["pictures"] = double(textures.size());
}
BENCHMARK(Read_City_And_Upload)->Unit(benchmark::kMillisecond)->UseRealTime();

// A server packet as the transport hands it over: time-stamped now, then the message.
template <typename Message>
std::unique_ptr<Packet> Stamped_Packet(const Message& message)
{
    Bit_Stream stream;
    Write_Time_Stamp(stream, GetTime());
    Write_Message(stream, message);
    const std::vector<uint8_t>& bytes = stream.Bytes();
    return Packet::Make(UNASSIGNED_PLAYER_ID, bytes.data(), bytes.size());
}

constexpr uint8_t WALKER_ID = 1;

std::unique_ptr<Packet> Move_Packet()
{
    To_Client::Player_Moving move;
    move.player_id = WALKER_ID;
    move.x = The_Client().spawn_x;
    move.y = The_Client().spawn_y;
    move.target_x = uint16_t(The_Client().spawn_x + 200);
    move.target_y = uint16_t(The_Client().spawn_y + 100);
    return Stamped_Packet(move);
}

std::unique_ptr<Packet> Shot_Packet()
{
    To_Client::Weapon_Fired shot;
    shot.shooter_id = WALKER_ID;
    shot.kind = 0;
    shot.spawn_x = The_Client().spawn_x;
    shot.spawn_y = The_Client().spawn_y;
    shot.aim_x = shot.spawn_x + 300;
    shot.aim_y = shot.spawn_y + 10;
    return Stamped_Packet(shot);
}

// The transport stamps each packet as it hands it over: every iteration gets a fresh stamp, so the
// catch-up a handler does for the time since is the same short one all through the run.
void Stamp_Now(Packet& packet)
{
    const uint32_t now = GetTime();
    for (size_t i = 0; i < 4; ++i)
        packet.bytes[1 + i] = uint8_t(now >> (8 * i));
}

// One packet handled by the client's Proccess_Message: header, handler, the change it makes
// (a remote player set walking; a bullet made and registered) and its console lines.
void Handle_Packet(benchmark::State& state, std::unique_ptr<Packet> (*make)())
{
    The_Client();
    Fill_Scene(1, 0);
    const std::unique_ptr<Packet> packet_made = make();
    Packet& packet = *packet_made;
    int since_sweep = 0;
    for (auto _ : state) {
        Stamp_Now(packet);
        The_Network->Proccess_Message(&packet);
        if (++since_sweep == 1000) { // the shots made so far leave, as they would in flight
            state.PauseTiming();
            Clear_Scene();
            Fill_Scene(1, 0);
            since_sweep = 0;
            state.ResumeTiming();
        }
    }
    Clear_Scene();
    state.SetBytesProcessed(int64_t(state.iterations()) * packet.length);
}
void Handle_Player_Moving(benchmark::State& state) { Handle_Packet(state, Move_Packet); }
void Handle_Weapon_Fired(benchmark::State& state) { Handle_Packet(state, Shot_Packet); }
BENCHMARK(Handle_Player_Moving);
BENCHMARK(Handle_Weapon_Fired);

// The floor of handling a packet: the fresh stamp, the header and the message's fields read with
// the catalogue's reader, and the handler's console lines formatted into a buffer (the clock is
// read only for a line that shows the delay).
template <typename Message>
void Decode_And_Format(benchmark::State& state, std::unique_ptr<Packet> (*make)(),
                       size_t (*format)(char* lines, const Message& message, const Message_Header& header))
{
    The_Client();
    const std::unique_ptr<Packet> packet_made = make();
    Packet& packet = *packet_made;
    char lines[512];
    for (auto _ : state) {
        Stamp_Now(packet);
        Bit_Reader in(packet.data, packet.length);
        Message_Header header;
        Message message;
        if (!(Read_Header(in, header) && Read_Message(in, message))) {
            Cannot_Measure(state, "the packet does not read");
            break;
        }
        benchmark::DoNotOptimize(format(lines, message, header));
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * packet.length);
}

// The floor's formatting: each number straight into the buffer as the console shows it (floats
// as "%g", integers in decimal), each text copied after it, nothing checked (the buffer holds
// the lines).
char* Put(char* at, std::string_view text)
{
    std::memcpy(at, text.data(), text.size());
    return at + text.size();
}
char* Put(char* at, float value)
{
    return std::to_chars(at, at + 32, value, std::chars_format::general, 6).ptr;
}
char* Put(char* at, uint32_t value)
{
    return std::to_chars(at, at + 16, value).ptr;
}

// The lines handling a move prints: the reported spot, the delay and the spot again.
size_t Move_Lines(char* lines, const To_Client::Player_Moving& move, const Message_Header& header)
{
    const uint32_t latency = GetTime() - header.time_stamp;
    char* at = Put(lines, move.x);
    at = Put(Put(Put(at, " "), move.y), " <--- x/y\n");
    at = Put(Put(at, latency), " <--- how many MS it took to get a player moving message from him\n");
    at = Put(Put(Put(Put(at, move.x), "  "), move.y),
             " <--- X,Y we get when receiving another players movement message\n");
    return size_t(at - lines);
}

// The line handling a shot prints: its weapon kind.
size_t Shot_Lines(char* lines, const To_Client::Weapon_Fired& shot, const Message_Header&)
{
    return size_t(Put(Put(lines, uint32_t(shot.kind)), " <--- wpnid \n") - lines);
}

void Decode_And_Format_Player_Moving(benchmark::State& state)
{
    Decode_And_Format<To_Client::Player_Moving>(state, Move_Packet, Move_Lines);
}
void Decode_And_Format_Weapon_Fired(benchmark::State& state)
{
    Decode_And_Format<To_Client::Weapon_Fired>(state, Shot_Packet, Shot_Lines);
}
BENCHMARK(Decode_And_Format_Player_Moving);
BENCHMARK(Decode_And_Format_Weapon_Fired);

} // namespace

BENCHMARK_MAIN();
