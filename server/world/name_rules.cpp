#include "server/world/name_rules.h"

#include "server/store/store_records.h"

#include <algorithm>
#include <cctype>

namespace {

// The characters a text box accepts: printable ASCII.
bool Is_Typeable(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 32 && c <= 126; });
}

bool Fits(const std::string& text, size_t min, size_t max)
{
    return text.size() >= min && text.size() <= max && Is_Typeable(text);
}

} // namespace

bool Is_Valid_Character_Name(const std::string& name)
{
    if (name.size() < CHARACTER_NAME_MIN || name.size() > CHARACTER_NAME_MAX)
        return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    });
}

std::string Account_Fields_Problem(const Account_Fields& fields, const std::string& password)
{
    if (!Fits(fields.user_name, USER_NAME_MIN, USER_NAME_MAX))
        return "user name must be 3 to 14 printable characters";
    // Refused rather than trimmed: a login is looked up by what the player types, so a name kept
    // trimmed would not be found by the name as typed, and ' ann' beside 'ann' would look alike.
    if (fields.user_name.front() == ' ' || fields.user_name.back() == ' ')
        return "user name must not begin or end with a space";
    if (!Fits(password, PASSWORD_MIN, PASSWORD_MAX))
        return "password must be 3 to 14 printable characters";
    if (!Fits(fields.first_name, 0, PERSON_NAME_MAX) || !Fits(fields.last_name, 0, PERSON_NAME_MAX))
        return "first and last name must be at most 17 printable characters";
    if (!Fits(fields.email, 0, EMAIL_MAX))
        return "e-mail address must be at most 42 printable characters";
    return "";
}

std::string Lower_Case(std::string name)
{
    for (char& c : name)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return name;
}
