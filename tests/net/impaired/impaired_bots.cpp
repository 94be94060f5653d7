// Bots against a real zorva-server across a lossy, delayed link (impaired_network.sh builds it):
//   impaired_bots SERVER_ADDRESS PORT
// Four bots enter the world. The walker walks three legs and says 40 numbered lines; two
// watchers follow it. Then a late bot enters and reads where the server has the walker. Shows:
// no bot is disconnected once in the world; each watcher gets every line once and in order; the position the
// watchers make of the walker from the relayed moves ends where the server has it; the clock
// offset estimate of every bot that stayed long enough to settle stays within the bound of its
// design, and whether it met the 20 ms goal is said (all run on one machine, so the true offset
// is 0).
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "game/character_rules.h"
#include "game/clock.h"
#include "net/message_catalogue.h"
#include "net/packet.h"
#include "net/transport_host.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;
// The goal for the clock offset estimate, and the bound its design holds to on this link: the
// pong with the smallest round trip of the last 8 can still have had its two ways delayed
// unequally, by the 30 ms of jitter and the queueing the link adds on top (round trips up to
// 270 ms are seen). Beyond the bound is a fault (a wrong sign or a whole round trip would be far
// beyond); between the two, the goal is missed and said so.
constexpr int32_t OFFSET_GOAL_MS = 20;
constexpr int32_t OFFSET_BOUND_MS = 40;
// One pong a second fills the window of 8 in about 9 s; before that, one pong's jitter goes
// straight into the estimate.
constexpr auto SETTLING = std::chrono::seconds(9);
constexpr int LINES = 40;

int failures = 0;
void Check(bool ok, const std::string& what)
{
    std::printf("%s: %s\n", ok ? "ok" : "FAILED", what.c_str());
    if (!ok)
        ++failures;
}

template <typename Message> Bytes Bytes_Of(const Message& message, bool stamped = false)
{
    Bit_Stream stream;
    if (stamped)
        Write_Time_Stamp(stream, GetTime());
    Write_Message(stream, message);
    return stream.Bytes();
}

template <typename Message> std::optional<Message> Read_As(const Bytes& bytes, uint32_t* stamp = nullptr)
{
    Bit_Reader in(bytes.data(), bytes.size());
    Message_Header header;
    Message message;
    if (!Read_Header(in, header) || header.id != Message::ID || !Read_Message(in, message))
        return std::nullopt;
    if (stamp)
        *stamp = header.time_stamp;
    return message;
}

uint8_t Id_Of(const Bytes& bytes)
{
    if (bytes.empty())
        return 0;
    return bytes[0] == ID_TIMESTAMP && bytes.size() > 5 ? bytes[5] : bytes[0];
}

// Where a walker stands at time now after a relayed move, as the client walks a remote player:
// its centre from (x, y) at stamp towards the target at the walking speed, stopping on it.
struct Relayed_Walk {
    uint32_t stamp = 0;
    float x = 0, y = 0, target_x = 0, target_y = 0;
    void Position_At(uint32_t now, float& px, float& py) const
    {
        const float dx = target_x - (x + CHARACTER_WIDTH / 2), dy = target_y - (y + CHARACTER_HEIGHT / 2);
        const float length = std::sqrt(dx * dx + dy * dy);
        const float walked = std::min(length, WALK_SPEED * float(int32_t(now - stamp)) / 1000.0f);
        px = length > 0 ? x + dx / length * walked : x;
        py = length > 0 ? y + dy / length * walked : y;
    }
    // The walk to (tx, ty) is over by now: the server's walker stands.
    bool Ended_At(uint16_t tx, uint16_t ty, uint32_t now) const
    {
        const float length = std::hypot(target_x - (x + CHARACTER_WIDTH / 2), target_y - (y + CHARACTER_HEIGHT / 2));
        return target_x == tx && target_y == ty && WALK_SPEED * float(int32_t(now - stamp)) / 1000.0f >= length;
    }
};

