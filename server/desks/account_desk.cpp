// Account creation (60 -> 61) and login (62 -> 63), with the version check in front of both:
// a client of another version gets 78 with the patch file name instead of the reply.
#include "server/desks/game_server.h"

#include "net/bit_stream.h"
#include "game/clock.h"
#include "server/store/game_store.h"
#include "server/world/name_rules.h"
#include "server/store/password_hash.h"
#include "server/store/password_worker.h"
#include "server/common/server_log.h"

namespace {
// Takes an account creation or a login through its checks, hands the password to a worker and
// answers when the result comes back. A request that passes leaves its details on the session and
// a job in the password queue; Feed_Password_Worker moves jobs on as places free up, and
// Answer_Password_Jobs, run on every tick, brings them back to be finished. Meanwhile
// session.awaiting_password keeps the client's further packets held, so each way a job can end on
// a living session must clear the flag and release them. The queue's count per address and the
// login throttle are kept in step with the jobs, also when a client leaves early.
enum : uint8_t { CREATED = 0, NAME_TAKEN = 1 };
// LOGIN_INVALID covers a wrong password, an unknown name, a ban, the throttle and a full queue
// alike; the log tells them apart.
enum : uint8_t { LOGIN_ACCEPTED = 0, LOGIN_INVALID = 1, LOGIN_ALREADY_IN = 2 };
}

// Receive fills client_version from the static data packet, so that packet must come before the
// first creation or login. A client that has sent none is refused like one with a wrong version.
// On false the answer has gone out already and the caller just returns.
bool Game_Server::Version_Is_Accepted(Session& session)
{
    if (session.has_static_data && session.client_version == options.client_version)
        return true;
    Count_Refusal("version");
    Log_About(session, Log_Level::Info, "client " + session.Who() + " has version " + Quoted(session.client_version) + ", not " +
             Quoted(options.client_version) + ": sent the patch file name");
    Send(session.peer, To_Client::Static_Data{options.patch_file});
    return false;
}

// Sends a reply here only for a refusal; a creation that passes is answered by Finish_Creation.
// The allowances are taken after the checks of fields, ban and name, so a mistyped form does not
// use them up.
void Game_Server::Create_Account(Session& session, To_Server::Account_Creation_Request& request)
{
    const Wiped_On_Exit wipe(request.password);

    if (!Version_Is_Accepted(session))
        return;
    Account_Fields fields{request.user_name, request.first_name, request.last_name, request.email};
    if (const std::string problem = Account_Fields_Problem(fields, request.password); !problem.empty()) {
        Log_About(session, Log_Level::Info, "account creation from " + session.Who() + " refused: " + problem);
        Send(session.peer, To_Client::Account_Creation_Reply{NAME_TAKEN});
        return;
    }
    // There is no account yet, so 0 is passed, the id that stands for no account in this code.
    if (Ban_On(session, 0)) {
        Log_About(session, Log_Level::Warning, "account creation from " + session.Who() + " refused: the address is banned");
        Send(session.peer, To_Client::Account_Creation_Reply{NAME_TAKEN});
        return;
    }
    // Only an early answer that saves a hash: the name can still be taken while the hash is being
    // made, so Finish_Creation handles Name_Taken from the store as well.
    if (store.Find_Account(fields.user_name)) {
        Log_About(session, Log_Level::Info, "account creation from " + session.Who() + " refused: " + Quoted(fields.user_name) + " is taken");
        Send(session.peer, To_Client::Account_Creation_Reply{NAME_TAKEN});
        return;
    }
    // Counted before the password is hashed, so that creations in flight count too; the
    // world-wide count holds against many addresses making a few each.
    const bool from_address = session.trusted || account_creations.Take(session.ip, Now_Ms());
    // A trusted session draws on neither count. When the address is over its own limit the second
    // half is not evaluated, so one busy address does not eat into the allowance shared by all.
    if (!from_address || (!session.trusted && !all_account_creations.Take(Now_Ms()))) {
        Log_About(session, Log_Level::Warning, "account creation from " + session.Who() + " refused: over " +
                  (from_address ? std::to_string(options.all_accounts_per_hour) + " accounts an hour from all addresses"
                                : std::to_string(options.accounts_per_hour) + " accounts an hour from that address"));
        Send(session.peer, To_Client::Account_Creation_Reply{NAME_TAKEN});
        return;
    }
    if (!Password_Queue_Has_Room(session, "account creation as " + Quoted(fields.user_name), Password_Job::Kind::Hash)) {
        Send(session.peer, To_Client::Account_Creation_Reply{NAME_TAKEN});
        return;
    }
    // The job carries only the password, so the other fields wait here. They must be set before
    // the job is submitted, because Finish_Creation takes them without asking whether they are
    // there.
    session.pending_creation = fields;
    Password_Job job;
    job.kind = Password_Job::Kind::Hash;
    job.password = request.password;
    Submit_Password_Job(session, std::move(job));
}

