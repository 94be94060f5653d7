/*
 * Runs a throwaway PostgreSQL cluster for tests by shelling out to initdb, pg_ctl, cp and rm.
 * Start finds the binaries, builds the template cluster if its folder has no PG_VERSION, copies it
 * to a new folder under /tmp and launches the copy through Restart. That folder holds the data,
 * the log and the socket, and its path is the host in every URI. New_Database connects to the
 * server, so it works only while the server is up. Failures come back as false, null or "" with
 * the reason in why.
 */
#include "tests/server/test_postgres.h"

#include "server/store/postgres_connection.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The newest of Debian's /usr/lib/postgresql/N/bin holding initdb and pg_ctl.
std::string Find_Binaries()
{
    std::vector<fs::path> found;
    // With an error code, a missing directory gives an empty loop instead of an exception, so
    // found stays empty.
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ignored)) {
        const fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb", ignored) && fs::exists(bin / "pg_ctl", ignored))
            found.push_back(bin);
    }
    if (found.empty())
        return "";
    // Compares versions as numbers: as text, "9" would sort after "16".
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        return std::stoi(a.parent_path().filename()) < std::stoi(b.parent_path().filename());
    });
    return found.back().string();
}

// The shell runs the command, so callers can chain steps with &&. On failure why quotes what the
// log holds; with /dev/null as the log it names only the command.
bool Run(const std::string& command, const std::string& log, std::string& why)
{
    const std::string line = command + " >>" + log + " 2>&1";
    if (std::system(line.c_str()) == 0)
        return true;
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    why = "'" + command + "' failed: " + text.str();
    return false;
}

// Hands path to the user the server runs as (under root only).
bool Give(const std::string& path, const std::string& run_as, std::string& why)
{
    if (run_as.empty())
        return true;
    const passwd* user = getpwnam("postgres");
    if (!user || chown(path.c_str(), user->pw_uid, user->pw_gid) != 0) {
        why = "cannot hand " + path + " to the postgres user";
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<Test_Postgres> Test_Postgres::Own(std::string& why)
{
    std::unique_ptr<Test_Postgres> server(new Test_Postgres());
    if (!server->Start(why))
        return nullptr;
    return server;
}

// Start is tried once per process: a failure is remembered, and later calls get null and the same
// reason at once.
Test_Postgres* Test_Postgres::Shared(std::string& why)
{
    static std::unique_ptr<Test_Postgres> server;
    static std::string failure;
    if (!server && failure.empty()) {
        std::unique_ptr<Test_Postgres> starting(new Test_Postgres());
        if (starting->Start(failure))
            server = std::move(starting);
    }
    why = failure;
    return server.get();
}

bool Test_Postgres::Start(std::string& why)
{
    bin = Find_Binaries();
    if (bin.empty()) {
        why = "PostgreSQL's server binaries are not installed (Debian's postgresql package)";
        return false;
    }
    if (geteuid() == 0) {
        if (!getpwnam("postgres")) {
            why = "running as root and there is no postgres user to run PostgreSQL as";
            return false;
        }
        run_as = "runuser -u postgres -- ";
    }

    // The template: made once per build folder, under a lock for the test processes that start
    // together.
    const std::string template_folder = ZORVA_TEST_POSTGRES_TEMPLATE;
    // The lock file sits beside the template, not in it, because building the template deletes
    // that folder.
    const std::string lock_path = template_folder + ".lock";
    const int lock = open(lock_path.c_str(), O_CREAT | O_RDWR, 0600);
    if (lock < 0 || flock(lock, LOCK_EX) != 0) {
        why = "cannot lock " + lock_path;
        return false;
    }
    std::error_code ignored;
    bool ok = true;
    if (!fs::exists(template_folder + "/PG_VERSION", ignored)) {
        // initdb in /tmp, where the postgres user may go, then the cluster into the build folder.
        char pattern[] = "/tmp/zorva-initdb-XXXXXX";
        ok = mkdtemp(pattern) != nullptr;
        if (!ok)
            why = "cannot make a folder under /tmp";
        const std::string scratch = ok ? pattern : "";
        // Each step runs only if the one before succeeded, so why keeps the first failure. The
        // scratch folder changes owner first because initdb writes there as postgres; cp -a then
        // keeps that ownership.
        ok = ok && Give(scratch, run_as, why) &&
             Run(run_as + bin + "/initdb --no-sync --auth=trust -U postgres -E UTF8 --locale=C -D " + scratch + "/data",
                 scratch + "/initdb.log", why) &&
             Run("rm -rf " + template_folder + " && cp -a " + scratch + "/data " + template_folder, "/dev/null", why);
        if (!scratch.empty())
            fs::remove_all(scratch, ignored);
    }
    // Closing the descriptor releases the lock, letting the next waiting process find the template
    // made.
    close(lock);
    if (!ok)
        return false;

    char pattern[] = "/tmp/zorva-postgres-XXXXXX";
    if (!mkdtemp(pattern)) {
        why = "cannot make a folder under /tmp";
        return false;
    }
    folder = pattern;
    if (!Give(folder, run_as, why) || !Run("cp -a " + template_folder + " " + folder + "/data", "/dev/null", why))
        return false;
    return Restart(why); // its first start
}

// The -w flag waits until the server is ready, so callers can connect as soon as this returns
// true.
bool Test_Postgres::Restart(std::string& why)
{
    // fsync off: the tests kill zorva-server, never the machine, and a commit is in the
    // operating system's hands when the server answers.
    started = Run(run_as + bin + "/pg_ctl -w -s -D " + folder + "/data -l " + folder + "/log -o \"-k " + folder +
                      " -c listen_addresses='' -c fsync=off -c max_connections=300\" start",
                  "/dev/null", why);
    return started;
}

bool Test_Postgres::Stop(std::string& why)
{
    if (!Run(run_as + bin + "/pg_ctl -w -s -D " + folder + "/data -m fast stop", "/dev/null", why))
        return false;
    // Cleared only after a successful stop, so the destructor still tries to stop a server that
    // would not.
    started = false;
    return true;
}


Test_Postgres::~Test_Postgres()
{
    std::string ignored_why;
    // An immediate stop skips the orderly shutdown, which costs nothing as the data is deleted
    // next.
    if (started)
        Run(run_as + bin + "/pg_ctl -s -D " + folder + "/data -m immediate stop", "/dev/null", ignored_why);
    std::error_code ignored;
    if (!folder.empty())
        fs::remove_all(folder, ignored);
}

std::string Test_Postgres::Uri(const std::string& database) const
{
    return "postgresql:///" + database + "?host=" + folder + "&user=postgres";
}

std::string Test_Postgres::New_Database(std::string& why)
{
    auto admin = Postgres_Connection::Open(Uri("postgres"), why);
    if (!admin)
        return "";
    // Counts up before creating, so names run test_1, test_2 and a failed attempt's name is not
    // reused.
    const std::string name = "test_" + std::to_string(++databases);
    const std::string create = "CREATE DATABASE " + name;
    if (!admin->Execute(create.c_str(), why))
        return "";
    return Uri(name);
}
