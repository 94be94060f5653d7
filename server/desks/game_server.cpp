/*
 * Holds the sessions of connected clients and leads every packet from the transport to the method
 * that answers it. Handle sorts out connection events, Receive charges, holds or parses what the
 * client sent, and Dispatch checks it against the session's phase. Tick does the work that is due
 * with time: password answers, limits, the world's step and saving. Many of these calls can end in
 * Forget, which destroys the session, so a caller must not touch its reference after throwing a
 * client out or releasing its held packets.
 */
#include "server/desks/game_server.h"

#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/transport_wire.h"
#include "server/world/client_link.h"
#include "server/store/game_store.h"
#include "server/world/name_rules.h"
#include "server/store/password_hash.h"
#include "server/store/password_worker.h"
#include "server/common/server_log.h"
#include "server/world/shared_world.h"

#include <arpa/inet.h>

#include <algorithm>

namespace {

constexpr Delivery SESSION_DELIVERY{HIGH_PRIORITY, RELIABLE_ORDERED, APPLICATION_CHANNEL};

uint32_t Ip_Of(const std::string& address)
{
    const std::string host = address.substr(0, address.find(':'));
    in_addr parsed{};
    return inet_pton(AF_INET, host.c_str(), &parsed) == 1 ? ntohl(parsed.s_addr) : 0;
}

// Static data is the client's version text and its terminating zero.
std::string Version_Text(const uint8_t* data, size_t length)
{
    std::string text(reinterpret_cast<const char*>(data), length);
    // Text without a zero is kept whole, since find then returns npos; whatever follows a zero is
    // dropped.
    return text.substr(0, text.find('\0'));
}

Input_Budget_Limits Input_Limits_Of(const Server_Options& options)
{
    return {uint32_t(options.moves_per_second), uint32_t(options.shots_per_second),
            uint32_t(options.chat_lines_per_second), uint32_t(options.fan_out_per_second)};
}

// limits is a copy, so the caller's own stays as it was. The operator's option replaces one field
// and the others keep their values.
Password_Queue_Limits Queue_Limits(Password_Queue_Limits limits, const Server_Options& options)
{
    limits.checks_per_address_minute = uint32_t(options.password_checks_per_minute);
    return limits;
}

Login_Throttle_Limits Throttle_Limits(Login_Throttle_Limits limits, const Server_Options& options)
{
    limits.checks_per_account_hour = uint32_t(options.account_checks_per_hour);
    return limits;
}

World_Rules Rules_Of(const Server_Options& options)
{
    World_Rules rules;
    rules.evade_percent = options.evade_percent;
    rules.world_name = options.world;
    return rules;
}

} // namespace

