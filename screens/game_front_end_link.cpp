/*
 * Joins the front-end screens to the real network: connection state, login info and character
 * names belong to The_Network, while the requests go through Network_Mediator. The screens reach
 * it through Current_Front_End_Link, which prefers an installed link over the game's own. The same
 * two functions are defined in front_end_link.cpp, so a program takes them from one file or the
 * other.
 */
#include "screens/game_front_end_link.h"

#include "net/network.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"

namespace {
Front_End_Link* installed_link = nullptr;
}

Front_End_Link& Current_Front_End_Link()
{
    // Built on the first call and kept until the program ends.
    static Game_Front_End_Link game_link;
    return installed_link != nullptr ? *installed_link : game_link;
}

void Set_Front_End_Link(Front_End_Link* link)
{
    installed_link = link;
}

bool Game_Front_End_Link::Is_Connected()
{
    // The_Network and its client must exist before a screen asks.
    return The_Network->client->IsConnected();
}

void Game_Front_End_Link::Connect_To_Server()
{
    The_Network->Connect_To_Server();
}

void Game_Front_End_Link::Set_Login_Info(const std::string& user_name, const std::string& password)
{
    The_Network->Set_Login_Info(user_name, password);
}

void Game_Front_End_Link::Send_Login_Request()
{
    Network_Mediator::Send_Login_Request();
}

void Game_Front_End_Link::Send_Account_Creation_Request(const std::string& user_name, const std::string& password,
                                                        const std::string& first_name, const std::string& last_name,
                                                        const std::string& email)
{
    Network_Mediator::Send_Account_Creation_Request(user_name, password, first_name, last_name, email);
}

void Game_Front_End_Link::Send_Character_Selection_Request()
{
    Network_Mediator::Send_Character_Selection_Request();
}

void Game_Front_End_Link::Send_Character_Creation_Request(const std::string& name)
{
    Network_Mediator::Send_Character_Creation_Request(name);
}

void Game_Front_End_Link::Send_Character_Deletion_Request(const std::string& name)
{
    Network_Mediator::Send_Character_Deletion_Request(name);
}

void Game_Front_End_Link::Send_Entering_World_Request(const std::string& name)
{
    Network_Mediator::Send_Entering_World_Request(name);
}

std::vector<std::string>& Game_Front_End_Link::Character_Names()
{
    // The list itself, not a copy: the selection screen's clear() empties The_Network's names.
    return The_Network->character_names;
}
