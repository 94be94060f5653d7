/*
 * Puts a server process under a crowd of bots and measures how two bystander bots fare among them.
 * Start prepares the accounts, launches the server, brings the bystanders in and only then starts
 * one bot process for each crowd address. Watch then lets the bystanders send small steps; each
 * listens for the other's, and the delays and counts end up in the figures. One thread drives both
 * bystanders from Start until destruction and shares them with the callers under one mutex. Start
 * has to succeed before Watch is called.
 */
#include "tests/server/budget_crowd.h"

#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/message_catalogue.h"
#include "server/store/game_store.h"
#include "server/desks/input_budget.h"
#include "tests/server/child_program.h"

#include <sodium.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>

namespace {

using Clock = std::chrono::steady_clock;

const std::string PASSWORD = "crowdpass";
constexpr auto STEP_EVERY = std::chrono::milliseconds(300); // a bystander's steps, well within its budget

// The verify reads its limits from the hash string: the lowest make a login's check take microseconds.
std::string Cheap_Hash(const std::string& password)
{
    char hash[crypto_pwhash_STRBYTES];
    // sodium_init returns 1 when it has already run, so only a negative result is a failure. The
    // hash is written as a terminated string, which lets the array be returned as a std::string.
    if (sodium_init() < 0 || crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_MIN,
                                               crypto_pwhash_MEMLIMIT_MIN) != 0)
        throw std::runtime_error("libsodium cannot hash");
    return hash;
}

// Start names the accounts with this prefix and a number from 0, and gives the bot process the
// same prefix with --first 0, so both sides must keep to this form.
std::string Crowd_Prefix(int address)
{
    return "crowd" + std::to_string(address) + "_";
}

std::string Bystander_Name(int which)
{
    return "bystander" + std::to_string(which + 1);
}

// A bot's pauses are random around their mean: at nine tenths of a budget on average, a run of
// short pauses stays within the one second's worth the budget holds.
std::string Pause_Ms(uint32_t per_second)
{
    // For 10 a second this is 10000 / 90 = 111 ms, about nine a second. The division rounds down,
    // and a budget of zero would divide by zero.
    return std::to_string(10000 / (9 * per_second));
}

// A file that cannot be opened reads as empty, so a log not yet written simply does not hold the
// text.
bool File_Holds(const std::string& path, const std::string& text)
{
    std::ifstream in(path);
    const std::string all{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return all.find(text) != std::string::npos;
}

} // namespace

struct Budget_Crowd::Bystander {
    std::unique_ptr<Bot> bot;
    // Picks the next step's target, so that steps in a row differ although the body stands still.
    int sequence = 0;
    Clock::time_point next_step;
    std::map<uint16_t, Clock::time_point> unheard; // its steps, by target x, until the other hears them
    Bystander_Figures figures;
    // The bot's count when Watch began, taken off its count at the end.
    uint64_t packets_before = 0;
};

Budget_Crowd::Budget_Crowd(Budget_Crowd_Settings settings, const World_Maps& maps)
    : settings(std::move(settings)), maps(maps)
{
}

Budget_Crowd::~Budget_Crowd()
{
    // The thread goes first because it uses the bots; after the join they can be stopped without
    // the mutex. It may not be joinable, as Start can fail before creating it.
    running = false;
    if (loop.joinable())
        loop.join();
    for (const pid_t pid : crowd) {
        kill(pid, SIGTERM);
        // Collects the ended process, so that it does not stay behind as a zombie.
        waitpid(pid, nullptr, 0);
    }
    for (auto& bystander : bystanders)
        bystander->bot->Stop();
}

// The last number tells who is who: 1 is the server, the crowd's addresses start at 2, and 7 and 8
// are the bystanders.
std::string Budget_Crowd::Address(int last) const
{
    return "127.0." + std::to_string(settings.address_block) + "." + std::to_string(last);
}

