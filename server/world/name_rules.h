#pragma once
// What the server accepts in names and account fields. The lengths are what the client's text
// boxes hold, so anything longer did not come from the game's own screens.
#include <cstddef>
#include <string>

struct Account_Fields;

constexpr size_t USER_NAME_MIN = 3, USER_NAME_MAX = 14;
constexpr size_t PASSWORD_MIN = 3, PASSWORD_MAX = 14;
constexpr size_t LOGIN_PASSWORD_MAX = 17;   // the login screen's box is wider
constexpr size_t PERSON_NAME_MAX = 17;      // first and last name
constexpr size_t EMAIL_MAX = 42;
constexpr size_t CHARACTER_NAME_MIN = 3, CHARACTER_NAME_MAX = 16;

// The name as compared whatever the letter case (ASCII letters only, as names are).
std::string Lower_Case(std::string name);

// 3 to 16 ASCII letters, digits or underscores.
bool Is_Valid_Character_Name(const std::string& name);

// Empty when the fields can make an account, else what is wrong (for the log; it never quotes
// the password). A user name beginning or ending with a space is refused, so that no two
// accounts differ only by spaces at their ends.
std::string Account_Fields_Problem(const Account_Fields& fields, const std::string& password);
