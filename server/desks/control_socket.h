#pragma once
// The operator's Unix stream socket (zorva-server --control-socket PATH, zorva-server-ctl): one
// command line per connection, answered with "ok" or "error" on a line of its own, then the
// answer's text, then the connection is closed. The socket is mode 0660: its owner and group
// may command the world.
#include "server/desks/operator_reply.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class Control_Socket {
public:
    // Listens on path; a socket file left there by a server that died is replaced, anything
    // else (a live server's socket, another file) is not. nullptr with error filled.
    static std::unique_ptr<Control_Socket> Open(const std::string& path, std::string& error);
    ~Control_Socket(); // closes it and removes the socket file
    Control_Socket(const Control_Socket&) = delete;
    Control_Socket& operator=(const Control_Socket&) = delete;

    // Takes the connections waiting and answers each whole command line that has come, with
    // run's reply; never waits for a client.
    void Serve(const std::function<Operator_Reply(const std::string&)>& run);

private:
    Control_Socket(int fd, std::string path) : listener(fd), path(std::move(path)) {}
    void Answer(int fd, const Operator_Reply& reply);

    struct Client {
        int fd;
        std::string pending;
        uint64_t since_ms;
    };
    int listener;
    std::string path;
    std::vector<Client> clients;
};
