#pragma once
// The server's sessions and the exchanges before and around play: accounts, logins, the version
// check, characters, entering and leaving the world, and throwing out clients that break the
// protocol. Everything runs on the server's main thread, one packet at a time; only password
// hashing runs beside it (Password_Worker).
//
// The handlers live in files by exchange: account_desk.cpp (60, 62), character_desk.cpp (64, 66,
// 68), world_gate.cpp (70, leaving), world_leases.cpp (one character online in one world),
// world_messages.cpp (messages of players in the world).
#include "net/address_rate.h"
#include "net/bit_stream.h"
#include "net/packet.h"
#include "server/desks/client_requests.h"
#include "server/desks/login_throttle.h"
#include "server/desks/operator_reply.h"
#include "server/store/password_queue.h"
#include "server/desks/pending_writes.h"
#include "server/world/player_registry.h"
#include "server/common/server_log.h"
#include "server/server_options.h"
#include "server/desks/session.h"
#include "server/desks/status_report.h"
#include "server/desks/step_times.h"
#include "server/world/world_outbox.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

class Client_Link;
class Game_Store;
class Shared_World;
class Password_Worker;
class Spawn_Source;

struct Game_Server_Limits {
    Packet_Budget_Limits budget;
    Login_Throttle_Limits throttle;
    unsigned password_threads = 2;
    // Password checks and hashes waiting or running, from one address and in all: within them
    // they wait their turn; beyond them a login is answered "invalid" and an account creation
    // "taken" at once, so that nobody waits behind a flood of them for longer than the whole
    // queue takes.
    Password_Queue_Limits password_queue;
    // Behind by this long (a packet waited so long since it arrived), the server sheds what
    // matters least: moves first (the next one says where the player is), then chat lines;
    // never what changes an account, a character or a fight.
    uint32_t shed_moves_after_ms = 250;
    uint32_t shed_chat_after_ms = 1000;
    // Sooner, the moves and chat lines of the players who cost the most: those whose input
    // reached others more than half their fan-out budget in the last second. A crowd of
    // listeners then keeps being sent to, and the heavy senders are shed before the rest.
    uint32_t shed_heavy_after_ms = 100;
    // When the connections that have not logged in fill their share, the longest idle of them
    // makes room for a newcomer, if it has been idle this long (else the newcomer is refused):
    // a flood of newcomers cannot sweep away someone still at the account form.
    uint64_t idle_before_making_room_ms = 30'000;
};

// How a player leaves the world: its character saved; saved a moment ago with everyone else
// (Save_Everyone_Now); or not at all, since its lease is lost and another world may play it.
enum class Leaving { Save, Saved_Already, Unsaved };

class Game_Server {
public:
    // Play is saved as it goes: every player whose place, health or tally changed, every
    // SAVE_INTERVAL_MS, all in one transaction; a death or a map change at the end of its step.
    // So a world killed outright loses at most the last interval of play. 5 s: one round of 250
    // changed players takes about 2 ms on SQLite (0.3 ms of it the main thread's CPU, the rest
    // the sync) and 0.8 ms on PostgreSQL (0.07 ms CPU; played_saves_bench), 0.4 ms a second at
    // most, and halves what 10 s would lose; a slow disk's sync of 10 to 20 ms still holds up
    // one step in 250 only.
    static constexpr uint64_t SAVE_INTERVAL_MS = 5000;

    // Every message to clients, and every connection's closing, goes through link.
    Game_Server(const Server_Options& options, Game_Store& store, Spawn_Source& spawns, Client_Link& link,
                Game_Server_Limits limits = {});
    ~Game_Server();
    Game_Server(const Game_Server&) = delete;
    Game_Server& operator=(const Game_Server&) = delete;

    // Logs what the server found of an earlier run of its world (once, after the start-up lines).
    void Log_Start();

    // One packet or connection event from the transport.
    void Handle(const Packet& packet);
    // Finishes what the password worker has done, steps the world to now and delivers what
    // the world said meanwhile. Call once every world step.
    void Tick();
    // SAVE EVERYONE NOW: every player in the world written in one transaction, changed or not
    // (the operator's save, the shutdown). Answers whether it was written.
    bool Save_Everyone_Now();
    // Saves every player and sends every client away with reason 1.
    void Shutdown();

    // The operator's commands (operator_desk.cpp). NAME is a character's name or an account's;
    // each answers what it did, or why it did nothing.
    Operator_Reply Who();
    Operator_Reply Say_To_All(const std::string& text); // a notice of the server to every player
    Operator_Reply Kick(const std::string& name, const std::string& reason);
    Operator_Reply Ban(const std::string& name, int minutes); // minutes < 0: until lifted
    Operator_Reply Ban_Address(const std::string& address, int minutes);
    Operator_Reply Unban(const std::string& name_or_address);
    Operator_Reply List_Bans();
    Operator_Reply Set_Motd(const std::string& text); // from the next entry on
    Operator_Reply Set_Operator(const std::string& name, bool on);
    Operator_Reply Save_Everyone();
    // Warns the players now and again as the time runs out; then Stop_Due.
    Operator_Reply Begin_Shutdown(int seconds);
    bool Stop_Due() const;
    Status_Report Status();

