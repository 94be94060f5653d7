// The operator's commands (zorva-server-ctl, or the server's standard input): who is online,
// notices to everyone, kicks and bans, the message of the day, operator flags, saving everyone
// and a shutdown with warnings. Bans live in the store: every world on it honours them.
#include "server/desks/game_server.h"

#include "net/transport_wire.h"
#include "server/store/game_store.h"
#include "server/world/name_rules.h"
#include "server/common/server_log.h"
#include "server/world/shared_world.h"

#include <arpa/inet.h>

#include <algorithm>

namespace {

// "3 s", "4 min 05 s", "2 h 03 min".
std::string Duration_Of(uint64_t ms)
{
    // 245000 ms is 245 s, giving "4 min 05 s"; 7380 s gives "2 h 03 min", the seconds left out.
    const uint64_t s = ms / 1000;
    auto two = [](uint64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    if (s < 60)
        return std::to_string(s) + " s";
    if (s < 3600)
        return std::to_string(s / 60) + " min " + two(s % 60) + " s";
    return std::to_string(s / 3600) + " h " + two(s / 60 % 60) + " min";
}

std::string For_How_Long(int minutes)
{
    // Any negative number means a ban without end, the -1 that Run_Operator_Command passes when no
    // minutes are typed.
    return minutes < 0 ? "until lifted" : "for " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
}

std::string Left_Of(const Ban_Record& ban)
{
    // A ban that ran out a moment ago may have less than 0 left; without the max, the cast to
    // unsigned would show an enormous time.
    return ban.ms_left ? Duration_Of(uint64_t(std::max<int64_t>(*ban.ms_left, 0))) + " left" : "until lifted";
}

bool Is_Ipv4(const std::string& text)
{
    // inet_pton wants all four decimal parts, so "10.1" and host names are not addresses here.
    in_addr parsed{};
    return inet_pton(AF_INET, text.c_str(), &parsed) == 1;
}

std::string Host_Of(const std::string& address)
{
    return address.substr(0, address.find(':'));
}

std::string Seconds_Text(int64_t seconds)
{
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
}

} // namespace

std::vector<Peer_Id> Game_Server::Sessions_Named(const std::string& name)
{
    // Compares in lower case with both the character's name and the account's, so one name can
    // find several sessions. A session in the Connected phase is not matched by its account name.
    // Peer ids are returned so that callers can remove sessions after the walk over them has
    // ended.
    const std::string wanted = Lower_Case(name);
    std::vector<Peer_Id> found;
    for (const auto& [peer, session] : sessions) {
        const World_Player* player = session.player_id ? players.Find(*session.player_id) : nullptr;
        if ((player && Lower_Case(player->name) == wanted) ||
            (session.phase != Session_Phase::Connected && Lower_Case(session.user_name) == wanted))
            found.push_back(peer);
    }
    return found;
}

void Game_Server::Remove(Session& session, const std::string& why)
{
    // Only a session with a player in the world can be told why; the others are just sent away.
    if (World_Player* player = session.player_id ? players.Find(*session.player_id) : nullptr) {
        world->Announce(*player, why);
        outbox.Deliver(); // before the goodbye
    }
    Send_Away(session, DISCONNECT_ON_PURPOSE);
}

std::optional<Ban_Record> Game_Server::Ban_On(const Session& session, int64_t account_id)
{
    // One lookup covers the account and the address, the latter without its port, as Ban_Address
    // stores it.
    const Ban_Lookup lookup = store.Find_Ban(account_id, Host_Of(session.address));
    if (lookup.failed)
        Log_Error("could not look up the bans of " + session.Who() + ": " + store.Last_Error());
    return lookup.ban;
}

Operator_Reply Game_Server::Who()
{
    const uint64_t now = Now_Ms();
    std::string text = std::to_string(players.Count()) + " players in world " + options.world;
    // Sessions without a player get no line, so the heading counts players and not connections.
    // The heading has to stay the first line, the one Log_Operator_Command puts beside the
    // command.
    for (const auto& [peer, session] : sessions) {
        const World_Player* player = session.player_id ? players.Find(*session.player_id) : nullptr;
        if (!player)
            continue;
        text += "\n" + player->name + "  account " + session.user_name + "  map " + world->Map_Title(player->Map_Id()) +
                "  address " + session.address + "  online " + Duration_Of(now - session.entered_ms) + "  kills " +
                std::to_string(player->tally.kills) + "  deaths " + std::to_string(player->tally.deaths);
    }
    return {true, text};
}

Operator_Reply Game_Server::Say_To_All(const std::string& text)
{
    if (text.empty())
        return Refusal("say needs a text");
    world->Announce(text);
    return {true, "said to " + std::to_string(players.Count()) + " players"};
}

Operator_Reply Game_Server::Kick(const std::string& name, const std::string& reason)
{
    const std::vector<Peer_Id> found = Sessions_Named(name);
    if (found.empty())
        return Refusal("nobody named " + Quoted(name) + " is online");
    for (Peer_Id peer : found)
        Remove(sessions.at(peer), reason.empty() ? "You were kicked by the operator." : "You were kicked: " + reason);
    return {true, "kicked " + Quoted(name)};
}

Operator_Reply Game_Server::Ban(const std::string& name, int minutes)
{
    // A character's name leads to the account that owns it, so the ban holds for the account and
    // all its characters. The ban is stored before anyone is removed: if storing fails, the
    // command is refused and everybody stays online.
    const std::optional<Name_Owner> owner = store.Owner_Of(name);
    if (!owner)
        return Refusal("no character or account is named " + Quoted(name));
    if (!store.Ban_Account(owner->account_id, minutes))
        return Refusal("could not store the ban: " + store.Last_Error());
    // Matching sessions are gathered first and removed afterwards, so that the loop over sessions
    // is finished before Remove acts on them. Those still in the Connected phase are passed over,
    // whatever their account_id holds.
    std::vector<Peer_Id> online;
    for (const auto& [peer, session] : sessions)
        if (session.phase != Session_Phase::Connected && session.account_id == owner->account_id)
            online.push_back(peer);
    for (Peer_Id peer : online)
        Remove(sessions.at(peer), "You are banned.");
    return {true, "banned account " + Quoted(owner->user_name) + " " + For_How_Long(minutes)};
}

Operator_Reply Game_Server::Ban_Address(const std::string& address, int minutes)
{
    // Only a bare IPv4 address is accepted, because it is compared as text with Host_Of below; one
    // typed with a port would match no session.
    if (!Is_Ipv4(address))
        return Refusal(Quoted(address) + " is not an IPv4 address such as 10.0.0.7");
    if (!store.Ban_Address(address, minutes))
        return Refusal("could not store the ban: " + store.Last_Error());
    // Unlike Ban, this does not look at the phase: clients from the address that have not logged
    // in are removed too.
    std::vector<Peer_Id> online;
    for (const auto& [peer, session] : sessions)
        if (Host_Of(session.address) == address)
            online.push_back(peer);
    for (Peer_Id peer : online)
        Remove(sessions.at(peer), "You are banned.");
    return {true, "banned address " + address + " " + For_How_Long(minutes)};
}

Operator_Reply Game_Server::Unban(const std::string& name_or_address)
{
    // Below 0 the store failed, 0 means there was no ban to lift, and above 0 something was
    // lifted; the two refusals below tell the first cases apart.
    int lifted;
    if (Is_Ipv4(name_or_address)) {
        lifted = store.Unban_Address(name_or_address);
    } else {
        const std::optional<Name_Owner> owner = store.Owner_Of(name_or_address);
        if (!owner)
            return Refusal("no character or account is named " + Quoted(name_or_address));
        lifted = store.Unban_Account(owner->account_id);
    }
    if (lifted < 0)
        return Refusal("could not lift the ban: " + store.Last_Error());
    if (lifted == 0)
        return Refusal("there is no ban on " + Quoted(name_or_address));
    return {true, "lifted the ban on " + Quoted(name_or_address)};
}

Operator_Reply Game_Server::List_Bans()
{
    // No value means the store could not be read, which is refused; an empty list is a good
    // answer, "0 bans".
    const std::optional<std::vector<Ban_Record>> bans = store.Bans();
    if (!bans)
        return Refusal("could not read the bans: " + store.Last_Error());
    std::string text = std::to_string(bans->size()) + " bans";
    for (const Ban_Record& ban : *bans)
        text += "\n" + (ban.address.empty() ? "account " + ban.user_name : "address " + ban.address) + "  " +
                Left_Of(ban);
    return {true, text};
}

// The limit of 1023 bytes leaves one for the closing zero in the client's buffer. Empty text is
// allowed and takes the message away.
Operator_Reply Game_Server::Set_Motd(const std::string& text)
{
    // The client reads it into a buffer of 1024 bytes.
    if (text.size() > 1023)
        return Refusal("the message of the day may hold at most 1023 bytes, not " + std::to_string(text.size()));
    motd = text;
    return {true, text.empty() ? "no message of the day from now on" : "message of the day set"};
}

Operator_Reply Game_Server::Set_Operator(const std::string& name, bool on)
{
    // The store comes first: when the name is missing there or the write fails, the running world
    // keeps its flag as it was, and the two do not drift apart.
    switch (store.Set_Operator(name, on)) {
    case Change_Result::Missing:
        return Refusal("no character is named " + Quoted(name));
    case Change_Result::Failed:
        return Refusal("could not store the operator flag: " + store.Last_Error());
    case Change_Result::Done:
        break;
    }
    world->Set_Operator(name, on);
    return {true, std::string("operator flag ") + (on ? "given to " : "taken from ") + Quoted(name)};
}

Operator_Reply Game_Server::Save_Everyone()
{
    if (!Save_Everyone_Now())
        return Refusal("could not save the " + std::to_string(players.Count()) + " players: " + store.Last_Error());
    return {true, "saved " + std::to_string(players.Count()) + " players"};
}

Operator_Reply Game_Server::Begin_Shutdown(int seconds)
{
    if (seconds < 0)
        return Refusal("shutdown needs a number of seconds from 0 on");
    stop_at_ms = Now_Ms() + uint64_t(seconds) * 1000;
    // -1 means that nothing has been said yet, so Warn_Of_Shutdown speaks at once even when the
    // time is not one of its marks: 45 seconds is announced as 45, then 30, 10 and 5 down to 1. A
    // second shutdown command replaces the time and is announced anew.
    last_warning_s = -1;
    Warn_Of_Shutdown();
    return {true, "stopping in " + Seconds_Text(seconds)};
}

void Game_Server::Warn_Of_Shutdown()
{
    if (!stop_at_ms)
        return;
    const uint64_t now = Now_Ms();
    // Rounded up, so 29001 ms still count as 30 s and 29000 as 29, and 0 is reached only when the
    // time is up. The test for a time already past keeps the unsigned subtraction from wrapping
    // round.
    const int64_t left_s = now >= *stop_at_ms ? 0 : int64_t((*stop_at_ms - now + 999) / 1000);
    static constexpr int64_t MARKS[] = {600, 300, 120, 60, 30, 10, 5, 4, 3, 2, 1};
    const bool first = last_warning_s < 0;
    const bool mark = std::find(std::begin(MARKS), std::end(MARKS), left_s) != std::end(MARKS);
    // After the first warning, one is given only at a mark smaller than the last told, so many
    // calls within the same second speak once. A mark has to be met exactly: if no call falls
    // within its second, it is passed over in silence. At 0 nothing is announced.
    if (left_s == 0 || (!first && (left_s >= last_warning_s || !mark)))
        return;
    last_warning_s = left_s;
    world->Announce("The server stops in " + Seconds_Text(left_s) + ".");
    Log_Info("told " + std::to_string(players.Count()) + " players the server stops in " + Seconds_Text(left_s));
}

bool Game_Server::Stop_Due() const
{
    // False until a shutdown has begun, and true from its time on. This only answers; saving and
    // stopping are up to the caller.
    return stop_at_ms && Now_Ms() >= *stop_at_ms;
}

Status_Report Game_Server::Status()
{
    Status_Report report;
    report.world = options.world;
    report.players = players.Count();
    report.max_players = options.max_players;
    report.version = options.client_version;
    report.motd = motd;
    // Whole seconds, cut and not rounded: 1999 ms of running count as 1.
    report.uptime_seconds = (Now_Ms() - started_ms) / 1000;
    report.logins = logins;
    report.refusals = refusals;
    report.step_p99_ms = step_times.P99_Ms(Now_Ms());
    report.store_latency_ms = store_latency_ms;
    return report;
}
