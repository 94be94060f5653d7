#pragma once
// A private PostgreSQL server for the tests of one process, started on first use: a cluster in a
// folder of its own under /tmp, listening only on a Unix socket there, run as the `postgres`
// user when the tests run as root (initdb refuses root). Stopped when the process ends.
//
// The cluster is copied from a template made once per build folder, which spares every test
// process the few seconds of an initdb.
#include <memory>
#include <string>

class Test_Postgres {
public:
    // The server of this process; nullptr with why filled when it cannot run here (no PostgreSQL
    // binaries, no `postgres` user under root, a start that failed).
    static Test_Postgres* Shared(std::string& why);
    // A server of the caller's own, which it may stop and start again; nullptr as above.
    static std::unique_ptr<Test_Postgres> Own(std::string& why);
    ~Test_Postgres();

    // Stops the server as an operator would (its clients' connections are ended), and starts it
    // again on the same folder and socket.
    bool Stop(std::string& why);
    bool Restart(std::string& why);

    // Makes a new empty database and answers its URI, or "" with why filled.
    std::string New_Database(std::string& why);
    std::string Uri(const std::string& database) const;

private:
    Test_Postgres() = default;
    bool Start(std::string& why);

    std::string folder; // the cluster (data/), its socket and its log
    std::string bin;    // initdb, pg_ctl
    std::string run_as; // "runuser -u postgres -- " under root, else ""
    bool started = false;
    int databases = 0;
};