    size_t Session_Count() const { return sessions.size(); }
    // Password checks and hashes on the worker's threads now (answers held back do not count).
    unsigned Password_Jobs_Running() const { return jobs_at_worker; }
    Player_Registry& Players() { return players; }
    Shared_World& World() { return *world; }

private:
    using Stamp = uint32_t;

    void Connect(Peer_Id peer, uint32_t arrived_at);
    // Closes the longest idle connection that has not logged in, if one is idle enough to go;
    // answers whether one went.
    bool Make_Room(size_t not_logged_in, uint64_t now);
    // Once a second: sessions past the login deadline closed; what the transport refused and
    // what was shed, logged.
    void Keep_Limits();
    void Leave(Session& session, const std::string& why); // the client has gone
    void Throw_Out(Session& session, const std::string& why);
    // Leaves the world (saving the character unless told not to), logs out and disconnects.
    void Send_Away(Session& session, uint32_t reason, Leaving how = Leaving::Save);
    void Forget(Peer_Id peer);
    // arrived_at: GetTime() when the transport took it in; the budget is charged as of then.
    void Receive(Session& session, const uint8_t* data, size_t length, uint32_t arrived_at);
    // True when the request is one to drop, this long after it arrived; counted for the log.
    bool Shed(const Session& session, const Parsed_Request& parsed, uint32_t waited_ms);
    void Dispatch(Session& session, const Parsed_Request& parsed);
    void Release_Held(Session& session);
    // A line about a client, which it may cause again and again: within the share of the log
    // of its address (and its account once logged in; and of the account named, if any).
    void Log_About(Session& session, Log_Level level, const std::string& text, const std::string& account = "");
    static std::string Account_Key(const std::string& user_name); // its share's name in the log
    // At once, after what the world has said so far, so that a client hears everything in the
    // order it was said.
    void Send(Peer_Id peer, const Bit_Stream& message);
    // One catalogue message to one client.
    template <typename Message> void Send(Peer_Id peer, const Message& message)
    {
        Bit_Stream stream;
        Write_Message(stream, message);
        Send(peer, stream);
    }
    // Milliseconds by the game's clock (GetTime), on a count that does not wrap.
    uint64_t Now_Ms() const;
    // A packet's arrival (GetTime() then) on the clock of Now_Ms.
    uint64_t Arrival_Ms(uint32_t arrived_at) const;

    // account_desk.cpp
    void Create_Account(Session& session, To_Server::Account_Creation_Request& request);
    void Log_In(Session& session, To_Server::Login_Request& request);
    // Room in the password queue for one more job of the session's; a line about it when none.
    bool Password_Queue_Has_Room(Session& session, const std::string& what, Password_Job::Kind kind);
    void Submit_Password_Job(Session& session, Password_Job job);
    // Hands the queue's jobs to the worker in turn, as long as a thread is free for them.
    void Feed_Password_Worker();
    // True (and a line about it) when the throttle refuses the login unchecked; else the wait
    // it puts on the answer in delay_ms.
    bool Login_Is_Throttled(Session& session, const Login_Attempt& attempt, const std::string& user_name,
                            uint32_t* delay_ms = nullptr);
    // A login whose turn came: false when the throttle refuses it unchecked now; else counted as
    // submitted, with the time of its answer.
    bool Check_Is_Allowed(Session& session, Password_Job& job);
    // Its place in the queue given back and, for a login, the outcome counted by the throttle
    // (true when that locks the address); whether or not its client is still there. A login
    // withdrawn before it was submitted counts as failed too.
    bool Settle_Password_Job(const Password_Job& job, bool submitted);
    // The worker's finished jobs answered, each when its answer is due; then the worker fed.
    void Answer_Password_Jobs();
    // Every job of a leaving client's, waiting, running or answered and held, settled; answers them.
    std::vector<Password_Job> Withdraw_Password_Jobs(Peer_Id peer);
    void Finish_Password_Job(Password_Job& job);
    void Finish_Creation(Session& session, Password_Job& job);
    void Finish_Login(Session& session, const Password_Job& job, bool locked);
    bool Version_Is_Accepted(Session& session);
    void Log_Out(Session& session);

    // character_desk.cpp
    void List_Characters(Session& session);
    void Create_Character(Session& session, const To_Server::Character_Creation_Request& request);
    void Delete_Character(Session& session, const To_Server::Character_Deletion_Request& request);

