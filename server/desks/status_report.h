#pragma once
// What a world tells server lists and monitors: the status query on the game port and
// zorva-server-ctl's status, one JSON object.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

struct Status_Report {
    std::string world;
    size_t players = 0;
    int max_players = 0;
    std::string version; // the client version accepted
    std::string motd;
    uint64_t uptime_seconds = 0;
    uint64_t logins = 0;                       // accepted since the start
    std::map<std::string, uint64_t> refusals; // logins and entries refused, by reason
    double step_p99_ms = 0;                    // the world step's 99th percentile over the last minute
    double store_latency_ms = 0;               // the latest lease renewal's round trip to the store
};

// The report as one JSON object of at most most bytes: a message of the day too long for that
// is cut (within its UTF-8), then left out; "" when even that does not fit.
std::string Status_Json(const Status_Report& report, size_t most = SIZE_MAX);

// The latest report, published by the server's thread and read by the transport's.
class Status_Board {
public:
    void Publish(Status_Report report);
    std::string Json(size_t most) const;

private:
    mutable std::mutex mutex;
    Status_Report report;
};
