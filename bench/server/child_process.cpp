/*
 * Forks and execs a program with its output going to a log or a pipe, then reads, signals and
 * reaps it. With a log, output stays -1 and First_Line answers "" at once. pid stays positive
 * until Wait has reaped the child, which guards Signal, Wait and the destructor.
 */
#include "child_process.h"

#include <csignal>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

Child_Process::Child_Process(const std::vector<std::string>& args, const std::string& log_path)
{
    int out[2] = {-1, -1};
    if (log_path.empty() && pipe2(out, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe for " + args.at(0) + " failed");
    const int log = log_path.empty() ? -1 : open(log_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (!log_path.empty() && log < 0)
        throw std::runtime_error("cannot write " + log_path);
    pid = fork();
    if (pid < 0)
        throw std::runtime_error("fork for " + args.at(0) + " failed");
    if (pid == 0) {
        const int to = log >= 0 ? log : out[1];
        dup2(to, STDOUT_FILENO);
        if (log >= 0)
            dup2(log, STDERR_FILENO);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        // Reached only when execv fails; _exit skips the exit handlers and stdio buffers inherited
        // from the parent.
        _exit(127);
    }
    if (log >= 0)
        close(log);
    // While the parent held this write end, read could not report end of file after the child
    // exits.
    if (out[1] >= 0)
        close(out[1]);
    output = out[0];
}

Child_Process::~Child_Process()
{
    if (pid > 0)
        Wait(SIGTERM);
    if (output >= 0)
        close(output);
}

std::string Child_Process::First_Line(std::chrono::milliseconds limit)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (output >= 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd ready{output, POLLIN, 0};
        if (left.count() <= 0 || poll(&ready, 1, int(left.count())) <= 0)
            return "";
        char c;
        // One byte at a time, so nothing past the newline is consumed and a later call starts at
        // the next line.
        if (read(output, &c, 1) != 1)
            return "";
        if (c == '\n')
            return line;
        line += c;
    }
    return "";
}

void Child_Process::Signal(int signal_number) const
{
    if (pid > 0)
        kill(pid, signal_number);
}

int Child_Process::Wait(int signal_number)
{
    if (pid <= 0)
        return -1;
    if (signal_number)
        kill(pid, signal_number);
    int status = 0;
    waitpid(pid, &status, 0);
    // The system may reuse a reaped pid, so later calls must not signal it.
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
