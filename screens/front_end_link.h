#pragma once
// Front_End_Link: what the front-end screens ask of the connection to the server. The game's
// own link (game_front_end_link.cpp) hands each call to The_Network and Network_Mediator; the
// exchanges run their own waiting screens and set Game_State themselves. Tests install a link
// of their own to watch the screens' calls without a server.
#include <cstdint>
#include <string>
#include <vector>

class Front_End_Link {
public:
    virtual ~Front_End_Link() = default;

    virtual bool Is_Connected() = 0;
    // Starts connecting to the server named in "config.cfg"; returns at once.
    virtual void Connect_To_Server() = 0;
    virtual void Set_Login_Info(const std::string& user_name, const std::string& password) = 0;

    virtual void Send_Login_Request() = 0;
    virtual void Send_Account_Creation_Request(const std::string& user_name, const std::string& password,
                                               const std::string& first_name, const std::string& last_name,
                                               const std::string& email) = 0;
    virtual void Send_Character_Selection_Request() = 0;
    virtual void Send_Character_Creation_Request(const std::string& name) = 0;
    virtual void Send_Character_Deletion_Request(const std::string& name) = 0;
    virtual void Send_Entering_World_Request(const std::string& name) = 0;

    // The account's character names as the list exchange left them.
    virtual std::vector<std::string>& Character_Names() = 0;
};

// The link the screens use: the game's own unless a test installed another.
Front_End_Link& Current_Front_End_Link();
// Installs link (not owned); nullptr restores the game's own.
void Set_Front_End_Link(Front_End_Link* link);
