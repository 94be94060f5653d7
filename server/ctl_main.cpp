// zorva-server-ctl: sends one operator command to a running zorva-server over its control
// socket and prints the answer. See zorva-server-ctl(6).
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr const char* DEFAULT_SOCKET = "/run/zorva-server/control";
constexpr int ANSWER_PATIENCE_MS = 30'000; // a busy world answers between two of its steps

std::string Usage(const std::string& program)
{
    return "Usage: " + program + " [--socket PATH] COMMAND [ARGUMENTS...]\n"
           "Sends an operator's command to a running zorva-server and prints its answer.\n"
           "\n"
           "  --socket PATH   the server's --control-socket (default " + DEFAULT_SOCKET + ")\n"
           "  --help          this text\n"
           "\n"
           "Commands: who, say TEXT, kick NAME [REASON], ban NAME [MINUTES],\n"
           "ban-address ADDRESS [MINUTES], unban NAME|ADDRESS, bans, motd TEXT, op NAME,\n"
           "deop NAME, save, shutdown [SECONDS], status. NAME is a character's name or an\n"
           "account's. Exits 0 when the server did it, 1 with its reason when it did not.\n";
}

// Returns the exit status, so that main can end with it directly; mistakes on the command line
// exit with 2 instead.
int Fail(const std::string& why)
{
    std::cerr << "zorva-server-ctl: " << why << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    const std::string program = argv[0];
    std::string path = DEFAULT_SOCKET;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Once the command has begun, every argument belongs to it, even one that starts with
        // dashes: "say --help" sends the word. Options must therefore come first. A --socket with
        // nothing after it falls through to the unknown options.
        if (!words.empty()) {
            words.push_back(arg);
        } else if (arg == "--help") {
            std::cout << Usage(program);
            return 0;
        } else if (arg == "--socket" && i + 1 < argc) {
            path = argv[++i];
        } else if (arg.rfind("--socket=", 0) == 0) {
            path = arg.substr(9);
        } else if (arg.rfind("--", 0) == 0) {
            std::cerr << program << ": unknown option " << arg << "\n" << Usage(program);
            return 2;
        } else {
            words.push_back(arg);
        }
    }
    if (words.empty()) {
        std::cerr << program << ": no command given\n" << Usage(program);
        return 2;
    }
    std::string line;
    for (const std::string& word : words) {
        // A line break ends the command on the wire, so a word may not bring its own.
        if (word.find('\n') != std::string::npos)
            return Fail("a command cannot hold a line break");
        // Words are joined by single spaces and the shell's quoting is lost: say "a b" and say a b
        // send the same line.
        line += (line.empty() ? "" : " ") + word;
    }

    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for its terminating zero, which is copied with it.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return Fail("the socket's path is empty or too long: '" + path + "'");
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
        return Fail("cannot reach the server at " + path + ": " + std::strerror(errno));
    line += "\n";
    for (size_t sent = 0; sent < line.size();) {
        // send may take only part of the line, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the server into an error to report, where SIGPIPE would end the program
        // silently.
        const ssize_t wrote = send(fd, line.data() + sent, line.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return Fail("cannot send the command to " + path + ": " + std::strerror(errno));
        sent += size_t(wrote);
    }
    std::string answer;
    for (;;) {
        pollfd ready{fd, POLLIN, 0};
        // The wait starts anew in each round, so it limits the silence between pieces, not the
        // whole answer. An interrupted wait is simply repeated.
        const int polled = poll(&ready, 1, ANSWER_PATIENCE_MS);
        if (polled == 0)
            return Fail("the server at " + path + " did not answer within " +
                        std::to_string(ANSWER_PATIENCE_MS / 1000) + " s");
        if (polled < 0 && errno == EINTR)
            continue;
        char buffer[4096];
        // A failed poll skips the read, so errno still tells why.
        const ssize_t got = polled < 0 ? -1 : read(fd, buffer, sizeof buffer);
        if (got < 0)
            return Fail("cannot read the answer from " + path + ": " + std::strerror(errno));
        // The answer has no length of its own; it is complete when the server closes the
        // connection.
        if (got == 0)
            break;
        answer.append(buffer, size_t(got));
    }
    close(fd);
    // The first line is the verdict and the rest is for the operator: "ok", a line break and
    // "saved" prints "saved" and exits 0. Without a line break the whole answer is the verdict and
    // the text is empty. Anything but the two known verdicts, an empty answer included, ends in
    // the failure at the bottom.
    const size_t end = answer.find('\n');
    const std::string verdict = answer.substr(0, end);
    const std::string text = end == std::string::npos ? "" : answer.substr(end + 1);
    if (verdict == "ok") {
        std::cout << text;
        return 0;
    }
    if (verdict == "error") {
        std::cerr << "zorva-server-ctl: " << text;
        return 1;
    }
    return Fail("the server at " + path + " closed the connection without an answer");
}