void Game_Server::Log_In(Session& session, To_Server::Login_Request& request)
{
    const Wiped_On_Exit wipe(request.password);

    if (!Version_Is_Accepted(session))
        return;
    std::optional<Account_Record> account;
    // An overlong name or password is not refused on its own: the lookup is skipped and the login
    // goes on as one for an unknown name, with the same work and the same answer.
    if (request.user_name.size() <= USER_NAME_MAX && request.password.size() <= LOGIN_PASSWORD_MAX)
        account = store.Find_Account(request.user_name);
    // The name is lower-cased so that "Bob" and "BOB" count as one account in the throttle. The
    // last field says whether this address has logged in to the account before, as Finish_Login
    // recorded it.
    const Login_Attempt attempt{session.ip, account ? Lower_Case(account->user_name) : "",
                                account && store.Knows_Login_Address(account->id, session.ip)};
    if (Login_Is_Throttled(session, attempt, request.user_name)) {
        Send(session.peer, To_Client::Login_Request_Reply{LOGIN_INVALID});
        return;
    }
    if (!Password_Queue_Has_Room(session, "login as " + Quoted(request.user_name), Password_Job::Kind::Verify)) {
        Count_Refusal("queue_full");
        Send(session.peer, To_Client::Login_Request_Reply{LOGIN_INVALID});
        return;
    }
    // An unknown name is checked against a hash of nothing, so that both failures take as long.
    Password_Job job;
    job.kind = Password_Job::Kind::Verify;
    job.password = request.password;
    job.hash = account ? account->password_hash : dummy_hash;
    // The job takes the whole attempt along, so that Settle_Password_Job can give the throttle the
    // same address, account and vouching even when the session is gone.
    job.account = attempt.account;
    job.vouched = attempt.vouched;
    // An unknown name gets id 0, which Finish_Login takes as a failure whatever the check says.
    // Its name is kept for the log only and cut, so a name of 300 characters is kept as its first
    // 64. Set before submitting, since Check_Is_Allowed may read it during that very call.
    session.pending_login = account.value_or(Account_Record{0, request.user_name.substr(0, 64), ""});
    Submit_Password_Job(session, std::move(job));
}

// Logs the reason but sends nothing: creation and login answer with different messages, so the
// reply is the caller's. The job itself is added later, by Submit_Password_Job.
bool Game_Server::Password_Queue_Has_Room(Session& session, const std::string& what, Password_Job::Kind kind)
{
    const Password_Queue::Admission room = password_queue.Room_For(session.ip, session.trusted, Now_Ms(), kind);
    if (room == Password_Queue::Admission::Queued)
        return true;
    std::string why;
    if (room == Password_Queue::Admission::Address_Full)
        why = std::to_string(password_queue.From_Address(session.ip)) + " password checks from that address are waiting";
    else if (room == Password_Queue::Admission::Over_Budget)
        why = "that address has had its " + std::to_string(password_queue.Checks_Per_Address_Minute()) +
              " password checks a minute";
    else
        why = "the password queue is full (" + std::to_string(password_queue.In_All()) + " waiting)";
    Log_About(session, Log_Level::Warning, what + " from " + session.Who() + " refused unchecked: " + why);
    return false;
}

