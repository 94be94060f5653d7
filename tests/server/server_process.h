#pragma once
// A zorva-server child process for protocol tests: started on 127.0.0.1 with a free port, its own
// database and data folder; its log lines are collected as they come.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>

class Server_Process {
public:
    // Starts the server with --port 0 --address address --database database --data-dir
    // data_dir --trusted-address address and the extra arguments, and waits for its listening
    // line.
    Server_Process(const std::string& database, const std::string& data_dir,
                   const std::vector<std::string>& extra = {}, const std::string& address = "127.0.0.1");
    ~Server_Process(); // SIGKILL if still running

    uint16_t Port() const { return port; }
    bool Running() const { return pid > 0; }
    pid_t Pid() const { return pid; }

    // Waits for a log line containing text (searching every line so far); true when found.
    bool Wait_For_Line(const std::string& text, std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Waits until at least count lines hold text (the server logs after it acts, so a line may
    // still be on its way when the client has already seen the effect).
    bool Wait_For_Lines(const std::string& text, size_t count, std::chrono::milliseconds limit = std::chrono::seconds(5));
    std::vector<std::string> Lines();

    // Writes one line to the server's standard input (its operator commands).
    void Command(const std::string& line);

    // Sends the signal and waits for the process; answers its wait status.
    int Stop(int signal_number);
    // Waits for the process to end by itself; its wait status, or nothing within limit.
    std::optional<int> Wait_For_Exit(std::chrono::milliseconds limit);

private:
    void Read_Output(int fd);

    pid_t pid = -1;
    int input = -1; // the write end of the server's standard input
    uint16_t port = 0;
    std::thread reader;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::string> lines;
    bool ended = false;
};
