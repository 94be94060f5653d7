/*
 * Plays one headless client as a state machine that its owner advances by calling Update often.
 * Start only prepares the client and Update opens the connection; each reply handled then sends
 * the next request, until the welcome creates the body and the state becomes Playing. From there
 * Play moves that body on the local copy of the map and sends walks, shots and chat when their
 * timers run out, while the messages received keep the table of other players current. Failures
 * before playing lead back to Waiting with a longer pause or end in Gone, and a connection lost
 * while playing goes straight to Gone.
 */
#include "bot/bot.h"

#include "game/character_rules.h"
#include "game/clock.h"
#include "game/walk.h"
#include "game/weapon_rules.h"
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "server/common/character_body.h"
#include "server/common/world_maps.h"

#include <cmath>
#include <deque>
#include <iostream>
#include <set>

namespace {

const char* const LINES[] = {
    "Nice weather in the city today.", "Anyone seen the library?", "Watch out, rockets!",
    "Meet me at the fountain.", "Who runs the inn?", "I am just a bot passing by.",
};

// Counted per axis, so the search covers a square of at most 21 by 21 tiles, 441 in all.
constexpr int SEARCH_TILES = 10; // a walk goes at most this many tiles from where the bot stands

// What the transport's goodbye before playing means to the bot.
std::string Closed_Because(uint8_t id)
{
    switch (id) {
    case ID_NO_FREE_INCOMING_CONNECTIONS: return "the server is full";
    case ID_DISCONNECTION_NOTIFICATION: return "the server closed the connection";
    // Handle passes on three ids only, so this is the text for ID_CONNECTION_LOST.
    default: return "the connection was lost or refused";
    }
}

} // namespace

// Grants a start at most once per interval and books the next slot only when it grants one, so a
// refused bot simply asks again on its next Update.
bool Connect_Pacer::Take(uint32_t now)
{
    if (per_second == 0)
        return true;
    // The signed difference keeps the comparison right when the 32-bit millisecond clock wraps.
    // The started flag is needed because next is still 0 before the first grant and says nothing
    // about time.
    if (started && int32_t(now - next) < 0)
        return false;
    // Evenly spaced, and never saved up: a pause does not buy a burst afterwards.
    next = now + (1000 + per_second - 1) / per_second;
    started = true;
    return true;
}

Bot::Bot(Bot_Settings settings, const World_Maps& maps, uint32_t seed, Connect_Pacer* pacer)
    : settings(std::move(settings)), maps(maps), random(seed), pacer(pacer)
{
    world.diagnostics = false; // a line for every wall of every bot
}

Bot::~Bot()
{
    Stop();
}

// False until the welcome has created the body, and again after Stop; x and y are then left
// untouched.
bool Bot::Position(float& x, float& y) const
{
    if (!body)
        return false;
    x = body->x;
    y = body->y;
    return true;
}

// Opens no connection itself. The version goes in with its terminating zero, hence the size plus
// one, and next_try is set to the present so that the first Update may connect if the pacer
// agrees.
void Bot::Start()
{
    client.SetStaticClientData(UNASSIGNED_PLAYER_ID, settings.version.c_str(), settings.version.size() + 1);
    client.Set_Local_Address(settings.local_address);
    client.StartOccasionalPing();
    state = State::Waiting;
    next_try = GetTime();
}

// The try is counted before the connection is opened, so one that fails at once also uses up a try
// and lengthens the next pause.
void Bot::Connect(uint32_t now)
{
    ++tries;
    connecting_since = now;
    state = State::Connecting;
    if (!client.Connect(settings.host.c_str(), settings.port, 0, 0, 0))
        Try_Again("cannot open a connection to " + settings.host, now);
}