void Game_Server::Submit_Password_Job(Session& session, Password_Job job)
{
    job.session = session.peer;
    job.address = session.ip;
    // Must be set before the worker is fed: Feed_Password_Worker can refuse this job at once and
    // clear the flag. Set afterwards, it would stay true with no job left to clear it, and the
    // client's packets would be held for good.
    session.awaiting_password = true;
    password_queue.Add(std::move(job), Now_Ms(), session.trusted);
    Feed_Password_Worker();
}

// Hands over no more jobs than there are threads, and the rest stay in the queue. With
// password_threads at 2 and two jobs out, a third waits until Answer_Password_Jobs has taken one
// back.
void Game_Server::Feed_Password_Worker()
{
    while (jobs_at_worker < limits.password_threads) {
        std::optional<Password_Job> job = password_queue.Next();
        if (!job)
            return;
        Session& session = sessions.at(Peer_Id(job->session)); // a leaving session's jobs are withdrawn
        if (job->kind == Password_Job::Kind::Verify && !Check_Is_Allowed(session, *job)) {
            // This job was turned down unchecked and never counted by the throttle, so only its
            // place in the queue is given back. Settle_Password_Job would record it as a failed
            // login too.
            password_queue.Done(job->address);
            Wipe(job->password);
            Wipe(job->hash);
            session.awaiting_password = false;
            session.pending_login.reset();
            Send(session.peer, To_Client::Login_Request_Reply{LOGIN_INVALID});
            // Comes last, because a held packet may get the client thrown out, which destroys the
            // session, or may submit another login and so enter this method again. Nothing after
            // it may use session; the loop reads its count afresh.
            Release_Held(session);
            continue;
        }
        ++jobs_at_worker;
        password_worker->Submit(std::move(*job));
    }
}

// Judges and logs, but does not count the attempt; that is for Check_Is_Allowed. The delay is
// written whatever the verdict, and Log_In, which has no use for it yet, leaves the pointer out.
bool Game_Server::Login_Is_Throttled(Session& session, const Login_Attempt& attempt, const std::string& user_name,
                                     uint32_t* delay_ms)
{
    const Login_Verdict verdict = throttle.Judge(attempt, Now_Ms(), session.trusted);
    if (delay_ms)
        *delay_ms = verdict.delay_ms;
    if (verdict.outcome == Login_Verdict::Outcome::Check)
        return false;
    Count_Refusal("throttled");
    Log_About(session, Log_Level::Warning,
              "login as " + Quoted(user_name) + " from " + session.Who() + " refused unchecked: " +
                  (verdict.outcome == Login_Verdict::Outcome::Address_Locked
                       ? "too many failed logins from that address"
                       : "over " + std::to_string(options.account_checks_per_hour) +
                             " checks an hour on that account from addresses that failed and never logged in to it"),
              attempt.account);
    return true;
}

bool Game_Server::Check_Is_Allowed(Session& session, Password_Job& job)
{
    // Asked again when its turn comes: the checks ahead of it in the line may have failed.
    const Login_Attempt attempt{job.address, job.account, job.vouched};
    uint32_t delay_ms = 0;
    if (Login_Is_Throttled(session, attempt, session.pending_login->user_name, &delay_ms))
        return false;
    // Counted as failed until the check says otherwise, so that no number of checks at once, nor
    // leaving before the answer, gets past the throttle.
    throttle.Submitted(attempt, Now_Ms());
    // The check runs at once and only its answer waits. With a delay of 2000 ms, a check allowed
    // at 10000 and finished at 10100 is answered in the first tick from 12000 on.
    job.answer_at_ms = Now_Ms() + delay_ms;
    return true;
}

