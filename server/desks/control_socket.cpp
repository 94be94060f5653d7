/*
 * Lets an operator on the same machine send command lines over a Unix socket, without a thread of
 * its own. Open claims the path, and Serve, called again and again, takes new connections, reads
 * what has come and hands each whole line to the given function. A line may arrive in pieces over
 * several calls, so each client keeps its unfinished text. A client is closed after its answer,
 * when it hangs up or when its time is over.
 */
#include "server/desks/control_socket.h"

#include <cerrno>
#include <chrono>
#include <cstring>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr size_t MOST_CLIENTS = 16;        // at once; more wait in the listen queue
constexpr size_t LONGEST_LINE = 2048;      // a command line
constexpr uint64_t CLIENT_PATIENCE_MS = 5000; // to send its line

uint64_t Steady_Ms()
{
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so a client's patience cannot
    // end early or stretch.
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool Address_Of(const std::string& path, sockaddr_un& address)
{
    address = {};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit as well: with the 108 bytes Linux has here, a path may hold
    // 107.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// A socket file nobody listens on any more (its server died without removing it).
bool Is_Stale_Socket(const std::string& path, const sockaddr_un& address)
{
    struct stat seen {};
    // lstat does not follow a symbolic link, so a link is not taken for a socket and is left
    // alone, like any ordinary file.
    if (lstat(path.c_str(), &seen) != 0 || !S_ISSOCK(seen.st_mode))
        return false;
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (probe < 0)
        return false;
    // Only a refused connection shows that nobody listens. Another error, such as missing
    // permission, says nothing about the server, so the file stays.
    const bool refused = connect(probe, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 &&
                         errno == ECONNREFUSED;
    close(probe);
    return refused;
}

} // namespace

std::unique_ptr<Control_Socket> Control_Socket::Open(const std::string& path, std::string& error)
{
    sockaddr_un address;
    if (!Address_Of(path, address)) {
        error = "the control socket's path must hold 1 to " + std::to_string(sizeof address.sun_path - 1) +
                " bytes: '" + path + "'";
        return nullptr;
    }
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        error = std::string("cannot make the control socket: ") + std::strerror(errno);
        return nullptr;
    }
    auto bind_it = [&] { return bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0; };
    bool bound = bind_it();
    // The file is removed only after bind found the path in use and the probe was refused; bind is
    // then tried once more.
    if (!bound && errno == EADDRINUSE && Is_Stale_Socket(path, address) && unlink(path.c_str()) == 0)
        bound = bind_it();
    if (!bound) {
        error = "cannot make the control socket '" + path + "': " +
                (errno == EADDRINUSE ? std::string("something is there already (another server?)") : std::strerror(errno));
        close(fd);
        return nullptr;
    }
    // The mode is set before listening starts: until then connections are refused, so nobody gets
    // in under the wider mode the file may have been created with.
    if (chmod(path.c_str(), 0660) != 0 || listen(fd, 16) != 0) {
        error = "cannot listen on the control socket '" + path + "': " + std::strerror(errno);
        close(fd);
        unlink(path.c_str());
        return nullptr;
    }
    // The constructor is private, so make_unique could not call it.
    return std::unique_ptr<Control_Socket>(new Control_Socket(fd, path));
}

Control_Socket::~Control_Socket()
{
    for (const Client& client : clients)
        close(client.fd);
    close(listener);
    unlink(path.c_str());
}

void Control_Socket::Serve(const std::function<Operator_Reply(const std::string&)>& run)
{
    while (clients.size() < MOST_CLIENTS) {
        const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd < 0)
            break;
        // The client's time runs from here, not from its first byte.
        clients.push_back({fd, "", Steady_Ms()});
    }
    const uint64_t now = Steady_Ms();
    for (size_t i = 0; i < clients.size();) {
        Client& client = clients[i];
        bool done = false;
        char buffer[512];
        ssize_t got;
        while (!done && (got = read(client.fd, buffer, sizeof buffer)) > 0) {
            client.pending.append(buffer, size_t(got));
            const size_t end = client.pending.find('\n');
            if (end != std::string::npos) {
                // One line is one command: text after the first newline is dropped with the
                // connection.
                Answer(client.fd, run(client.pending.substr(0, end)));
                done = true;
            } else if (client.pending.size() > LONGEST_LINE) {
                Answer(client.fd, Refusal("a command line holds at most " + std::to_string(LONGEST_LINE) + " bytes"));
                done = true;
            }
        }
        // Gone, or silent for too long: nothing to answer.
        if (!done && (got == 0 || (got < 0 && errno != EAGAIN && errno != EINTR) ||
                      now - client.since_ms > CLIENT_PATIENCE_MS))
            done = true;
        if (done) {
            close(client.fd);
            // The next client has moved into this place, so the index is not raised.
            clients.erase(clients.begin() + long(i));
        } else {
            ++i;
        }
    }
}

void Control_Socket::Answer(int fd, const Operator_Reply& reply)
{
    // The answer is short and the client waits for it: a blocking write, bounded in time.
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    const timeval patience{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    const std::string text = std::string(reply.ok ? "ok" : "error") + "\n" + reply.text + "\n";
    for (size_t sent = 0; sent < text.size();) {
        // The send may take only part of the text, hence the loop. MSG_NOSIGNAL turns writing to a
        // client that has hung up into an error instead of a SIGPIPE, which would by default end
        // the process.
        const ssize_t wrote = send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
        if (wrote <= 0)
            return;
        sent += size_t(wrote);
    }
}