// Ends this connection and schedules another. With the defaults the pauses are 1000, 2000 and 4000
// ms after the first three tries, and a fourth failure gives up.
void Bot::Try_Again(const std::string& why, uint32_t now)
{
    if (tries >= settings.tries)
        return Give_Up(why + " (tried " + std::to_string(tries) + " times)");
    // Packets still queued from the old connection must go before the next one starts, or a late
    // goodbye or reply would be taken for an answer to the new attempt.
    client.Drop_Connection();
    while (Packet* stale = client.Receive())
        client.DeallocatePacket(stale);
    state = State::Waiting;
    // tries is at least 1 here because Connect has run, so the shift starts at 0; the cap of 16
    // keeps it below the width of the 32-bit pause.
    next_try = now + (settings.first_pause_ms << std::min(tries - 1, 16));
}

// Leaves problem as it was, so a bot stopped by its owner keeps an empty reason. Resetting the
// body and setting Gone together keeps the rule that a Playing bot has a body.
void Bot::Stop()
{
    if (client.IsConnected())
        client.Disconnect(100);
    body.reset();
    if (state != State::Gone)
        state = State::Gone;
}

// Leaves the connection to Stop. Update goes on taking packets in this state, and Handle drops
// them.
void Bot::Give_Up(const std::string& why)
{
    problem = why;
    state = State::Gone;
    std::cerr << "bot " << settings.user << ": " << why << std::endl;
}

// The message type carries its own priority, reliability and channel, so a caller cannot pair a
// message with the wrong delivery. Walks, shots and chat are built by their own functions and sent
// without this.
template <typename Message> void Bot::Send(const Message& message)
{
    Bit_Stream stream;
    Write_Message(stream, message);
    client.Send(stream, Message::DELIVERY.priority, Message::DELIVERY.reliability, Message::DELIVERY.channel);
}

// Evenly spread from half the mean to one and a half times it: 2000 gives 1000 to 3000 ms. A mean
// of 0 gives 0, so the callers test for "never" themselves.
uint32_t Bot::Pause(uint32_t mean_ms)
{
    std::uniform_int_distribution<uint32_t> around(mean_ms / 2, mean_ms + mean_ms / 2);
    return around(random);
}

void Bot::Update(uint32_t now)
{
    if (state == State::Waiting) {
        if (int32_t(now - next_try) >= 0 && (!pacer || pacer->Take(now)))
            Connect(now);
        return;
    }
    // Only an attempt still without an answer can time out here; the unsigned difference stays
    // right when the clock wraps.
    if (state == State::Connecting && now - connecting_since >= settings.connect_timeout_ms)
        return Try_Again("no answer to its connection", now);
    while (Packet* packet = client.Receive()) {
        // Counts game messages and timestamped packets only, which leaves the transport's own
        // connection events out of the load figures.
        if (packet->length > 0 && (packet->data[0] == ID_TIMESTAMP || packet->data[0] >= FIRST_GAME_MESSAGE_ID)) {
            ++packets_received;
            bytes_received += packet->length;
        }
        // Handle may call Try_Again, which empties the queue but not the packet in hand, so this
        // packet is still released below and the loop then finds nothing more.
        Handle(packet->data, packet->length, now);
        client.DeallocatePacket(packet);
    }
    if (state == State::Playing)
        Play(now);
    last_update = now;
}

void Bot::Handle(const uint8_t* data, size_t length, uint32_t now)
{
    if (length == 0 || state == State::Gone)
        return;
    const uint8_t first = data[0];
    // The transport's events are a single byte, so the length is checked too; anything else goes
    // on to the header reader.
    if (length == 1 && first == ID_CONNECTION_REQUEST_ACCEPTED) {
        Send(To_Server::Account_Creation_Request{settings.user, settings.password, "Bot", "Bot", "bot@example.org"});
        state = State::Creating_Account;
        return;
    }
    if (length == 1 && (first == ID_DISCONNECTION_NOTIFICATION || first == ID_CONNECTION_LOST ||
                        first == ID_NO_FREE_INCOMING_CONNECTIONS)) {
        // Losing the connection in the middle of play is final; before that it costs only one try.
        if (state == State::Playing)
            Give_Up(Closed_Because(first) + " while it played");
        else
            Try_Again(Closed_Because(first), now);
        return;
    }
    Bit_Reader in(data, length);
    Message_Header header;
    if (!Read_Header(in, header))
        return;
    if (state == State::Playing)
        Handle_Play(header.id, header, in, now);
    else
        Handle_Reply(header.id, in, now);
}