    // world_gate.cpp
    void Enter_World(Session& session, const To_Server::Entering_World_Request& request);
    void Admit(Session& session, const Character_Record& character);
    void Leave_World(Session& session, Leaving how = Leaving::Save);

    // world_saves.cpp
    // The players due (changed, at a round; or after a death or map change), in one transaction.
    void Save_As_Played();
    // Writes saves in one transaction; whether it did. What is written becomes each player's saved.
    // What the store does not take waits in pending, as does everything after it.
    bool Write_Saves(const std::vector<Character_Save>& saves);
    // Gives the character's lease up (after its save), or keeps the release waiting.
    void Release_Lease(int64_t character_id, const std::string& name);
    // What waits is written again after pending_retry_ms (at once: now); a line when all went.
    // The wait doubles from PENDING_RETRY_MS to PENDING_RETRY_MOST_MS while nothing goes through,
    // since a locked SQLite file holds each try for its busy timeout (2 s); the database coming
    // back (Watch_Store) tries at once.
    void Write_Pending(bool at_once);
    // One line when the store is lost, in its own words, and one when it is back.
    void Watch_Store();
    void Log_Not_Held(const std::vector<int64_t>& characters);
    static constexpr uint64_t PENDING_RETRY_MS = 1000, PENDING_RETRY_MOST_MS = 16000;

    // world_leases.cpp
    void Tend_Leases();
    void Retry_Entering(Session& session, uint64_t now);
    void Give_Up_Character(const Release_Ask& ask);
    void Renew_Leases();
    int Lease_Ms() const { return options.lease_seconds * 1000; }
    static constexpr uint64_t LEASE_RETRY_MS = 50; // how often a held character is tried again

    // world_messages.cpp
    void Handle_World_Message(Session& session, World_Player& player, const Parsed_Request& parsed);

    // operator_desk.cpp
    // The sessions of the character or account named name (any letter case).
    std::vector<Peer_Id> Sessions_Named(const std::string& name);
    // Tells the session's player why (when in the world), then sends it away.
    void Remove(Session& session, const std::string& why);
    void Warn_Of_Shutdown();
    // A refusal of a login or an entry, by reason, for the status report.
    void Count_Refusal(const std::string& reason) { ++refusals[reason]; }
    // The ban in force on the session's account or address; logged when the store cannot tell.
    std::optional<Ban_Record> Ban_On(const Session& session, int64_t account_id);

    const Server_Options options;
    std::string motd; // --motd, until the operator changes it
    Game_Store& store;
    Spawn_Source& spawns;
    Client_Link& link;
    const Game_Server_Limits limits;
    std::unique_ptr<Password_Worker> password_worker;
    Login_Throttle throttle;
    Address_Rate account_creations; // per address and hour
    Rate_Bucket all_account_creations; // from every address together, an hour
    Password_Queue password_queue; // waiting for the worker, or running there
    unsigned jobs_at_worker = 0;    // handed to it and not yet taken back
    std::vector<Password_Job> held_answers; // checked, the answer waiting for the throttle's delay
    std::string dummy_hash; // checked against when the user name is unknown, to take as long
    mutable uint32_t clock_read; // GetTime() at the last Now_Ms
    mutable uint64_t clock_ms;   // Now_Ms then

    Log_Allowances log_allowances; // by address and account; before the sessions that hold shares
    std::map<Peer_Id, Session> sessions;
    uint64_t limits_enforced_ms = 0;
    struct Shed_Count {
        uint64_t moves = 0, chat = 0;
        uint32_t longest_wait_ms = 0;
    } shed; // since the last line about it
    std::map<int64_t, Peer_Id> logged_in; // account id -> the session that has it
    uint64_t leases_renewed_at = 0;       // server clock, ms
    // The earliest retry of a session entering, none when nobody enters: the sessions are walked
    // only then, not at every step.
    std::optional<uint64_t> entering_retry_at;
    uint64_t saves_round_at = 0;          // server clock, ms: the last round of Save_As_Played
    Pending_Writes pending;               // what the store did not take, to be written again
    uint64_t pending_tried_at = 0;        // server clock, ms
    uint64_t pending_retry_ms = PENDING_RETRY_MS;
    size_t pending_written = 0;           // of what waited, since the last time nothing did
    std::optional<uint64_t> store_lost_at; // server clock, ms: since the "lost" line
    Player_Registry players;
    World_Outbox outbox; // the world's messages, delivered at the end of each step
    std::unique_ptr<Shared_World> world; // the rules of play (shared_world.h)

    int stale_leases = 0; // dropped at the start, -1 when that failed

    // For the status report.
    uint64_t started_ms = 0;
    uint64_t logins = 0;
    std::map<std::string, uint64_t> refusals;
    Step_Times step_times;
    double store_latency_ms = 0;
    // A shutdown the operator asked for: when it is due, and the warning last given.
    std::optional<uint64_t> stop_at_ms;
    int64_t last_warning_s = -1;
};
