#pragma once
// What the server benchmark reads off the processes it runs: their CPU time and memory from
// /proc, and the datagrams one sends (its sendmsg and sendto calls, counted by perf).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

class Child_Process;

double Cpu_Seconds(pid_t pid);                       // user + system so far
double Memory_Mib(pid_t pid, const std::string& key); // a line of /proc/PID/status ("VmRSS", "VmHWM")
double Percentile(std::vector<double> values, double p);

// perf counting the sendmsg and sendto calls of a process for the seconds given, from now.
class Datagram_Counter {
public:
    Datagram_Counter(pid_t pid, double seconds, const std::string& folder, const std::string& name);
    ~Datagram_Counter();
    // Waits for perf; the sum of its counts, or nothing when perf is missing or may not look (not
    // root, no tracepoints).
    std::optional<double> Sent();

private:
    std::string output;
    std::unique_ptr<Child_Process> process;
};
