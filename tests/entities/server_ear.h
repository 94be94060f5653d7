#pragma once
// A game server that only listens, on 127.0.0.1 at a free port, with The_Network connected to
// it: what the client's code sends can be read back as the catalogue's messages.
#include "net/bit_reader.h"
#include "net/message_catalogue.h"
#include "net/message_senders.h"
#include "net/network.h"
#include "net/packet.h"
#include "net/transport_client.h"
#include "net/transport_server.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <thread>
#include <vector>

struct Heard_Move {
    uint32_t time;
    To_Server::Player_Moving message;
};

struct Heard_Shot {
    To_Server::Weapon_Fired message;
};

class Server_Ear {
public:
    Server_Ear()
    {
        EXPECT_TRUE(server.Start("127.0.0.1", 0));
        The_Network->client->Connect("127.0.0.1", server.Port(), 0, 0, 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!The_Network->client->IsConnected() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(The_Network->client->IsConnected());
        // The tests' clock stands still until the server has measured the client's: a clock ping
        // answered across one of their jumps of the clock would be taken for an offset of half the
        // jump, and every stamp heard after it would be that much off. The smallest round trip
        // among the latest pongs counts, so later pings across a jump do not displace this one.
        while (!Client_Clock_Measured() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(Client_Clock_Measured()) << "the server never measured the client's clock";
    }

    // Every game message the client sent until now: a chat line marks the end of them (the
    // channel keeps their order).
    void Collect()
    {
        Send_Chat_Text("--end--");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            Packet* packet = server.Receive();
            if (packet == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            const bool end = Take(*packet);
            server.DeallocatePacket(packet);
            if (end)
                return;
        }
        ADD_FAILURE() << "the end marker never arrived";
    }

    std::vector<Heard_Move> moves;
    std::vector<Heard_Shot> shots;
    Transport_Server server;

private:
    bool Client_Clock_Measured() const
    {
        const std::vector<Peer_Id> peers = server.Connected_Peers();
        return peers.size() == 1 && server.Has_Clock_Estimate(peers.front());
    }

    // False until the end marker.
    bool Take(const Packet& packet)
    {
        Bit_Reader stream(packet.data, packet.length);
        Message_Header header;
        if (packet.length == 0 || (packet.data[0] < FIRST_GAME_MESSAGE_ID && packet.data[0] != ID_TIMESTAMP))
            return false; // transport events and the static data
        if (!Read_Header(stream, header))
            return false;
        if (header.id == MSGID_PLAYER_MOVING) {
            Heard_Move move{header.time_stamp, {}};
            EXPECT_TRUE(Read_Message(stream, move.message));
            moves.push_back(move);
        } else if (header.id == MSGID_WEAPON_FIRED) {
            Heard_Shot shot;
            EXPECT_TRUE(Read_Message(stream, shot.message));
            shots.push_back(shot);
        } else if (header.id == MSGID_CHAT_TEXT) {
            return true;
        }
        return false;
    }
};