class Bot {
public:
    Bot(const std::string& name, const std::string& address, uint16_t port) : name(name), address(address), port(port)
    {
        const std::string version = "0_488";
        host.Set_Static_Data(Bytes(version.begin(), version.end() + 1));
        host.Set_Pinging(true);
        if (!host.Open("", 0, 1) || (server = host.Connect(address, port)) == UNASSIGNED_PLAYER_ID) {
            std::printf("%s cannot reach %s:%u\n", name.c_str(), address.c_str(), port);
            std::exit(1);
        }
    }

    // Every packet waiting; connection losses are counted, the rest kept in arrival order.
    void Pump()
    {
        while (Packet* packet = host.Receive()) {
            Bytes bytes(packet->data, packet->data + packet->length);
            Transport_Host::Deallocate(packet);
            if (bytes.size() == 1 && (bytes[0] == ID_CONNECTION_LOST || bytes[0] == ID_DISCONNECTION_NOTIFICATION))
                ++losses;
            else if (bytes.size() == 1 && bytes[0] == ID_CONNECTION_REQUEST_ACCEPTED) {
                connected = true;
                connected_at = std::chrono::steady_clock::now();
            }
            else if (!bytes.empty() && (bytes[0] >= FIRST_GAME_MESSAGE_ID || bytes[0] == ID_TIMESTAMP))
                Take(bytes);
        }
        if (const auto offset = host.Clock_Offset(server)) {
            const int32_t error = std::abs(int32_t(*offset));
            worst_offset = std::max(worst_offset, error);
            if (std::chrono::steady_clock::now() - connected_at > SETTLING) {
                worst_settled_offset = std::max(worst_settled_offset, error);
                ++settled_samples;
            }
        }
    }

    // This bot's packets and those of its company (the bots already in, whose packets keep
    // coming while this one waits).
    void Pump_With(const std::vector<Bot*>& company)
    {
        Pump();
        for (Bot* other : company)
            other->Pump();
    }

    // The first waiting message with this id, pumping this bot and its company until it comes;
    // nothing once the connection is lost.
    std::optional<Bytes> Wait_For(uint8_t id, const std::vector<Bot*>& company, std::chrono::milliseconds limit = 20s)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        for (;;) {
            for (auto it = waiting.begin(); it != waiting.end(); ++it)
                if (Id_Of(*it) == id) {
                    Bytes found = *it;
                    waiting.erase(it);
                    return found;
                }
            if (std::chrono::steady_clock::now() > deadline || losses > 0)
                return std::nullopt;
            std::this_thread::sleep_for(5ms);
            Pump_With(company);
        }
    }

    // True once the server has told this bot of the player: in its welcome, or since.
    bool Heard_Of(uint8_t player_id) const
    {
        if (welcome)
            for (const auto& player : welcome->players)
                if (player.player_id == player_id)
                    return true;
        for (const Bytes& message : waiting)
            if ((Id_Of(message) == MSGID_NEW_PLAYER_JOINED || Id_Of(message) == MSGID_PLAYER_ENTERING_YOUR_MAP) &&
                message.size() > 1 && message[message[0] == ID_TIMESTAMP ? 6 : 1] == player_id)
                return true;
        return false;
    }

    void Send(const Bytes& bytes, int priority = LOW_PRIORITY)
    {
        host.Send(server, bytes.data(), bytes.size(), priority, RELIABLE_ORDERED, 0);
    }

    // Account, login, character, world, pumping the company meanwhile; false (with the step
    // named and what came of it) when a reply does not come or is a refusal. A connection the
    // link loses on the way is made again, as the login screen lets a person do: ENet's
    // handshake drops what the client sends until the server hears that its verification
    // arrived, and when losses hold that back for seconds, the client's own time-out can run out
    // first (in one run in thirty here). Once in the world, no loss is forgiven.
    bool Enter_World(const std::vector<Bot*>& company = {})
    {
        constexpr int ATTEMPTS = 3;
        for (int attempt = 1;; ++attempt) {
            if (Try_To_Enter(company, attempt > 1))
                return true;
            if (attempt == ATTEMPTS || (losses == 0 && host.Is_Connected(server)))
                return false;
            std::printf("%s lost its connection while entering the world: connecting again\n", name.c_str());
            lost_while_entering += losses;
            losses = 0;
            connected = false;
            waiting.clear();
            server = host.Connect(address, port);
        }
    }

    std::string name, address;
    uint16_t port = 0;
    Transport_Host host{Transport_Host::Role::CLIENT, Game_Time_Clock()};
    Peer_Id server = UNASSIGNED_PLAYER_ID;
    std::optional<To_Client::Welcome_To_The_Game> welcome;
    bool connected = false;
    std::chrono::steady_clock::time_point connected_at;
    int losses = 0;              // since entering the world
    int lost_while_entering = 0; // connections made again
    int32_t worst_offset = 0, worst_settled_offset = 0;
    int settled_samples = 0;
    // What a watcher keeps of the game: the numbered lines and the walker's latest relayed move.
    std::vector<int> lines_heard;
    std::optional<Relayed_Walk> walker_move;
    uint8_t walker_id = 0;

