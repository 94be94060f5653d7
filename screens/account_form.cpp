#include "screens/account_form.h"

namespace {
constexpr std::size_t SHORTEST_NAME = 3;
constexpr std::size_t SHORTEST_PASSWORD = 3;
}

std::string Account_Form_Error(const Account_Form& form)
{
    if (form.user_name.size() < SHORTEST_NAME)
        return "USERNAME MUST BE AT LEAST 3 CHARACTERS!!!";
    if (form.password.size() < SHORTEST_PASSWORD)
        return "PASSWORD MUST BE AT LEAST 3 CHARACTERS!!!";
    if (form.retyped_password != form.password)
        return "PASSWORD'S DO NOT MATCH!!!";
    // Only a rough shape: an at sign and a full stop, anywhere and in any order.
    if (form.email.find('@') == std::string::npos || form.email.find('.') == std::string::npos)
        return "EMAIL APPEARS INVALID!!!";
    return "";
}