// Each accepted reply sends the next request and moves the state on. The reply's id alone selects
// the step, so the state is not checked against it.
void Bot::Handle_Reply(uint8_t id, Bit_Reader& in, uint32_t now)
{
    switch (id) {
    case MSGID_STATIC_DATA:
        Give_Up("the server wants another client version");
        return;
    case MSGID_ACCOUNT_CREATION_REPLY: // 0 made, 1 there already: either way it can log in now
        Send(To_Server::Login_Request{settings.user, settings.password});
        state = State::Logging_In;
        return;
    case MSGID_LOGIN_REQUEST_REPLY: {
        // 1 is also the answer of a server too busy to check it, or holding this address back
        // for a while; 2, this account logged in already, perhaps by a bot that just left.
        To_Client::Login_Request_Reply reply;
        if (!Read_Message(in, reply) || reply.result != 0)
            return Try_Again(reply.result == 2 ? "its account is logged in already"
                                               : "login refused as an invalid user name or password",
                             now);
        Send(To_Server::Character_Selection_Request{});
        state = State::Listing;
        return;
    }
    case MSGID_CHARACTER_SELECTION_REPLY: {
        To_Client::Character_Selection_Reply reply;
        if (!Read_Message(in, reply) || reply.result != 0)
            return Give_Up("no character list");
        // The character is created only when no listed name matches exactly; otherwise the
        // creation step is skipped.
        for (const std::string& name : reply.names) {
            if (name == settings.character) {
                Send(To_Server::Entering_World_Request{settings.character});
                state = State::Entering;
                return;
            }
        }
        Send(To_Server::Character_Creation_Request{settings.character});
        state = State::Creating_Character;
        return;
    }
    case MSGID_CHARACTER_CREATION_REPLY: {
        To_Client::Character_Creation_Reply reply;
        if (!Read_Message(in, reply) || reply.result != 0)
            return Give_Up("character " + settings.character + " refused (" + std::to_string(reply.result) + ")");
        Send(To_Server::Entering_World_Request{settings.character});
        state = State::Entering;
        return;
    }
    case MSGID_WELCOME_TO_THE_GAME: {
        To_Client::Welcome_To_The_Game welcome;
        if (!Read_Message(in, welcome))
            return Give_Up("a welcome that does not parse");
        player_id = welcome.player_id;
        map_id = welcome.map_id;
        // The body must exist before the state becomes Playing, because Play and Handle_Play use
        // it without a check.
        body = Character_Body(map_id, welcome.x, welcome.y);
        for (const auto& listed : welcome.players)
            others[listed.player_id] = {listed.x, listed.y};
        state = State::Playing;
        has_played = true;
        // Each timer starts with its own random pause, so bots that enter together do not all act
        // at the same moment.
        next_walk = now + Pause(settings.walk_pause_ms);
        next_fire = now + Pause(settings.fire_pause_ms);
        next_chat = now + Pause(settings.chat_pause_ms);
        return;
    }
    default:
        return; // the server's texts and notices while getting there
    }
}

