/*
 * Keeps the client's connection running: an update drains the transport's waiting packets, steps
 * the other players and then checks the connection. A packet's first byte decides whether it is
 * treated as a transport event or a game message, and the packet goes back to the transport once
 * handled. Creating a Network sets The_Network, and connecting is a separate, later step. An
 * unexpected packet is reported as fatal, so client and server must agree on the messages.
 */
#include "net/network.h"

#include "core/game_state.h"
#include "core/log.h"
#include "core/strings.h"
#include "entities/player.h"
#include "net/bit_reader.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/transport_client.h"
#include "net/transport_wire.h"

#include <algorithm>
#include <fstream>
#include <iostream>

Network* The_Network = nullptr;

namespace {
constexpr int SERVER_ADDRESS_WORD = 8;
constexpr uint32_t DISCONNECT_BLOCK_MS = 100;
}

Network::Network() : client(std::make_unique<Transport_Client>())
{
    The_Network = this;
    client->StartOccasionalPing();
    version_tag = CLIENT_VERSION;
    Bit_Stream static_data;
    // The extra byte is the terminating zero: a five-character tag goes out as six bytes.
    static_data.Write_Bytes(version_tag.c_str(), version_tag.size() + 1);
    client->SetStaticClientData(UNASSIGNED_PLAYER_ID, reinterpret_cast<const char*>(static_data.Data()),
                                static_data.Length_In_Bytes());
}

Network::~Network()
{
    if (client->IsConnected())
        client->Disconnect(DISCONNECT_BLOCK_MS);
    std::fill(password.begin(), password.end(), '\0');
    // A Network created later has taken over the pointer and must keep it.
    if (The_Network == this)
        The_Network = nullptr;
}

std::string Read_Server_Address(std::istream& config)
{
    std::string word, address;
    // address changes only after a successful read, so running out of words leaves the last one
    // found.
    for (int i = 0; i < SERVER_ADDRESS_WORD && config >> word; ++i)
        address = word;
    return address;
}

void Network::Connect_To_Server()
{
    std::ifstream config("config.cfg");
    if (!config)
        Report("PROBLEM OPENENING CONFIG.CFG TO GET SERVER IP ADDRESS!!!", REPORT_FATAL);
    std::string address = Read_Server_Address(config);
    client->Connect(address.c_str(), SERVER_PORT, 0, 0, 0);
}

void Network::Set_Login_Info(const std::string& name, const std::string& secret)
{
    user_name = name;
    // Zeroed first because a shorter secret may reuse the buffer: eight characters and their zero
    // written over twelve would leave the last three old ones behind.
    std::fill(password.begin(), password.end(), '\0');
    password = secret;
}

void Network::Send(const Bit_Stream& stream, int priority, int reliability)
{
    if (!client->Send(stream, priority, reliability, 0) && client->IsConnected())
        Report("SEND() FAILED FROM INSIDE OF NETWORK::SEND()!!", REPORT_FATAL);
}

void Network::Update()
{
    // Packets go first, so the walk below uses the maps and players they have just changed.
    Receive_Packets();
    // Only the players on our map walk; the others stand still until we meet them again.
    for (auto& [id, player] : other_players) {
        if (The_Player != nullptr && player.map_id == The_Player->map_id)
            player.Update();
    }
    // Asked after the packets are handled, so messages that arrived before a drop still take
    // effect; it also catches a loss that no packet announced.
    if (!client->IsConnected())
        Game_State = GAME_STATE_DISCONNECTED;
}

void Network::Receive_Packets()
{
    for (Packet* packet = client->Receive(); packet; packet = client->Receive()) {
        // An empty packet has no id to read: the header read reports it.
        uint8_t first = packet->length > 0 ? packet->data[0] : uint8_t{ID_TIMESTAMP};
        // The stamp id is below the game ids but precedes a game message's real id, hence its own
        // test: 23 and 60 go to Proccess_Message, 19 to Process_System_Message.
        if (first >= FIRST_GAME_MESSAGE_ID || first == ID_TIMESTAMP)
            Proccess_Message(packet);
        else
            Process_System_Message(packet);
        // The packet is given back here, so a handler must not keep a pointer to it or its data.
        client->DeallocatePacket(packet);
    }
}

void Network::Process_System_Message(Packet* packet)
{
    uint8_t id = packet->length > 0 ? packet->data[0] : 0;
    switch (id) {
    case ID_REMOTE_DISCONNECTION_NOTIFICATION:
        std::cout << "Another client has disconnected." << '\n';
        break;
    case ID_REMOTE_CONNECTION_LOST:
        std::cout << "Another client has lost the connection." << '\n';
        break;
    case ID_REMOTE_NEW_INCOMING_CONNECTION:
        std::cout << "Another client has connected." << '\n';
        break;
    // Ignored on purpose: without this case the id would reach the fatal default.
    case ID_REMOTE_EXISTING_CONNECTION:
        break;
    case ID_CONNECTION_REQUEST_ACCEPTED:
        std::cout << "Our connection request has been accepted." << '\n';
        break;
    case ID_NEW_INCOMING_CONNECTION:
        std::cout << "A connection is incoming." << '\n';
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        std::cout << "The server is full." << '\n';
        break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
        Game_State = GAME_STATE_DISCONNECTED;
        break;
    case ID_RECEIVED_STATIC_DATA:
        std::cout << " received static data " << packet->length << " <-- num of byts " << '\n';
        break;
    default:
        Report("UNHANDLED MESSAGE INSIDE PROCESS_SYSTEM_MESSAGE()! MSGID = " + Int_To_String(id) +
                   " Bits In Packet: " + Uint_To_String(packet->bit_size),
               REPORT_FATAL);
    }
}

void Network::Proccess_Message(Packet* packet)
{
    Bit_Reader stream(packet->data, packet->length);
    Message_Header header;
    // The failure cases also break out to the dispatch below; it is REPORT_FATAL ending the
    // program that keeps an incomplete header from being handled.
    switch (Read_Header(stream, header, Stamp::MAY_COME)) {
    case Header_Read::WHOLE:
        break;
    case Header_Read::NO_ID:
        Report("TRYING TO READ() IN TOO MUCH INSIDE NETWORK::PROCCESS_MESSAGE()!! (READING IN MSGID)", REPORT_FATAL);
        break;
    case Header_Read::STAMP_CUT:
        Report("TRYING TO READ() IN TOO MUCH INSIDE NETWORK::PROCCESS_MESSAGE() (READING IN TIMESTAMP)!!",
               REPORT_FATAL);
        break;
    case Header_Read::NO_ID_AFTER_STAMP:
        Report("TRYING TO READ() IN TOO MUCH INSIDE NETWORK::PROCCESS_MESSAGE()!! (READING IN MSGID AFTER TIMESTAMP)",
               REPORT_FATAL);
        break;
    }
    Proccess_Game_Message(header.id, stream, header.time_stamp);
    // The handler advanced this same reader, so it must read even the fields it has no use for, or
    // the leftover is fatal.
    if (stream.Unread_Bits() > 0)
        Report("DID NOT READ IN ALL OF A GIVEN PACKET!!! MSGID = " + Int_To_String(header.id) +
                   "  SIZE IN BYTES: " + Uint_To_String(packet->length),
               REPORT_FATAL);
}
