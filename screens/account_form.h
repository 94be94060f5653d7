#pragma once
// The checks of the account creation form, in the order the player is told about them.
#include <string>

struct Account_Form {
    std::string user_name;
    std::string password;
    std::string retyped_password;
    std::string email;
};

// The message of the first check the form fails, or "" for a form that may be sent.
std::string Account_Form_Error(const Account_Form& form);
