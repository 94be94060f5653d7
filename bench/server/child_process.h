#pragma once
// A program the benchmark runs beside itself (bots, the echo floor, perf): its standard output
// and errors go to a log file, or the first line of its output is read back.
#include <chrono>
#include <string>
#include <vector>

#include <sys/types.h>

class Child_Process {
public:
    // Starts args[0] with the arguments; everything it prints goes to log_path, or, when
    // log_path is empty, standard output comes back through First_Line.
    Child_Process(const std::vector<std::string>& args, const std::string& log_path);
    ~Child_Process(); // SIGTERM and wait, if it still runs
    Child_Process(const Child_Process&) = delete;
    Child_Process& operator=(const Child_Process&) = delete;

    pid_t Pid() const { return pid; }
    // The next line it printed, or "" when none came within limit.
    std::string First_Line(std::chrono::milliseconds limit);
    // Sends the signal (SIGUSR1: a report) without waiting.
    void Signal(int signal_number) const;
    // Sends the signal (0: none) and waits; answers its exit status, -1 when it was killed.
    int Wait(int signal_number);

private:
    pid_t pid = -1;
    int output = -1;
};
