#pragma once
// Connections that log in over and over, each again as soon as it is answered, to accounts of
// their own address: what keeps a server's password threads busy with logins that all succeed.
#include "tests/server/test_client.h"

#include <memory>
#include <string>
#include <vector>

class Login_Repeaters {
public:
    // Two connections from each address, connection n to the account user_prefix + n (password
    // "secret": an account of its own, since a second login to an account in use is refused);
    // each sends its first login at once.
    Login_Repeaters(uint16_t port, const std::vector<std::string>& addresses, const std::string& user_prefix);

    // Takes every reply that has come and sends that connection's next login; "" or what was
    // wrong (a reply that is not a login's).
    std::string Serve();
    int Answered() const { return answered; }
    int Refused() const { return refused; } // of those answered (past their address's checks a minute)

private:
    struct Repeater {
        std::unique_ptr<Test_Client> client;
        std::string user;
    };
    std::vector<Repeater> repeaters;
    int answered = 0, refused = 0;
};
