/*
 * Runs the server as a child process, collects its output on a reader thread and lets a test wait
 * for lines, send commands and end it. The reader fills lines and sets ended under the mutex, and
 * signals changed to wake the waiting methods. The constructor returns only after the listening
 * line has appeared. Stop and Wait_For_Exit both reap the child, set pid to -1 and join the
 * reader, so a later Stop or the destructor signals nothing.
 */
#include "tests/server/server_process.h"

#include "tests/server/child_program.h"

#include <csignal>
#include <cstdlib>
#include <stdexcept>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

Server_Process::Server_Process(const std::string& database, const std::string& data_dir,
                               const std::vector<std::string>& extra, const std::string& address)
{
    // The tests' clients all come from this machine; the tests of the per-address limits give
    // "--trusted-address=" (none) among their extra arguments, which come later and win.
    std::vector<std::string> args = {ZORVA_SERVER_PATH, "--port", "0", "--address", address,
                                     "--database", database, "--data-dir", data_dir,
                                     "--trusted-address", address};
    args.insert(args.end(), extra.begin(), extra.end());
    int out[2], in[2];
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(in, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    // Standard output and standard error share one pipe, so lines holds both.
    pid = Start_Program(std::move(args), in[0], out[1], out[1]);
    // The reader gets end of file only once no write end is left open, this copy included.
    close(out[1]);
    close(in[0]);
    input = in[1];
    reader = std::thread([this, fd = out[0]] { Read_Output(fd); });

    const std::string marker = "listening on " + address + " port ";
    if (!Wait_For_Line(marker, std::chrono::seconds(10)))
        throw std::runtime_error("the server did not start listening");
    for (const auto& line : Lines()) {
        auto at = line.find(marker);
        if (at != std::string::npos)
            port = uint16_t(std::atoi(line.c_str() + at + marker.size()));
    }
}

Server_Process::~Server_Process()
{
    if (pid > 0)
        Stop(SIGKILL);
    // Destroying a thread that is still joinable would terminate the test program.
    if (reader.joinable())
        reader.join();
}

void Server_Process::Read_Output(int fd)
{
    std::string pending;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        pending.append(buffer, size_t(got));
        size_t end;
        // A read may stop in mid-line: "ab\ncd" adds "ab" and keeps "cd" until its newline
        // arrives.
        while ((end = pending.find('\n')) != std::string::npos) {
            std::lock_guard<std::mutex> lock(mutex);
            lines.push_back(pending.substr(0, end));
            pending.erase(0, end + 1);
            changed.notify_all();
        }
    }
    close(fd);
    std::lock_guard<std::mutex> lock(mutex);
    // Set after the last line is stored, so whoever sees ended can search the full output.
    ended = true;
    changed.notify_all();
}

bool Server_Process::Wait_For_Line(const std::string& text, std::chrono::milliseconds limit)
{
    return Wait_For_Lines(text, 1, limit);
}

bool Server_Process::Wait_For_Lines(const std::string& text, size_t count, std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex);
    auto enough = [&] {
        size_t found = 0;
        for (const auto& line : lines)
            found += line.find(text) != std::string::npos;
        return found >= count;
    };
    // Waking on ended too spares a test the whole limit when the server dies early; enough() then
    // decides, as neither that nor a timeout means the text was found.
    changed.wait_for(lock, limit, [&] { return enough() || ended; });
    return enough();
}

std::vector<std::string> Server_Process::Lines()
{
    std::lock_guard<std::mutex> lock(mutex);
    return lines;
}

void Server_Process::Command(const std::string& line)
{
    const std::string text = line + "\n";
    if (input < 0 || write(input, text.data(), text.size()) != ssize_t(text.size()))
        throw std::runtime_error("cannot write to the server's standard input");
}

int Server_Process::Stop(int signal_number)
{
    int status = 0;
    if (input >= 0) {
        close(input);
        input = -1;
    }
    if (pid > 0) {
        kill(pid, signal_number);
        waitpid(pid, &status, 0);
        pid = -1;
    }
    // Joined without holding the mutex, which the reader needs to finish.
    if (reader.joinable())
        reader.join();
    // This is the raw wait status, to be read with WIFEXITED and WEXITSTATUS: on Linux exit code 3
    // comes back as 768. It is 0 if the child was already reaped.
    return status;
}

std::optional<int> Server_Process::Wait_For_Exit(std::chrono::milliseconds limit)
{
    // The end of its output comes with its end.
    {
        std::unique_lock<std::mutex> lock(mutex);
        if (!changed.wait_for(lock, limit, [&] { return ended; }))
            return std::nullopt;
    }
    int status = 0;
    // After Stop there is no child left to reap, so the answer is nothing although the server has
    // ended.
    if (pid <= 0 || waitpid(pid, &status, 0) != pid)
        return std::nullopt;
    pid = -1;
    if (input >= 0) {
        close(input);
        input = -1;
    }
    if (reader.joinable())
        reader.join();
    return status;
}
