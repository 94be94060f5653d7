// A server that falls behind (its main thread saturated by others): the packet budget is charged
// by arrival, so a client within its allowance is never thrown out for the server's own delay, and
// what matters least is shed first and said in the log.
#include "tests/server/in_process_server.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// A request answered at once, which changes nothing: an account creation with too short a name.
const Bytes REFUSED_CREATION = Bytes_Of(Account_Request("ab", "secret"));

TEST(Overload, AClientWithinItsAllowanceIsNotThrownOutWhenTheServerTakesItsPacketsLate)
{
    In_Process_Server world;
    const uint32_t now = GetTime();
    const Peer_Id patient = world.Connect(now - 3010);
    // 40 a second for three seconds, all taken in only now: 120 in one go.
    for (uint32_t i = 0; i < 120; ++i)
        world.Deliver(patient, REFUSED_CREATION, now - 3000 + i * 25);
    EXPECT_EQ(world.link.closed.count(patient), 0u);
    int answered = 0;
    while (world.link.Next_Of<To_Client::Account_Creation_Reply>(patient))
        ++answered;
    EXPECT_EQ(answered, 120);

    // Beyond the allowance by arrival, it still is.
    const Peer_Id flooder = world.Connect(now - 1010);
    for (uint32_t i = 0; i < 120; ++i)
        world.Deliver(flooder, REFUSED_CREATION, now - 1000 + i * 5);
    EXPECT_EQ(world.link.closed[flooder], 3u);
}

TEST(Overload, MovesAreShedBeforeChatAndChatBeforeWhatChangesState)
{
    In_Process_Server world;
    const Peer_Id hero = world.Player_In_World();
    world.server->Tick();
    world.link.Drain();
    Bit_Stream move;
    std::string error;
    ASSERT_TRUE(Build_Player_Moving(move, GetTime(), 320, 224, 400, 224, error)) << error;

    testing::internal::CaptureStdout();
    const uint32_t now = GetTime();
    const struct {
        Bytes packet;
        uint32_t waited_ms;
    } late[] = {
        {move.Bytes(), 400},                                         // shed
        {Bytes_Of(To_Server::Chat_Text{"half a second late"}), 500}, // said
        {Bytes_Of(To_Server::Chat_Text{"too late"}), 1500},          // shed
        {Bytes_Of(To_Server::Character_Selection_Request{}), 3000},  // out of order: thrown out
    };
    for (size_t i = 0; i + 1 < std::size(late); ++i)
        world.Deliver(hero, late[i].packet, now - late[i].waited_ms);
    // The server reads the clock as it takes each packet: a busy machine can let a millisecond or
    // two pass since now was read.
    const uint32_t delivered = GetTime();
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));
    world.server->Tick(); // delivers what the world said, and the line about what was shed
    std::vector<std::string> said;
    while (auto line = world.link.Next_Of<To_Client::Chat_Text>(hero))
        said.push_back(line->text);
    // However late, a request that changes state is taken as it is: here, one out of order.
    world.Deliver(hero, late[3].packet, now - late[3].waited_ms);
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_EQ(said, std::vector<std::string>{"half a second late"});
    EXPECT_NE(log.find("shed 1 moves and 1 chat lines in the last second"), std::string::npos) << log;
    const size_t longest = log.find("packets waited up to ");
    ASSERT_NE(longest, std::string::npos) << log;
    const uint32_t longest_ms = uint32_t(std::stoul(log.substr(longest + std::strlen("packets waited up to "))));
    EXPECT_GE(longest_ms, 1500u) << log;
    EXPECT_LE(longest_ms, 1500u + (delivered - now)) << log;
    EXPECT_EQ(world.link.closed[hero], 3u);
}

// Behind, the server sheds first the moves of those whose input reaches the most others: the
// heavy mover's late move is dropped, a player who costs little is still relayed as late.
TEST(Overload, TheHeaviestSendersAreShedFirst)
{
    In_Process_Server world({}, 20, {"--fan-out-per-second", "40"});
    const std::string hash = Hash_Password("secret").value_or("");
    std::vector<Peer_Id> peers;
    for (const std::string name : {"loud", "ear", "near", "one", "two", "six", "ten"}) {
        world.store->Create_Account({name, "", "", ""}, hash);
        world.store->Create_Character(world.store->Find_Account(name)->id, name + "_", {0, 320, 224}, 100);
        peers.push_back(world.Player_In_World(name, name + "_"));
    }
    const Peer_Id loud = peers[0], ear = peers[1], near = peers[2];
    world.server->Tick();
    world.link.Drain();
    auto move = [](uint16_t target_x) { return Bytes_Of(To_Server::Player_Moving{320, 224, target_x, 224}); };
    // Five moves, each seen by the six others: 30 of its 40, more than half.
    for (uint16_t i = 0; i < 5; ++i)
        world.Deliver(loud, move(uint16_t(300 + i)));
    world.server->Tick();
    world.link.Drain();

    const uint32_t late = GetTime() - 150;
    world.Deliver(loud, move(333), late);
    world.Deliver(ear, move(350), late);
    world.server->Tick();
    std::vector<uint16_t> heard;
    while (auto relayed = world.link.Next_Of<To_Client::Player_Moving>(near))
        heard.push_back(relayed->target_x);
    EXPECT_EQ(heard, std::vector<uint16_t>{350});
    EXPECT_EQ(world.link.closed.count(loud), 0u); // shed, not thrown out
}

} // namespace