private:
    // Once through the steps. Again (after a lost connection), what the earlier attempt made
    // on the server may be there already: a taken account or character name is ours, and a login
    // refused as already logged in waits until the server has let the lost connection go.
    bool Try_To_Enter(const std::vector<Bot*>& company, bool again)
    {
        const auto started = std::chrono::steady_clock::now();
        while (!connected && std::chrono::steady_clock::now() < started + 20s) {
            std::this_thread::sleep_for(5ms);
            Pump_With(company);
        }
        if (!connected)
            return Say_Stuck("connection", std::nullopt);
        const auto accepted = [again](const std::optional<Bytes>& reply) {
            return reply && (reply->back() == 0 || (again && reply->back() == 1));
        };
        To_Server::Account_Creation_Request account;
        account.user_name = name;
        account.password = "botpass1";
        account.first_name = "Bot";
        account.last_name = name;
        account.email = name + "@bots.test";
        Send(Bytes_Of(account));
        auto created = Wait_For(MSGID_ACCOUNT_CREATION_REPLY, company);
        if (!accepted(created))
            return Say_Stuck("account creation", created);
        std::optional<Bytes> login;
        for (const auto until = std::chrono::steady_clock::now() + 20s;;) {
            Send(Bytes_Of(To_Server::Login_Request{name, account.password}));
            login = Wait_For(MSGID_LOGIN_REQUEST_REPLY, company);
            if (!again || !login || login->back() != 2 || std::chrono::steady_clock::now() > until)
                break;
            for (const auto pause = std::chrono::steady_clock::now() + 500ms; std::chrono::steady_clock::now() < pause;) {
                std::this_thread::sleep_for(5ms);
                Pump_With(company);
            }
        }
        if (!login || login->back() != 0)
            return Say_Stuck("login", login);
        Send(Bytes_Of(To_Server::Character_Creation_Request{name}));
        auto character = Wait_For(MSGID_CHARACTER_CREATION_REPLY, company);
        if (!accepted(character))
            return Say_Stuck("character creation", character);
        Send(Bytes_Of(To_Server::Entering_World_Request{name}));
        auto welcome_bytes = Wait_For(MSGID_WELCOME_TO_THE_GAME, company);
        if (!welcome_bytes || !(welcome = Read_As<To_Client::Welcome_To_The_Game>(*welcome_bytes)))
            return Say_Stuck("entering the world", welcome_bytes);
        return true;
    }

    bool Say_Stuck(const char* step, const std::optional<Bytes>& reply)
    {
        std::string what = "no reply";
        if (reply) {
            what = "a reply of " + std::to_string(reply->size()) + " bytes ending";
            for (size_t i = reply->size() > 4 ? reply->size() - 4 : 0; i < reply->size(); ++i)
                what += " " + std::to_string((*reply)[i]);
        }
        const auto since = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - connected_at);
        std::printf("%s got no good answer to its %s: %s; %s, %d connection losses seen, %s\n", name.c_str(), step,
                    what.c_str(), connected ? ("connected " + std::to_string(since.count()) + " ms ago").c_str() : "never connected",
                    losses, host.Is_Connected(server) ? "connected now" : "not connected now");
        return false;
    }

    void Take(const Bytes& bytes)
    {
        uint32_t stamp = 0;
        if (Id_Of(bytes) == MSGID_CHAT_TEXT) {
            auto chat = Read_As<To_Client::Chat_Text>(bytes);
            if (chat && chat->chat_type == 0 && chat->speaker_id == walker_id && chat->text.rfind("line ", 0) == 0)
                lines_heard.push_back(std::atoi(chat->text.c_str() + 5));
            return;
        }
        if (Id_Of(bytes) == MSGID_PLAYER_MOVING) {
            auto move = Read_As<To_Client::Player_Moving>(bytes, &stamp);
            if (move && move->player_id == walker_id)
                walker_move = Relayed_Walk{stamp, move->x, move->y, float(move->target_x), float(move->target_y)};
            return;
        }
        waiting.push_back(bytes);
    }

    std::deque<Bytes> waiting;
};