// Members are built in the order the class declares them, not in the order of this list. clock_ms
// starts from clock_read, and the world is handed players and outbox, so these must be declared
// before what uses them.
Game_Server::Game_Server(const Server_Options& options, Game_Store& store, Spawn_Source& spawns,
                         Client_Link& link, Game_Server_Limits limits)
    : options(options), motd(options.motd), store(store), spawns(spawns), link(link), limits(limits),
      password_worker(std::make_unique<Password_Worker>(limits.password_threads)),
      throttle(Throttle_Limits(limits.throttle, options)), account_creations(uint32_t(options.accounts_per_hour), 3600'000),
      all_account_creations(uint32_t(options.all_accounts_per_hour), 3600'000, GetTime()), // Now_Ms() starts there
      password_queue(Queue_Limits(limits.password_queue, options)),
      dummy_hash(Hash_Password("no such account").value_or("")), clock_read(GetTime()),
      clock_ms(clock_read), outbox(link),
      world(std::make_unique<Shared_World>(World_Maps::Load(options.data_dir), players, outbox,
                                           Rules_Of(options)))
{
    started_ms = Now_Ms();
    // This world is starting, so whatever it held before is no longer online.
    stale_leases = store.Drop_Leases(options.world);
}

// The constructor only stored the result of dropping the leases; it is reported here. Below zero
// means the store failed, and zero is not worth a line.
void Game_Server::Log_Start()
{
    if (stale_leases < 0)
        Log_Error("could not drop the leases an earlier run of world " + Quoted(options.world) +
                  " left: " + store.Last_Error());
    else if (stale_leases > 0)
        Log_Info("dropped " + std::to_string(stale_leases) + " stale character leases an earlier run of world " +
                 Quoted(options.world) + " left");
}

// Defined here, where Password_Worker and Shared_World are complete types, which unique_ptr needs
// in order to delete them.
Game_Server::~Game_Server() = default;

uint64_t Game_Server::Now_Ms() const
{
    // The game's clock (which tests can drive), widened: read far more often than every 49 days,
    // the difference since the last read never wraps.
    const uint32_t now = GetTime();
    // Unsigned subtraction carries over the wrap: from 4294967290 to 10 it gives 16, and the
    // 64-bit sum just goes on growing.
    clock_ms += uint32_t(now - clock_read);
    clock_read = now;
    return clock_ms;
}

// A line has to get past the session's own log limit and, when account is given, the allowance of
// that account too. Many addresses failing on one account thus draw on one allowance. Trusted
// sessions are not held to an account's.
void Game_Server::Log_About(Session& session, Log_Level level, const std::string& text, const std::string& account)
{
    const uint32_t now = GetTime();
    const std::shared_ptr<Log_Share> about =
        account.empty() || session.trusted ? nullptr : log_allowances.For(Account_Key(account), now);
    if (auto line = session.log_lines.Admit(text, now, about.get()))
        Server_Log(level, *line);
}

std::string Game_Server::Account_Key(const std::string& user_name)
{
    // Addresses are keys in the same table, so the prefix keeps an account named like an address
    // apart from that address.
    return "account " + Quoted(Lower_Case(user_name));
}

void Game_Server::Send(Peer_Id peer, const Bit_Stream& message)
{
    // What the world has queued goes out first, so that this message does not overtake news that
    // came before it. A failed send is logged and the session stays.
    outbox.Deliver();
    if (!link.Send(peer, message, SESSION_DELIVERY))
        Log_Warning("could not send message " + std::to_string(message.Length_In_Bytes() ? message.Data()[0] : 0) +
                    " to peer " + std::to_string(peer));
}

void Game_Server::Handle(const Packet& packet)
{
    auto found = sessions.find(packet.sender);
    if (packet.length == 0) {
        if (found != sessions.end())
            Throw_Out(found->second, "unparsable packet: empty");
        return;
    }
    const uint8_t id = packet.data[0];
    // Only a peer without a session can connect. From one that has a session, the same byte goes
    // on to Receive and is judged as something the client sent.
    if (packet.length == 1 && id == ID_NEW_INCOMING_CONNECTION && found == sessions.end()) {
        Connect(packet.sender, packet.arrived_at);
        return;
    }
    if (found == sessions.end())
        return; // what was queued from a peer already sent away
    Session& session = found->second;
    // The transport hands connection events over as one-byte packets on the same road as the
    // peer's own: a peer still connected did not send its own goodbye.
    const bool event_id = id == ID_DISCONNECTION_NOTIFICATION || id == ID_CONNECTION_LOST;
    if (packet.length == 1 && event_id && !link.Is_Connected(packet.sender)) {
        Leave(session, id == ID_DISCONNECTION_NOTIFICATION ? "left" : "lost its connection");
        return;
    }
    Receive(session, packet.data, packet.length, packet.arrived_at);
}

// Turns the transport's 32-bit stamp into this server's 64-bit time. With the clock at 5000, a
// packet stamped 4800 arrived 200 ms ago; one stamped 5010 would come out at -10 and is taken as
// arriving now.
uint64_t Game_Server::Arrival_Ms(uint32_t arrived_at) const
{
    return Now_Ms() - uint32_t(std::max<int32_t>(0, int32_t(GetTime() - arrived_at)));
}

// The session is built in full but stored only at the end, so a refused connection leaves nothing
// to forget and is just closed on the link.
void Game_Server::Connect(Peer_Id peer, uint32_t arrived_at)
{
    Session session;
    session.peer = peer;
    session.address = link.Peer_Address(peer);
    session.ip = Ip_Of(session.address);
    session.trusted = !options.trusted_address.empty() && session.ip == Ip_Of(options.trusted_address);
    session.connected_ms = session.heard_ms = Arrival_Ms(arrived_at);
    if (!session.trusted)
        session.log_lines = Warning_Limit(log_allowances.For(session.address.substr(0, session.address.find(':')), GetTime()));
    session.budget = Packet_Budget(limits.budget, session.connected_ms);
    session.input = Input_Budget(Input_Limits_Of(options), session.connected_ms);
    // Connections that never log in may not take the slots kept for players who did.
    const int most_not_logged_in = int(MAXIMUM_SERVER_PEERS) - options.reserved_slots;
    const auto not_logged_in = std::count_if(sessions.begin(), sessions.end(),
                                             [](const auto& entry) { return !entry.second.has_logged_in; });
    // The new connection is not in the count yet. If there were 100 slots with 20 reserved, 80
    // connections could be without a login, and the next would get in only if Make_Room closed one
    // of them. A trusted address skips this.
    if (!session.trusted && not_logged_in >= most_not_logged_in &&
        !Make_Room(size_t(not_logged_in), session.connected_ms)) {
        Log_About(session, Log_Level::Warning, "client " + session.Who() + " refused: " + std::to_string(not_logged_in) +
                    " connections have not logged in; the other " + std::to_string(options.reserved_slots) +
                    " slots are kept for players");
        link.Close_Peer(peer, DISCONNECT_SERVER_FULL);
        return;
    }
    Log_About(session, Log_Level::Info, "client " + session.Who() + " connected");
    sessions.emplace(peer, std::move(session));
}

// Closes the connection that has been silent longest among those that never logged in. One
// awaiting its password is passed over, since there the client is waiting for the server.
bool Game_Server::Make_Room(size_t not_logged_in, uint64_t now)
{
    Session* idlest = nullptr;
    for (auto& [peer, session] : sessions)
        if (!session.has_logged_in && !session.awaiting_password && (!idlest || session.heard_ms < idlest->heard_ms))
            idlest = &session;
    // If even the idlest was heard from too recently, no other can qualify, and the newcomer is
    // refused.
    if (!idlest || now < idlest->heard_ms + limits.idle_before_making_room_ms)
        return false;
    const Peer_Id peer = idlest->peer;
    Log_About(*idlest, Log_Level::Info,
              "client " + idlest->Who() + " closed to make room: idle " + std::to_string((now - idlest->heard_ms) / 1000) +
                  " s without logging in, the longest of the " + std::to_string(not_logged_in) +
                  " connections that have not; the other " + std::to_string(options.reserved_slots) +
                  " slots are kept for players");
    link.Close_Peer(peer, DISCONNECT_ON_PURPOSE);
    // Forget is enough here: a session that never logged in has no world to leave and no account
    // to log out of.
    Forget(peer);
    return true;
}

void Game_Server::Keep_Limits()
{
    const uint64_t now = Now_Ms();
    // Called on every tick but passes at most once a second, so the shed counts reported below
    // cover about a second.
    if (now - limits_enforced_ms < 1000)
        return;
    limits_enforced_ms = now;
    if (shed.moves || shed.chat)
        Log_Warning("behind: packets waited up to " + std::to_string(shed.longest_wait_ms) + " ms; shed " +
                    std::to_string(shed.moves) + " moves and " + std::to_string(shed.chat) +
                    " chat lines in the last second");
    shed = {};
    for (const Refused_Connects& refused : link.Take_Refused_Connects()) {
        std::string why;
        if (refused.over_rate)
            why += std::to_string(refused.over_rate) + " over " + std::to_string(options.connects_per_second) +
                   " a second";
        if (refused.over_cap)
            why += std::string(why.empty() ? "" : ", ") + std::to_string(refused.over_cap) + " with " +
                   std::to_string(options.sessions_per_address) + " connections from there already";
        // These attempts never got a session, so a limiter is made on the spot over the allowance
        // of their address.
        Warning_Limit from_there(log_allowances.For(refused.address, GetTime()));
        if (auto line = from_there.Admit("refused " + std::to_string(refused.over_rate + refused.over_cap) +
                                             " connection attempts from " + refused.address + ": " + why,
                                         GetTime()))
            Log_Warning(*line);
    }
    for (const std::string& summary : log_allowances.Summaries(GetTime()))
        Log_Warning(summary);
    const uint64_t deadline_ms = uint64_t(options.login_deadline_s) * 1000;
    // Collected first and closed afterwards: Forget erases from sessions, which must not happen
    // while the loop above walks through it.
    std::vector<Peer_Id> late;
    for (const auto& [peer, session] : sessions)
        if (!session.has_logged_in && !session.awaiting_password && now - session.connected_ms >= deadline_ms)
            late.push_back(peer);
    for (Peer_Id peer : late) {
        Session& session = sessions.at(peer);
        Log_About(session, Log_Level::Info, "client " + session.Who() + " closed: it did not log in within " +
                 std::to_string(options.login_deadline_s) + " s");
        link.Close_Peer(peer, DISCONNECT_ON_PURPOSE);
        Forget(peer);
    }
}

void Game_Server::Receive(Session& session, const uint8_t* data, size_t length, uint32_t arrived_at)
{
    // Charged as of its arrival: a server that fell behind and takes a second's packets at once
    // does not blame the client for its own delay.
    const uint64_t arrival_ms = Arrival_Ms(arrived_at);
    const uint32_t waited_ms = uint32_t(Now_Ms() - arrival_ms);
    // Never moved back, should a packet carry an earlier arrival than the one before.
    session.heard_ms = std::max(session.heard_ms, arrival_ms);
    // Charged before the packet is looked into, so that packets that do not parse, static data and
    // packets to be held all count.
    if (!session.budget.Take(arrival_ms, uint32_t(length))) {
        Throw_Out(session, "flood: more than " + std::to_string(limits.budget.packets_per_second) +
                               " packets or " + std::to_string(limits.budget.bytes_per_second) +
                               " bytes in a second");
        return;
    }
    // Taken before the check for waiting, and not a request for Dispatch. Handle has turned away
    // empty packets, so the first byte exists; it is the id, and the text starts behind it.
    if (data[0] == ID_RECEIVED_STATIC_DATA) {
        if (session.has_static_data) {
            Throw_Out(session, "sent its static data twice");
            return;
        }
        session.has_static_data = true;
        session.client_version = Version_Text(data + 1, length - 1);
        return;
    }
    // While an answer is outstanding, packets are kept unparsed in their order of arrival.
    // Dispatched now, a character request sent right behind a login would be thrown out for coming
    // before the login is done.
    if (session.Waiting()) {
        if (session.held.size() >= Session::MAX_HELD_PACKETS) {
            Throw_Out(session, "sent too much while its password or character was being waited for");
            return;
        }
        session.held.emplace_back(data, data + length);
        return;
    }
    const Parsed_Request parsed = Parse_Client_Request(data, length);
    if (!parsed.request) {
        Throw_Out(session, "unparsable packet: " + parsed.problem);
        return;
    }
    // Only packets handled on arrival can be shed; Release_Held goes straight to Dispatch.
    if (Shed(session, parsed, waited_ms))
        return;
    Dispatch(session, parsed);
}

// Drops moves and chat lines that waited too long while the server was behind; other requests
// always go through. The client is neither told nor blamed. The request must have been parsed.
bool Game_Server::Shed(const Session& session, const Parsed_Request& parsed, uint32_t waited_ms)
{
    const bool move = std::holds_alternative<To_Server::Player_Moving>(*parsed.request);
    const bool chat = std::holds_alternative<To_Server::Chat_Text>(*parsed.request);
    // Heavy means more than half the session's fan-out is used: at 1000 a second, 501 is heavy
    // (1002 > 1000) and 500 is not. Such a client has its own, separate waiting limit for both
    // kinds.
    const bool heavy = waited_ms >= limits.shed_heavy_after_ms &&
                       2 * session.input.Fan_Out_Used(session.heard_ms) > session.input.Fan_Out_Per_Second();
    if (!((move || chat) && heavy) && !(move && waited_ms >= limits.shed_moves_after_ms) &&
        !(chat && waited_ms >= limits.shed_chat_after_ms))
        return false;
    ++(move ? shed.moves : shed.chat);
    shed.longest_wait_ms = std::max(shed.longest_wait_ms, waited_ms);
    return true;
}

void Game_Server::Dispatch(Session& session, const Parsed_Request& parsed)
{
    // A copy, because parsed is const while Create_Account and Log_In take their request by a
    // reference they may change.
    Client_Request request = *parsed.request;
    const Session_Phase phase = session.phase;
    // Destroys the session, so nothing may use it once this has been called.
    auto out_of_order = [&](const std::string& what) {
        Throw_Out(session, "out of order: " + what + " (message " + std::to_string(parsed.header.id) + ")");
    };

    if (auto* creation = std::get_if<To_Server::Account_Creation_Request>(&request)) {
        if (phase == Session_Phase::In_World)
            return out_of_order("account creation while in the world");
        Create_Account(session, *creation);
    } else if (auto* login = std::get_if<To_Server::Login_Request>(&request)) {
        if (phase == Session_Phase::In_World)
            return out_of_order("login while in the world");
        // From the character screens the player can back out to the main menu with the
        // connection left open, and log in again: that ends the first login.
        if (phase == Session_Phase::Logged_In)
            Log_Out(session);
        Log_In(session, *login);
    } else if (std::holds_alternative<To_Server::Chat_Text>(request) ||
               std::holds_alternative<To_Server::Weapon_Fired>(request) ||
               std::holds_alternative<To_Server::Player_Moving>(request)) {
        World_Player* player = session.player_id ? players.Find(*session.player_id) : nullptr;
        // A player id the world no longer knows is treated like not having entered.
        if (phase != Session_Phase::In_World || !player)
            return out_of_order("game message before entering the world");
        Handle_World_Message(session, *player, parsed);
    } else if (phase != Session_Phase::Logged_In) {
        // The requests below are character requests and need the Logged_In phase, so they need no
        // check of their own.
        out_of_order(phase == Session_Phase::Connected ? "character request before logging in"
                                                       : "character request while in the world");
    } else if (std::holds_alternative<To_Server::Character_Selection_Request>(request)) {
        List_Characters(session);
    } else if (auto* create = std::get_if<To_Server::Character_Creation_Request>(&request)) {
        Create_Character(session, *create);
    } else if (auto* remove = std::get_if<To_Server::Character_Deletion_Request>(&request)) {
        Delete_Character(session, *remove);
    } else if (auto* enter = std::get_if<To_Server::Entering_World_Request>(&request)) {
        Enter_World(session, *enter);
    }
}

// Handles the held packets until none is left or one makes the session wait again, as a second
// login does; the rest then stay for the next release.
void Game_Server::Release_Held(Session& session)
{
    // Copied first: Dispatch may destroy the session, and then only the peer id can still be used
    // to ask.
    const Peer_Id peer = session.peer;
    while (!session.Waiting() && !session.held.empty()) {
        std::vector<uint8_t> next = std::move(session.held.front());
        // Removed before it is dispatched, since handling it can lead back into this method, which
        // must then go on with the next packet and not repeat this one.
        session.held.pop_front();
        const Parsed_Request parsed = Parse_Client_Request(next.data(), next.size());
        if (!parsed.request) {
            Throw_Out(session, "unparsable packet: " + parsed.problem);
            return;
        }
        Dispatch(session, parsed);
        if (sessions.find(peer) == sessions.end())
            return; // thrown out meanwhile
    }
}

void Game_Server::Tick()
{
    const auto began = std::chrono::steady_clock::now();
    // Ahead of Keep_Limits, so that a login accepted in this tick already counts when the deadline
    // is looked at.
    Answer_Password_Jobs();
    Keep_Limits();
    Tend_Leases();
    Warn_Of_Shutdown();
    world->Step(GetTime());
    // The step's news leave before the store is written: a relay waits for the world, not the disk.
    outbox.Deliver_Due();
    Save_As_Played();
    Write_Pending(false);
    Watch_Store();
    const auto took = std::chrono::steady_clock::now() - began;
    // Covers the whole tick in microseconds, the store's writing included.
    step_times.Record(Now_Ms(), uint32_t(std::chrono::duration_cast<std::chrono::microseconds>(took).count()));
}

// For a peer whose connection has already ended, so the link is not closed here; Send_Away is for
// one still connected.
void Game_Server::Leave(Session& session, const std::string& why)
{
    Log_About(session, Log_Level::Info, "client " + session.Who() + " " + why);
    const Peer_Id peer = session.peer;
    Leave_World(session);
    Log_Out(session);
    Forget(peer);
}

void Game_Server::Throw_Out(Session& session, const std::string& why)
{
    Log_About(session, Log_Level::Warning, "client " + session.Who() + " thrown out: " + why);
    Send_Away(session, DISCONNECT_REFUSED);
}

void Game_Server::Send_Away(Session& session, uint32_t reason, Leaving how)
{
    const Peer_Id peer = session.peer;
    // The world is left before the logout, which clears the session's account id and name, and
    // Forget comes last because it destroys the session.
    Leave_World(session, how);
    Log_Out(session);
    link.Close_Peer(peer, reason);
    Forget(peer);
}

// Does not leave the world or log out; a session that may have done either needs Leave or
// Send_Away. An unknown peer is ignored.
void Game_Server::Forget(Peer_Id peer)
{
    auto found = sessions.find(peer);
    if (found == sessions.end())
        return;
    for (auto& held : found->second.held)
        std::fill(held.begin(), held.end(), 0); // may hold a password
    // Its waiting password check would only keep others waiting; it counts as failed.
    if (!Withdraw_Password_Jobs(peer).empty())
        Log_About(found->second, Log_Level::Info,
                  "client " + found->second.Who() + " left before its password check was answered; the check is withdrawn");
    // Erased only after its password jobs are withdrawn: Feed_Password_Worker looks up the session
    // of each job with at(), which throws when there is none.
    sessions.erase(found);
}

void Game_Server::Shutdown()
{
    Log_Info("stopping: saving " + std::to_string(players.Count()) + " players and closing " +
             std::to_string(sessions.size()) + " connections");
    // One transaction for everyone; each alone only when that failed.
    const Leaving how = Save_Everyone_Now() ? Leaving::Saved_Already : Leaving::Save;
    // The ids are copied because Send_Away erases each session from the map.
    std::vector<Peer_Id> peers;
    for (auto& [peer, session] : sessions)
        peers.push_back(peer);
    for (Peer_Id peer : peers)
        Send_Away(sessions.at(peer), DISCONNECT_ON_PURPOSE, how);
    // After everyone has been sent away, so that what their leaving added is written too.
    Write_Pending(true);
    if (!pending.Empty())
        Log_Error("stopping with " + std::to_string(pending.Count()) +
                  " saves and lease releases the database has not taken: they are lost (" + store.Last_Error() + ")");
}