// Closes the books on one job and must run once for each that ends after being queued, except
// those Feed_Password_Worker turns down. The result is the throttle's word on whether the address
// is now locked, which Finish_Login adds to its log line.
bool Game_Server::Settle_Password_Job(const Password_Job& job, bool submitted)
{
    password_queue.Done(job.address);
    if (job.kind != Password_Job::Kind::Verify)
        return false;
    const Login_Attempt attempt{job.address, job.account, job.vouched};
    // A job withdrawn from the queue never came to Check_Is_Allowed, so its attempt is counted
    // here, before it is settled.
    if (!submitted)
        throttle.Submitted(attempt, Now_Ms());
    // An unknown name has no account in the job and counts as failed even if the check came out
    // right. A right password counts as a success here even when Finish_Login then refuses it for
    // a ban or a login already open.
    if (job.ok && !job.account.empty()) {
        throttle.Succeeded(attempt);
        return false;
    }
    return throttle.Failed(attempt, Now_Ms());
}

void Game_Server::Answer_Password_Jobs()
{
    for (Password_Job& job : password_worker->Take_Finished()) {
        // The place is free as soon as the work is done, so an answer held back for its delay does
        // not keep a thread idle.
        --jobs_at_worker;
        held_answers.push_back(std::move(job));
    }
    const uint64_t now = Now_Ms();
    for (size_t i = 0; i < held_answers.size();) {
        if (held_answers[i].answer_at_ms > now) {
            ++i;
            continue;
        }
        Password_Job job = std::move(held_answers[i]);
        // Taken out of the list before it is finished, because finishing can throw a client out,
        // and that goes through held_answers again. The index stays where it is, as the next job
        // has moved into this place.
        held_answers.erase(held_answers.begin() + std::ptrdiff_t(i));
        Finish_Password_Job(job);
    }
    Feed_Password_Worker();
}

// Looks in the three places a job can be: the queue, the worker and the held answers. Those from
// the queue are settled as not yet submitted, the others as submitted.
std::vector<Password_Job> Game_Server::Withdraw_Password_Jobs(Peer_Id peer)
{
    std::vector<Password_Job> withdrawn = password_queue.Withdraw(peer);
    for (Password_Job& job : withdrawn)
        Settle_Password_Job(job, false);
    std::vector<Password_Job> at_worker = password_worker->Withdraw(peer);
    // Only the jobs still at the worker are subtracted. The held answers added below left this
    // count in Answer_Password_Jobs; taking them off twice would let more jobs out than there are
    // threads.
    jobs_at_worker -= unsigned(at_worker.size());
    for (Password_Job& job : Take_Jobs_Of(held_answers, peer))
        at_worker.push_back(std::move(job));
    for (Password_Job& job : at_worker) {
        Settle_Password_Job(job, true);
        withdrawn.push_back(std::move(job));
    }
    return withdrawn;
}

void Game_Server::Finish_Password_Job(Password_Job& job)
{
    // Settled before the session is looked up, so that the queue and the throttle are put right
    // even when the client has gone.
    const bool locked = Settle_Password_Job(job, true);
    auto found = sessions.find(Peer_Id(job.session));
    if (found == sessions.end()) {
        Wipe(job.hash);
        return; // the client left meanwhile
    }
    Session& session = found->second;
    session.awaiting_password = false;
    if (job.kind == Password_Job::Kind::Hash)
        Finish_Creation(session, job);
    else
        Finish_Login(session, job, locked);
    Wipe(job.hash);
    // What the client sent behind its request is handled now, in the phase the answer has put it
    // in: a character list request that followed a good login finds the session logged in.
    if (sessions.count(Peer_Id(job.session)))
        Release_Held(session);
}

