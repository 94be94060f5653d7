/*
 * Declares the link as a set of plain forwards with no data of its own, so one object serves all
 * the screens and the state stays with the network code.
 */
#pragma once
// The game's own Front_End_Link: The_Network's connection and account data, and the
// exchanges of Network_Mediator.
#include "screens/front_end_link.h"

// A request added to Front_End_Link as a pure virtual needs an override here, or the game's link
// no longer compiles.
class Game_Front_End_Link final : public Front_End_Link {
public:
    bool Is_Connected() override;
    void Connect_To_Server() override;
    void Set_Login_Info(const std::string& user_name, const std::string& password) override;
    void Send_Login_Request() override;
    void Send_Account_Creation_Request(const std::string& user_name, const std::string& password,
                                       const std::string& first_name, const std::string& last_name,
                                       const std::string& email) override;
    void Send_Character_Selection_Request() override;
    void Send_Character_Creation_Request(const std::string& name) override;
    void Send_Character_Deletion_Request(const std::string& name) override;
    void Send_Entering_World_Request(const std::string& name) override;
    std::vector<std::string>& Character_Names() override;
};