void Bot::Handle_Play(uint8_t id, const Message_Header& header, Bit_Reader& in, uint32_t now)
{
    if (on_message) {
        // The callback reads from its own copy, so the bot's reading below still starts right
        // after the header.
        Bit_Reader copy = in;
        on_message(id, header, copy);
    }
    switch (id) {
    case MSGID_NEW_PLAYER_JOINED: {
        To_Client::New_Player_Joined joined;
        if (Read_Message(in, joined))
            others[joined.player_id] = {joined.x, joined.y};
        return;
    }
    case MSGID_PLAYER_DISCONNECTED: {
        To_Client::Player_Disconnected gone;
        if (Read_Message(in, gone))
            others.erase(gone.player_id);
        return;
    }
    case MSGID_PLAYER_MOVING: {
        To_Client::Player_Moving moving;
        // A move does not add a player: only someone already listed, joined or arrived on this map
        // is updated.
        if (Read_Message(in, moving) && others.count(moving.player_id))
            others[moving.player_id] = {moving.x, moving.y};
        return;
    }
    case MSGID_PLAYER_ENTERING_YOUR_MAP: {
        To_Client::Player_Entering_Your_Map arriving;
        if (Read_Message(in, arriving))
            others[arriving.player_id] = {arriving.x, arriving.y};
        return;
    }
    case MSGID_PLAYER_LEAVING_YOUR_MAP: {
        To_Client::Player_Leaving_Your_Map leaving;
        if (Read_Message(in, leaving))
            others.erase(leaving.player_id);
        return;
    }
    case MSGID_YOUR_ENTERING_A_MAP: {
        To_Client::Your_Entering_A_Map entering;
        if (!Read_Message(in, entering))
            return;
        map_id = entering.map_id;
        body->map_id = map_id;
        body->x = entering.x;
        body->y = entering.y;
        // The old walk's target belongs to the map just left, and the players known there must go
        // as well before the new list is stored.
        Stop_Walking(*body);
        others.clear();
        for (const auto& listed : entering.players)
            others[listed.player_id] = {listed.x, listed.y};
        next_walk = now + Pause(settings.walk_pause_ms);
        return;
    }
    case MSGID_PLAYER_DIED: {
        To_Client::Player_Died died;
        if (Read_Message(in, died) && died.player_id == player_id) {
            body->x = died.x;
            body->y = died.y;
            Stop_Walking(*body);
        }
        return;
    }
    default:
        return;
    }
}

void Bot::Play(uint32_t now)
{
    const World_Map* map = maps.Find(map_id);
    if (!map)
        return;
    world.grid = &map->grid;
    // The body advances by the time since the previous Update. The first Update has no earlier
    // time to measure from, so nothing moves then.
    if (const int ms = int(now - last_update); last_update != 0 && ms > 0)
        Walk(world, *body, ms);
    // Both branches share next_walk: a standing bot waits the walk pause, a walking one the click
    // pause. With a click pause of 0 the timer is left alone until the walk ends.
    if (settings.walk_pause_ms && !Walking(*body) && int32_t(now - next_walk) >= 0) {
        Walk_Somewhere();
        next_walk = now + Pause(settings.walk_pause_ms);
    } else if (settings.click_pause_ms && Walking(*body) && int32_t(now - next_walk) >= 0) {
        Walk_Somewhere();
        next_walk = now + Pause(settings.click_pause_ms);
    }
    if (settings.fire_pause_ms && int32_t(now - next_fire) >= 0) {
        Fire_At_Nearest(now);
        next_fire = now + Pause(settings.fire_pause_ms);
    }
    if (settings.chat_pause_ms && int32_t(now - next_chat) >= 0) {
        Say_Something();
        next_chat = now + Pause(settings.chat_pause_ms);
    }
}