// Returns an empty string on success, otherwise what went wrong. The limit covers both waits
// together and starts once the bystanders have been launched.
std::string Budget_Crowd::Start(std::chrono::seconds limit)
{
    // The store lives only in the block below, so it is closed again before the server opens the
    // same database.
    const std::string database = settings.folder + "/crowd.db";
    {
        std::string error;
        std::unique_ptr<Game_Store> store = Game_Store::Open(database, error);
        if (!store)
            return "cannot make the database: " + error;
        // All accounts have the same password, so one hash serves them all.
        const std::string hash = Cheap_Hash(PASSWORD);
        for (int address = 0; address < ADDRESSES; ++address)
            for (int i = 0; i < Share(address); ++i)
                store->Create_Account({Crowd_Prefix(address) + std::to_string(i), "", "", ""}, hash);
        for (int which = 0; which < 2; ++which)
            store->Create_Account({Bystander_Name(which), "", "", ""}, hash);
    }
    // Five addresses standing in for a hundred: each may hold its share of the crowd, and its
    // logins are not held to one household's checks a minute. Nobody evades or dies, so the
    // crowd stays around the bystanders on the spawn plaza.
    const std::string per_address = std::to_string(Share(0) + 2);
    // Share(0) is the largest share, so a limit based on it fits every crowd address.
    std::vector<std::string> options{"--sessions-per-address", per_address, "--connects-per-second", per_address,
                                     "--password-checks-per-minute", "1000", "--evade-percent", "100"};
    options.insert(options.end(), settings.server_options.begin(), settings.server_options.end());
    server = std::make_unique<Server_Process>(database, settings.data_dir, options, Address(1));

    for (int which = 0; which < 2; ++which) {
        Bot_Settings bystander;
        bystander.host = Address(1);
        bystander.port = server->Port();
        bystander.local_address = Address(7 + which);
        bystander.user = bystander.character = Bystander_Name(which);
        bystander.password = PASSWORD;
        bystander.walk_pause_ms = bystander.fire_pause_ms = bystander.chat_pause_ms = 0;
        bystanders.push_back(std::make_unique<Bystander>());
        bystanders.back()->bot = std::make_unique<Bot>(bystander, maps, 77 + which);
        bystanders.back()->bot->Start();
    }
    // The thread needs both bystanders in place, as it keeps references to them. It has to run
    // before the wait below, since the bots get on only when it calls Update.
    loop = std::thread([this] { Bystanders_Loop(); });
    const auto deadline = Clock::now() + limit;
    auto bystanders_play = [this] {
        std::lock_guard lock(mutex);
        for (auto& bystander : bystanders)
            if (bystander->bot->Current_State() != Bot::State::Playing)
                return false;
        return true;
    };
    while (!bystanders_play()) {
        if (Clock::now() > deadline)
            return "the bystanders did not get into the world";
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }

    const Input_Budget_Limits budgets;
    for (int address = 0; address < ADDRESSES; ++address) {
        const int count = Share(address);
        crowd_logs.push_back(settings.folder + "/crowd-" + std::to_string(address) + ".log");
        // Truncated, so that a line left by an earlier run cannot make Crowd_Plays true too soon.
        const int log = open(crowd_logs.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        crowd.push_back(Start_Program(
            {ZORVA_BOT_PATH, "--host", Address(1), "--port", std::to_string(server->Port()), "--bind",
             Address(2 + address), "--count", std::to_string(count), "--prefix", Crowd_Prefix(address), "--first", "0",
             "--password", PASSWORD, "--data-dir", settings.data_dir, "--walk-ms", Pause_Ms(budgets.moves_per_second),
             "--click-ms", Pause_Ms(budgets.moves_per_second), "--chat-ms", Pause_Ms(budgets.chat_lines_per_second),
             // The weapons' own intervals hold a player to 5.4 shots a second: fire whenever one may.
             "--fire-ms", "20", "--connects-per-second", "10"},
            -1, log, log));
        close(log);
    }
    while (!Crowd_Plays()) {
        if (Clock::now() > deadline)
            return "the crowd did not all get into the world";
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return "";
}

// The remainder goes to the first addresses, one player each: 102 players over five addresses give
// 21, 21, 20, 20 and 20.
int Budget_Crowd::Share(int address) const
{
    return settings.players / ADDRESSES + (address < settings.players % ADDRESSES ? 1 : 0);
}

// Every crowd process says so once all its bots play.
bool Budget_Crowd::Crowd_Plays()
{
    for (size_t address = 0; address < crowd_logs.size(); ++address) {
        const std::string all = std::to_string(Share(int(address)));
        // A share of 20 looks for " 20 of 20 bots in the world". The log keeps old lines, so this
        // says that all were in at some moment, not that they still are.
        if (!File_Holds(crowd_logs[address], " " + all + " of " + all + " bots in the world"))
            return false;
    }
    return true;
}

// Steps are sent for the given time; then up to settle is allowed for those still under way, less
// if both have heard everything. A step not heard by then stays counted as sent but not as heard.
void Budget_Crowd::Watch(std::chrono::seconds time, std::chrono::seconds settle)
{
    {
        std::lock_guard lock(mutex);
        for (auto& bystander : bystanders) {
            bystander->packets_before = bystander->bot->Packets_Received();
            bystander->next_step = Clock::now();
        }
        stepping = true;
    }
    std::this_thread::sleep_for(time);
    {
        std::lock_guard lock(mutex);
        stepping = false;
    }
    const auto deadline = Clock::now() + settle;
    while (Clock::now() < deadline) {
        {
            std::lock_guard lock(mutex);
            if (bystanders[0]->unheard.empty() && bystanders[1]->unheard.empty())
                break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::lock_guard lock(mutex);
    for (auto& bystander : bystanders) {
        bystander->figures.stayed = bystander->bot->Current_State() == Bot::State::Playing;
        bystander->figures.packets_received = bystander->bot->Packets_Received() - bystander->packets_before;
    }
}

int Budget_Crowd::Bystanders_Playing()
{
    std::lock_guard lock(mutex);
    int playing = 0;
    for (auto& bystander : bystanders)
        playing += bystander->bot->Current_State() == Bot::State::Playing;
    return playing;
}

Bystander_Figures Budget_Crowd::Figures(int bystander)
{
    std::lock_guard lock(mutex);
    // Returns a copy, made under the mutex; an index other than 0 or 1 throws.
    return bystanders.at(size_t(bystander))->figures;
}

// Both bystanders in one thread: each step of one is listened for by the other.
void Budget_Crowd::Bystanders_Loop()
{
    for (int which = 0; which < 2; ++which) {
        Bystander& other = *bystanders[size_t(1 - which)];
        bystanders[size_t(which)]->bot->on_message = [&other](uint8_t id, const Message_Header&, Bit_Reader& body) {
            To_Client::Player_Moving moving;
            // The crowd's moves arrive here too, so only those of the other bystander count.
            if (id != MSGID_PLAYER_MOVING || !Read_Message(body, moving) || moving.player_id != other.bot->Player_Id())
                return;
            // Called from within Update, with the mutex held.
            if (auto found = other.unheard.find(moving.target_x); found != other.unheard.end()) {
                other.figures.relays_ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - found->second).count());
                ++other.figures.steps_heard;
                // Erased once heard, so a second message with the same target is not counted
                // again.
                other.unheard.erase(found);
            }
        };
    }
    while (running) {
        {
            std::lock_guard lock(mutex);
            const uint32_t now = GetTime();
            for (auto& bystander : bystanders)
                bystander->bot->Update(now);
            for (auto& bystander : bystanders) {
                float x = 0, y = 0;
                // Taken before the step is built and sent, so the measured delay includes both.
                const auto at = Clock::now();
                if (!stepping || at < bystander->next_step || !bystander->bot->Position(x, y))
                    continue;
                // A few pixels from where its own body stands, which never walks: the server's
                // track of it stays within reach of what it reports.
                const uint16_t target_x = uint16_t(x + 1 + float(bystander->sequence++ % 16));
                Bit_Stream stream;
                std::string error;
                if (!Build_Player_Moving(stream, GetTime(), x, y, target_x, y, error))
                    continue;
                bystander->bot->Connection().Send(stream, PLAYER_MOVING_DELIVERY.priority,
                                                  PLAYER_MOVING_DELIVERY.reliability, PLAYER_MOVING_DELIVERY.channel);
                // Targets come round after 16 steps, 4.8 s at 300 ms each; a step still unheard by
                // then is replaced by the newer one.
                bystander->unheard[target_x] = at;
                ++bystander->figures.steps_sent;
                // Counted from now when the step is late, so a stall is not followed by a burst of
                // missed steps that would strain the budget.
                bystander->next_step = std::max(bystander->next_step, at) + STEP_EVERY;
            }
        }
        // Slept outside the lock, which gives Watch and the other callers their chance at the
        // mutex.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}
