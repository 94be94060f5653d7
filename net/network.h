#pragma once
// Network: the client's one connection to the game server. It owns the transport client, holds
// the account data the login exchange sends and the account's character names, and turns what
// arrives into game state: transport events here (Process_System_Message), game messages
// through Proccess_Message to Proccess_Game_Message, the in-game handlers. Every message the
// client sends goes through Send. Lives from start-up to shutdown; reached through The_Network.
#include "entities/remote_player.h"
#include "net/packet.h"
#include "net/transport_wire.h"

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Bit_Reader;
class Bit_Stream;
class Player;
class Transport_Client;


class Network {
public:
    // Pinging on, the version tag announced as the connection's static data; not connected.
    Network();
    // Says goodbye to the server when still connected.
    virtual ~Network();
    Network(const Network&) = delete;
    Network& operator=(const Network&) = delete;

    // Starts connecting to the address in "config.cfg"; returns at once (poll IsConnected).
    void Connect_To_Server();
    // Kept in memory for the login exchange only; never logged or written anywhere.
    void Set_Login_Info(const std::string& user_name, const std::string& password);
    // Sends on ordering channel 0. A send refused while connected ends the program; one made
    // after the connection dropped is let go, as the loss already leads to the disconnected
    // screen.
    void Send(const Bit_Stream& stream, int priority, int reliability);

    // The in-game pass: every waiting packet, then the connection check.
    void Update();
    void Receive_Packets();
    // Transport packet ids (below 48, not 23): console lines and the disconnected state.
    void Process_System_Message(Packet* packet);
    // A game message: reads the optional time stamp and the id, hands the rest on and checks
    // that all of it was read.
    void Proccess_Message(Packet* packet);
    // The in-game handlers, by message id; stream is positioned after the id and t is the
    // message's time stamp in our clock (0 without one). Defined in proccess_game_message.cpp.
    virtual void Proccess_Game_Message(uint8_t id, Bit_Reader& stream, uint32_t t);

    // The character with that player id: another player first, then the local player. Neither is
    // fatal.
    Player* Get_Player(uint8_t id);
    // That character's name: the local player first, then the others. Neither is fatal.
    std::string Get_Characters_Name(uint8_t id);
    // Walks every other player the time it is behind (Remote_Player::Catch_Up), once the map
    // they walk on is loaded.
    void Catch_Up_Players();

    std::unique_ptr<Transport_Client> client;
    // Every other player the server told us of, on any map, by player id.
    std::map<uint8_t, Remote_Player> other_players;
    std::string user_name;
    std::string password;
    std::vector<std::string> character_names;
    std::string version_tag;
};

extern Network* The_Network;

// The server address of a "config.cfg": its eighth whitespace-separated word, or the last word
// there is when it holds fewer ("" for none).
std::string Read_Server_Address(std::istream& config);
