// The sessions in-process: Game_Server on a recording link, its store in a folder of its own,
// packets handed to it as the transport hands them. The account desk, the character desk and the
// gate answer without a socket; only the password hashing runs on threads, so replies that wait
// for it are awaited.
#include "net/packet.h"
#include "net/transport_wire.h"
#include "server/desks/game_server.h"
#include "server/store/game_store.h"
#include "server/desks/spawn_source.h"
#include "tests/server/recording_link.h"
#include "tests/server/temp_folder.h"
#include "tests/server/world_test_maps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

class Game_Server_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        World_Test_Maps::Write(folder.path.string());
        std::string error;
        store = Game_Store::Open(folder.File("zorva.db"), error);
        ASSERT_NE(store, nullptr) << error;
        options.data_dir = folder.path.string();
        options.database_path = folder.File("zorva.db");
        server = std::make_unique<Game_Server>(options, *store, spawns, link);
    }

    void Handle(Peer_Id peer, const std::vector<uint8_t>& bytes)
    {
        server->Handle(*Packet::Make(peer, bytes.data(), bytes.size()));
    }
    // A new connection announcing version as its static data.
    Peer_Id Connect(const std::string& version)
    {
        const Peer_Id peer = next_peer++;
        Handle(peer, {ID_NEW_INCOMING_CONNECTION});
        std::vector<uint8_t> static_data{ID_RECEIVED_STATIC_DATA};
        static_data.insert(static_data.end(), version.begin(), version.end());
        static_data.push_back(0);
        Handle(peer, static_data);
        return peer;
    }
    template <typename Message> void Send(Peer_Id peer, const Message& message)
    {
        Bit_Stream stream;
        Write_Message(stream, message);
        Handle(peer, stream.Bytes());
    }
    // The reply, once the server has it ready (password checks take their time).
    template <typename Reply> std::optional<Reply> Reply_To(Peer_Id peer)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            server->Tick();
            if (!link.Nothing_Of(peer, Reply::ID))
                return link.Next_Of<Reply>(peer);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return std::nullopt;
    }
    std::optional<uint8_t> Create_Account(Peer_Id peer, const std::string& user)
    {
        Send(peer, To_Server::Account_Creation_Request{user, "secret", "First", "Last", "a@example.org"});
        auto reply = Reply_To<To_Client::Account_Creation_Reply>(peer);
        return reply ? std::optional<uint8_t>(reply->result) : std::nullopt;
    }
    std::optional<uint8_t> Log_In(Peer_Id peer, const std::string& user, const std::string& password)
    {
        Send(peer, To_Server::Login_Request{user, password});
        auto reply = Reply_To<To_Client::Login_Request_Reply>(peer);
        return reply ? std::optional<uint8_t>(reply->result) : std::nullopt;
    }

    Temp_Folder folder;
    Recording_Link link;
    std::unique_ptr<Game_Store> store;
    Fixed_Spawn_Source spawns{{{0, World_Test_Maps::CITY_SPAWN_X, World_Test_Maps::CITY_SPAWN_Y}}};
    Server_Options options;
    std::unique_ptr<Game_Server> server;
    Peer_Id next_peer = 1;
};

TEST_F(Game_Server_Test, TheDesksAndTheGateAnswerOverTheLink)
{
    // Another version gets the patch file name instead of a reply.
    const Peer_Id old = Connect("0_1");
    Send(old, To_Server::Login_Request{"ann", "secret"});
    auto patch = link.Next_Of<To_Client::Static_Data>(old);
    ASSERT_TRUE(patch.has_value());
    EXPECT_EQ(patch->file_name, options.patch_file);

    const Peer_Id ann = Connect(options.client_version);
    EXPECT_EQ(Create_Account(ann, "ann"), 0);
    EXPECT_EQ(Create_Account(ann, "ann"), 1);
    // Look-alikes by spaces at the ends are refused, not made beside "ann".
    EXPECT_EQ(Create_Account(ann, " ann"), 1);
    EXPECT_EQ(Create_Account(ann, "ann "), 1);
    EXPECT_EQ(Create_Account(ann, "a n"), 0); // a space inside is the player's own choice
    EXPECT_EQ(Log_In(ann, "ann", "wrong"), 1);
    EXPECT_EQ(Log_In(ann, "ann", "secret"), 0);
    const Peer_Id again = Connect(options.client_version);
    EXPECT_EQ(Log_In(again, "ann", "secret"), 2);

    Send(ann, To_Server::Character_Creation_Request{"Ann"});
    auto created = Reply_To<To_Client::Character_Creation_Reply>(ann);
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(created->result, 0);
    Send(ann, To_Server::Character_Selection_Request{});
    auto listed = Reply_To<To_Client::Character_Selection_Reply>(ann);
    ASSERT_TRUE(listed.has_value());
    EXPECT_EQ(listed->names, std::vector<std::string>{"Ann"});

    Send(ann, To_Server::Entering_World_Request{"Ann"});
    auto welcome = Reply_To<To_Client::Welcome_To_The_Game>(ann);
    ASSERT_TRUE(welcome.has_value());
    EXPECT_FLOAT_EQ(welcome->x, World_Test_Maps::CITY_SPAWN_X);
    EXPECT_FLOAT_EQ(welcome->y, World_Test_Maps::CITY_SPAWN_Y);
    EXPECT_TRUE(welcome->players.empty());

    // A game message from a client that has not entered the world closes it as refused.
    Send(again, To_Server::Chat_Text{"hi"});
    EXPECT_EQ(link.closed.at(again), uint32_t(DISCONNECT_REFUSED));
    EXPECT_FALSE(link.closed.count(ann));
}

} // namespace
