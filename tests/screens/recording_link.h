#pragma once
// A Front_End_Link that writes down every call the screens make, connects when told to, and lets
// a test act inside an exchange the way a server's answer would (set Game_State, fill names).
#include "screens/front_end_link.h"

#include <functional>
#include <string>
#include <vector>

class Recording_Link : public Front_End_Link {
public:
    bool Is_Connected() override { return connected; }
    void Connect_To_Server() override
    {
        calls.push_back("connect");
        if (connects_at_once)
            connected = true;
    }
    void Set_Login_Info(const std::string& user_name, const std::string& password) override
    {
        calls.push_back("login info " + user_name + " / " + password);
    }
    void Send_Login_Request() override { Exchange("login request"); }
    void Send_Account_Creation_Request(const std::string& user_name, const std::string& password,
                                       const std::string& first_name, const std::string& last_name,
                                       const std::string& email) override
    {
        Exchange("create account " + user_name + " / " + password + " / " + first_name + " / " + last_name +
                 " / " + email);
    }
    void Send_Character_Selection_Request() override
    {
        names.insert(names.end(), account_names.begin(), account_names.end());
        Exchange("list characters");
    }
    void Send_Character_Creation_Request(const std::string& name) override { Exchange("create character " + name); }
    void Send_Character_Deletion_Request(const std::string& name) override { Exchange("delete character " + name); }
    void Send_Entering_World_Request(const std::string& name) override { Exchange("enter world " + name); }
    std::vector<std::string>& Character_Names() override { return names; }

    bool connected = false;
    bool connects_at_once = false;
    std::vector<std::string> account_names; // what each list exchange appends
    std::vector<std::string> names;
    std::vector<std::string> calls;
    // Runs inside every exchange, with the call's text.
    std::function<void(const std::string&)> on_exchange;

private:
    void Exchange(const std::string& call)
    {
        calls.push_back(call);
        if (on_exchange)
            on_exchange(call);
    }
};