void Game_Server::Finish_Creation(Session& session, Password_Job& job)
{
    const Account_Fields fields = *session.pending_creation;
    session.pending_creation.reset();
    if (!job.ok) {
        Log_Error("could not hash the password of a new account " + Quoted(fields.user_name) + " (out of memory?)");
        Send(session.peer, To_Client::Account_Creation_Reply{NAME_TAKEN});
        return;
    }
    // The reply goes out only after the account is committed: what the client is told is on disk.
    switch (store.Create_Account(fields, job.hash)) {
    case Create_Result::Created:
        Log_About(session, Log_Level::Info, "account " + Quoted(fields.user_name) + " created by " + session.Who());
        Send(session.peer, To_Client::Account_Creation_Reply{CREATED});
        return;
    // Someone else got the name while this password was being hashed.
    case Create_Result::Name_Taken:
        Log_About(session, Log_Level::Info, "account creation from " + session.Who() + " refused: " + Quoted(fields.user_name) + " is taken");
        break;
    default:
        Log_Error("could not store account " + Quoted(fields.user_name) + ": " + store.Last_Error());
        break;
    }
    Send(session.peer, To_Client::Account_Creation_Reply{NAME_TAKEN});
}

// The password is judged first, then the ban, then whether the account is in use, so only a client
// that knew the password can learn that the account is logged in.
void Game_Server::Finish_Login(Session& session, const Password_Job& job, bool locked)
{
    const Account_Record account = *session.pending_login;
    session.pending_login.reset();
    if (!job.ok || account.id == 0) {
        Count_Refusal("password");
        Log_About(session, Log_Level::Info,
                  "failed login as " + Quoted(account.user_name) + " from " + session.Who() +
                      (locked ? "; that address must now wait" : ""),
                  account.id ? account.user_name : "");
        Send(session.peer, To_Client::Login_Request_Reply{LOGIN_INVALID});
        return;
    }
    // A banned account gets what a wrong password gets: the client knows no other refusal.
    if (const std::optional<Ban_Record> ban = Ban_On(session, account.id)) {
        Count_Refusal("banned");
        Log_About(session, Log_Level::Warning, "login as " + Quoted(account.user_name) + " from " + session.Who() +
                  " refused: " + (ban->address.empty() ? "the account" : "the address") + " is banned");
        Send(session.peer, To_Client::Login_Request_Reply{LOGIN_INVALID});
        return;
    }
    if (logged_in.count(account.id)) {
        Count_Refusal("already_in");
        Log_About(session, Log_Level::Info, "login as " + Quoted(account.user_name) + " from " + session.Who() + " refused: already logged in",
                  account.user_name);
        Send(session.peer, To_Client::Login_Request_Reply{LOGIN_ALREADY_IN});
        return;
    }
    ++logins;
    // From now on the owner's logins from here are never held back by others' guesses.
    if (!store.Remember_Login_Address(account.id, session.ip))
        Log_Error("could not remember where " + Quoted(account.user_name) + " logged in from: " + store.Last_Error());
    session.phase = Session_Phase::Logged_In;
    // Log_Out leaves this set, unlike the phase. A player who goes back to the main menu is
    // therefore not closed by the login deadline or by Make_Room.
    session.has_logged_in = true;
    session.account_id = account.id;
    session.user_name = account.user_name;
    logged_in[account.id] = session.peer;
    if (!session.trusted)
        session.log_lines.Set_Account(log_allowances.For(Account_Key(account.user_name), GetTime()));
    Log_About(session, Log_Level::Info, Quoted(account.user_name) + " logged in from " + session.Who());
    Send(session.peer, To_Client::Login_Request_Reply{LOGIN_ACCEPTED});
}

void Game_Server::Log_Out(Session& session)
{
    if (session.phase == Session_Phase::Connected)
        return;
    auto found = logged_in.find(session.account_id);
    // The entry is erased only if it still names this peer, so that one session's logout cannot
    // drop another's login.
    if (found != logged_in.end() && found->second == session.peer)
        logged_in.erase(found);
    session.phase = Session_Phase::Connected;
    session.account_id = 0;
    session.user_name.clear();
    session.log_lines.Set_Account(nullptr);
}