// Pumps every bot for the given time.
void Run_For(std::vector<Bot*> bots, std::chrono::milliseconds time)
{
    const auto end = std::chrono::steady_clock::now() + time;
    while (std::chrono::steady_clock::now() < end) {
        for (Bot* bot : bots)
            bot->Pump();
        std::this_thread::sleep_for(5ms);
    }
}

// Pumps every bot until done() holds, at most for the limit; answers whether it held. A loaded
// machine or a bad run of losses can take much longer than the link's round trips suggest.
template <typename Done> bool Run_Until(std::vector<Bot*> bots, Done done, std::chrono::milliseconds limit)
{
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        Run_For(bots, 5ms);
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s SERVER_ADDRESS PORT\n", argv[0]);
        return 2;
    }
    const std::string address = argv[1];
    const auto port = uint16_t(std::atoi(argv[2]));
    const std::string run = std::to_string(GetTime() % 100000);

    Bot walker("walker" + run, address, port), first("watcherA" + run, address, port),
        second("watcherB" + run, address, port);
    std::vector<Bot*> bots = {&walker, &first, &second};
    for (size_t entered = 0; entered < bots.size(); ++entered)
        if (!bots[entered]->Enter_World({bots.begin(), bots.begin() + entered}))
            return 1;
    for (Bot* watcher : {&first, &second})
        watcher->walker_id = walker.welcome->player_id;
    walker.walker_id = walker.welcome->player_id;
    Check(Run_Until(bots, [&] { return walker.Heard_Of(first.welcome->player_id) && walker.Heard_Of(second.welcome->player_id); }, 20s),
          "the walker hears of both watchers");

    // Three legs away from the watchers (bodies block the server's walkers, not the clients'
    // pictures of them), each walked to its end; a numbered line every 150 ms.
    float x = walker.welcome->x, y = walker.welcome->y;
    float away_x = x - (first.welcome->x + second.welcome->x) / 2, away_y = y - (first.welcome->y + second.welcome->y) / 2;
    const float away = std::hypot(away_x, away_y);
    away_x = away > 1 ? away_x / away : 1;
    away_y = away > 1 ? away_y / away : 0;
    const float legs[][2] = {{away_x * 60, away_y * 60},
                             {away_x * 40 - away_y * 30, away_y * 40 + away_x * 30},
                             {away_x * 40 + away_y * 30, away_y * 40 - away_x * 30}};
    int line = 0;
    uint16_t last_target_x = 0, last_target_y = 0;
    for (const auto& leg : legs) {
        // The target is where the centre goes; the position sent is the body's top-left.
        const float centre_x = x + CHARACTER_WIDTH / 2, centre_y = y + CHARACTER_HEIGHT / 2;
        To_Server::Player_Moving move{x, y, uint16_t(centre_x + leg[0]), uint16_t(centre_y + leg[1])};
        walker.Send(Bytes_Of(move, true), HIGH_PRIORITY);
        last_target_x = move.target_x;
        last_target_y = move.target_y;
        x = float(move.target_x) - CHARACTER_WIDTH / 2;
        y = float(move.target_y) - CHARACTER_HEIGHT / 2;
        const auto walk = std::chrono::milliseconds(int(std::hypot(leg[0], leg[1]) / WALK_SPEED * 1000) + 600);
        const auto end = std::chrono::steady_clock::now() + walk;
        while (std::chrono::steady_clock::now() < end) {
            if (line < LINES)
                walker.Send(Bytes_Of(To_Server::Chat_Text{"line " + std::to_string(line++)}));
            Run_For(bots, 150ms);
        }
    }
    while (line < LINES) {
        walker.Send(Bytes_Of(To_Server::Chat_Text{"line " + std::to_string(line++)}));
        Run_For(bots, 150ms);
    }
    // Everything resent and delivered, and the last leg walked to its end as the watchers make it
    // out; what is still missing then, the checks below tell.
    Run_Until(bots, [&] {
        for (Bot* watcher : {&first, &second})
            if (watcher->lines_heard.size() < LINES || !watcher->walker_move ||
                !watcher->walker_move->Ended_At(last_target_x, last_target_y, GetTime()))
                return false;
        return true;
    }, 30s);

    Bot late("late" + run, address, port);
    const bool late_entered = late.Enter_World(bots);
    bots.push_back(&late);
    Check(late_entered, "a late bot enters the world over the impaired link");
    Run_For(bots, 1s);

    std::vector<int> expected;
    for (int i = 0; i < LINES; ++i)
        expected.push_back(i);
    for (Bot* watcher : {&first, &second})
        Check(watcher->lines_heard == expected, watcher->name + " heard all " + std::to_string(LINES) +
                                                    " lines once and in order (heard " +
                                                    std::to_string(watcher->lines_heard.size()) + ")");

    if (late_entered) {
        const To_Client::Welcome_Player* on_server = nullptr;
        for (const auto& player : late.welcome->players)
            if (player.player_id == walker.welcome->player_id)
                on_server = &player;
        Check(on_server && !on_server->walking, "the server has the walker standing");
        for (Bot* watcher : {&first, &second}) {
            float px = 0, py = 0;
            if (watcher->walker_move)
                watcher->walker_move->Position_At(GetTime(), px, py);
            const bool near = on_server && watcher->walker_move && std::fabs(px - on_server->x) <= 1 &&
                              std::fabs(py - on_server->y) <= 1;
            char where[160];
            std::snprintf(where, sizeof where, " (watcher %.1f, %.1f; server %.1f, %.1f)", px, py,
                          on_server ? on_server->x : -1.0f, on_server ? on_server->y : -1.0f);
            Check(near, watcher->name + " holds the walker where the server has it" + where);
        }
    }

    for (Bot* bot : bots) {
        Check(bot->losses == 0 && bot->host.Is_Connected(bot->server), bot->name + " was never disconnected in the world");
        if (bot->lost_while_entering)
            std::printf("%s connected again %d times while entering\n", bot->name.c_str(), bot->lost_while_entering);
        const std::string offsets = " (worst " + std::to_string(bot->worst_settled_offset) + " ms over " +
                                    std::to_string(bot->settled_samples) + " samples; before that " +
                                    std::to_string(bot->worst_offset) + " ms)";
        if (bot == &late)
            std::printf("%s clock offset estimate, too short a stay to settle: worst %d ms\n", bot->name.c_str(),
                        bot->worst_offset);
        else {
            Check(bot->settled_samples > 0 && bot->worst_settled_offset <= OFFSET_BOUND_MS,
                  bot->name + " clock offset estimate within " + std::to_string(OFFSET_BOUND_MS) +
                      " ms once settled" + offsets);
            std::printf("%s: %s clock offset goal of %d ms once settled\n",
                        bot->worst_settled_offset <= OFFSET_GOAL_MS ? "met" : "MISSED", bot->name.c_str(),
                        OFFSET_GOAL_MS);
        }
    }
    std::printf("round trip measured by the walker's clock pings: %u ms\n", walker.host.Last_Ping(walker.server));
    std::printf("impaired network: %s\n", failures ? "FAILED" : "passed");
    return failures ? 1 : 0;
}