void Bot::Walk_Somewhere()
{
    const World_Map& map = *maps.Find(map_id);
    // The open tiles the feet can reach from here, a few tiles around.
    const int start_column = int(body->x + body->width * 0.5f) / TILE_SIZE;
    // The body's position is its top left corner, so the search starts from the tile under the
    // bottom row of pixels, halfway across.
    const int start_row = int(body->y + body->height - 1) / TILE_SIZE;
    std::vector<std::pair<int, int>> reached;
    std::set<std::pair<int, int>> seen{{start_column, start_row}};
    std::deque<std::pair<int, int>> open{{start_column, start_row}};
    while (!open.empty()) {
        const auto [column, row] = open.front();
        open.pop_front();
        reached.push_back({column, row});
        for (const auto& [dc, dr] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const std::pair<int, int> next{column + dc, row + dr};
            // Tiles are marked as seen when queued, not when taken out, so none is queued twice.
            // Steps go in four directions only.
            if (std::abs(next.first - start_column) > SEARCH_TILES || std::abs(next.second - start_row) > SEARCH_TILES ||
                seen.count(next) || (Tile_Flags(map.grid, next.first, next.second) & TILE_SOLID))
                continue;
            seen.insert(next);
            open.push_back(next);
        }
    }
    // A point whose straight way is clear, if one of a few tries finds it.
    std::uniform_int_distribution<size_t> pick(0, reached.size() - 1);
    // Reachable by tiles does not mean reachable in a straight line, which is how a walk goes. If
    // eight picks all fail no order is sent, and the caller's next pause leads to another attempt.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const auto [column, row] = reached[pick(random)];
        // The feet (the lower 17 pixels) in the middle of the tile.
        const float target_x = float(column * TILE_SIZE + TILE_SIZE / 2);
        // The target is the body's centre. For a body 37 high the feet end at 6 + 18.5 = 24.5
        // below the tile's top, and its lower 17 pixels centre on 16.
        const float target_y = float(row * TILE_SIZE + 6);
        const float to_x = target_x - body->width * 0.5f, to_y = target_y - body->height * 0.5f;
        if (!map.Clear_Path(body->x, body->y, to_x, to_y, body->width, body->height))
            continue;
        Bit_Stream stream;
        std::string error;
        if (!Build_Player_Moving(stream, GetTime(), body->x, body->y, target_x, target_y, error))
            return;
        client.Send(stream, PLAYER_MOVING_DELIVERY.priority, PLAYER_MOVING_DELIVERY.reliability,
                    PLAYER_MOVING_DELIVERY.channel);
        // Gives the bot's own body the same start and target as the message, so that its local
        // walk follows what the server was told.
        Order_From(*body, body->x, body->y, target_x, target_y);
        ++moves_sent;
        return;
    }
}

void Bot::Fire_At_Nearest(uint32_t now)
{
    const Seen_Player* nearest = nullptr;
    // Starting from the range makes it the limit: a player at exactly that distance is not chosen.
    float best = settings.fire_range;
    for (const auto& [id, seen] : others) {
        const float distance = std::hypot(seen.x - body->x, seen.y - body->y);
        // The server's player lists are stored unfiltered, so the bot's own id is excluded here.
        if (id != player_id && distance < best) {
            best = distance;
            nearest = &seen;
        }
    }
    if (!nearest)
        return;
    std::uniform_int_distribution<int> any_kind(0, int(WEAPON_KINDS) - 1);
    const int kind = any_kind(random);
    // Each weapon kind has its own interval. A kind still waiting is not replaced by another; the
    // shot is skipped until the next fire pause. The fired flag keeps the initial 0 in last_shot
    // from counting as a shot.
    if (fired[kind] && now - last_shot[kind] < WEAPON_RULES[kind].interval_ms)
        return;
    const float spawn_x = body->x + SPAWN_OFFSET_X, spawn_y = body->y + SPAWN_OFFSET_Y;
    const float aim_x = nearest->x + body->width * 0.5f, aim_y = nearest->y + body->height * 0.5f;
    // A target on top of the spawn point would give the shot no direction.
    if (std::fabs(aim_x - spawn_x) < SAME_POINT && std::fabs(aim_y - spawn_y) < SAME_POINT)
        return;
    Bit_Stream stream;
    Build_Weapon_Fired(stream, GetTime(), uint8_t(kind), spawn_x, spawn_y, aim_x, aim_y);
    client.Send(stream, WEAPON_FIRED_DELIVERY.priority, WEAPON_FIRED_DELIVERY.reliability, WEAPON_FIRED_DELIVERY.channel);
    fired[kind] = true;
    last_shot[kind] = now;
    ++shots_sent;
}

void Bot::Say_Something()
{
    std::uniform_int_distribution<size_t> pick(0, std::size(LINES) - 1);
    Bit_Stream stream;
    Build_Chat_Text(stream, LINES[pick(random)]);
    client.Send(stream, CHAT_TEXT_DELIVERY.priority, CHAT_TEXT_DELIVERY.reliability, CHAT_TEXT_DELIVERY.channel);
}
