/*
 * Keeps logins in flight: construction sends the first on each connection, and each login answer
 * read sends that account's next.
 */
#include "tests/server/login_repeaters.h"

Login_Repeaters::Login_Repeaters(uint16_t port, const std::vector<std::string>& addresses, const std::string& user_prefix)
{
    // The size before the push numbers the account: two addresses give 0 and 1, then 2 and 3.
    for (size_t a = 0; a < addresses.size(); ++a)
        for (int twice = 0; twice < 2; ++twice)
            repeaters.push_back({std::make_unique<Test_Client>(port, "0_488", addresses[a]),
                                 user_prefix + std::to_string(repeaters.size())});
    for (Repeater& repeater : repeaters)
        repeater.client->Send(To_Server::Login_Request{repeater.user, "secret"});
}

std::string Login_Repeaters::Serve()
{
    // At most one reply per connection a call; the zero limit keeps a silent one from delaying the
    // rest.
    for (Repeater& repeater : repeaters)
        if (auto reply = repeater.client->Next(std::chrono::milliseconds(0))) {
            const auto login = Read_As<To_Client::Login_Request_Reply>(*reply);
            if (!login)
                return "a login of " + repeater.user + " was answered with something else";
            ++answered;
            refused += login->result != 0;
            repeater.client->Send(To_Server::Login_Request{repeater.user, "secret"});
        }
    return "";
}
