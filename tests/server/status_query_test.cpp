// The status query on the game port of a real server, and datagrams that are neither it nor ENet.
#include "tests/server/protocol_fixture.h"

#include "net/status_query.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <random>

namespace {

// A UDP socket of the test's own on a loopback address, which sends to the server.
class Udp_Prober {
public:
    Udp_Prober(const std::string& own_address, uint16_t server_port)
    {
        fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in own{};
        own.sin_family = AF_INET;
        inet_pton(AF_INET, own_address.c_str(), &own.sin_addr);
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&own), sizeof own) != 0)
            throw std::runtime_error("cannot bind a UDP socket to " + own_address);
        server.sin_family = AF_INET;
        server.sin_port = htons(server_port);
        inet_pton(AF_INET, "127.0.0.1", &server.sin_addr);
    }
    ~Udp_Prober() { close(fd); }

    void Send(const std::string& datagram)
    {
        sendto(fd, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&server), sizeof server);
    }
    // The next datagram within limit, or nothing.
    std::optional<std::string> Next(std::chrono::milliseconds limit)
    {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, int(limit.count())) <= 0)
            return std::nullopt;
        char buffer[70000];
        const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
        return got < 0 ? std::nullopt : std::optional<std::string>(std::string(buffer, size_t(got)));
    }

private:
    int fd = -1;
    sockaddr_in server{};
};

std::string Query(size_t size)
{
    std::string query(STATUS_QUERY);
    query.resize(std::max(size, query.size()), '\0');
    return query;
}

// A loopback address of this test's own, so that the answers per address are its alone.
std::string Own_Address()
{
    std::random_device random;
    return "127." + std::to_string(random() % 250 + 1) + "." + std::to_string(random() % 250 + 1) + ".2";
}

const std::string LONG_MOTD(1000, 'm');

class Status_Query : public Protocol_Test {
protected:
    void SetUp() override { Start({"--motd", LONG_MOTD, "--max-players", "40", "--world", "east"}); }
};

TEST_P(Status_Query, TheAnswerHoldsTheWorldsFiguresAndIsNeverLargerThanTheQuery)
{
    auto client = Logged_In("alice");
    EXPECT_EQ(Connect()->Log_In("alice", "wrong"), 1);
    Udp_Prober prober(Own_Address(), server->Port());
    for (const size_t size : {size_t(512), size_t(1400)}) {
        SCOPED_TRACE(size);
        std::optional<std::string> answer;
        // The figures are published once a second: wait for both logins to be in them.
        for (int tries = 0; tries < 50; ++tries) {
            prober.Send(Query(size));
            answer = prober.Next(std::chrono::seconds(5));
            ASSERT_TRUE(answer.has_value());
            if (answer->find("\"logins\":1") != std::string::npos && answer->find("\"password\":1") != std::string::npos)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        }
        ASSERT_EQ(answer->compare(0, STATUS_ANSWER.size(), STATUS_ANSWER), 0);
        EXPECT_LE(answer->size(), size);
        const std::string json = answer->substr(STATUS_ANSWER.size());
        EXPECT_EQ(json.front(), '{');
        EXPECT_EQ(json.back(), '}');
        for (const char* field : {"\"world\":\"east\"", "\"players\":0", "\"max_players\":40", "\"version\":\"0_488\"",
                                  "\"uptime_seconds\":", "\"logins\":1", "\"password\":1", "\"step_p99_ms\":",
                                  "\"store_latency_ms\":", "\"motd\":\"mmm"})
            EXPECT_NE(json.find(field), std::string::npos) << field << " in " << json;
        // The message of the day is cut to fit the smaller query, whole in the larger one.
        EXPECT_EQ(json.find(LONG_MOTD) != std::string::npos, size == 1400) << json;
    }
}

TEST_P(Status_Query, OneAddressGetsAFewAnswersASecond)
{
    Udp_Prober prober(Own_Address(), server->Port());
    constexpr int QUERIES = 30;
    const auto began = std::chrono::steady_clock::now();
    for (int i = 0; i < QUERIES; ++i)
        prober.Send(Query(STATUS_QUERY_MIN));
    const double sent_in_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    int answers = 0;
    while (prober.Next(answers == 0 ? std::chrono::seconds(5) : std::chrono::milliseconds(500)))
        ++answers;
    EXPECT_GE(answers, 1);
    // The bucket's three, and what refilled while the queries went out.
    EXPECT_LE(answers, int(STATUS_ANSWERS_PER_SECOND) + int(sent_in_s * STATUS_ANSWERS_PER_SECOND) + 1);
}

TEST_P(Status_Query, GarbageOnTheGamePortIsIgnoredAndTheWorldPlaysOn)
{
    Udp_Prober garbage(Own_Address(), server->Port());
    std::mt19937 random(7);
    std::vector<std::string> datagrams = {
        "",                                  // empty
        Query(STATUS_QUERY_MIN - 1),         // a status query not padded enough: no answer
        std::string(STATUS_QUERY.substr(0, 6)), // its start only
        std::string("\xFF\x0F\x00\x00", 4),   // an ENet header to no peer, and nothing after it
    };
    for (const size_t size : {1, 2, 3, 4, 12, 48, 300, 1400, 4000}) {
        std::string bytes(size, '\0');
        for (char& byte : bytes)
            byte = char(random());
        datagrams.push_back(bytes);
        bytes[0] = char(0xFF); // addressed to no peer: read as a connection attempt
        bytes[size > 1 ? 1 : 0] = char(0xFF);
        datagrams.push_back(bytes);
    }
    for (const std::string& datagram : datagrams)
        garbage.Send(datagram);

    // A query after them from another address is answered: they have all been read by then.
    Udp_Prober prober(Own_Address(), server->Port());
    prober.Send(Query(STATUS_QUERY_MIN));
    ASSERT_TRUE(prober.Next(std::chrono::seconds(5)).has_value());
    EXPECT_FALSE(garbage.Next(std::chrono::milliseconds(0)).has_value());

    // The world plays on.
    auto client = Logged_In("alice");
    EXPECT_EQ(client->Create_Character("Alicia"), 0);
    client->Send(To_Server::Entering_World_Request{"Alicia"});
    EXPECT_TRUE(client->Next_With_Id(MSGID_WELCOME_TO_THE_GAME).has_value());
    EXPECT_TRUE(server->Running());
    server->Command("who");
    EXPECT_TRUE(server->Wait_For_Line("1 players in world east"));
}

ZORVA_ON_EVERY_BACKEND(Status_Query);

} // namespace
