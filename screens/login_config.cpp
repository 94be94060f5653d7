/*
 * Turns the text of config.cfg into a Login_Config and back. Reading takes label and value in
 * pairs and returns as soon as a pair is incomplete, so a short file leaves the later fields at
 * their defaults. Writing puts a placeholder word where the user name would upset the word count.
 */
#include "screens/login_config.h"

#include <sstream>

namespace {
constexpr const char* NO_VALUE = "none";
constexpr const char* EMPTY_USER_NAME = "0";
constexpr const char* TRUE_VALUE = "true";
}

Login_Config Read_Login_Config(const std::string& text)
{
    std::istringstream in(text);
    Login_Config config;
    std::string label;
    std::string value;

    if (!(in >> label >> value))
        return config;
    config.user_name = value == NO_VALUE ? "" : value;

    if (!(in >> label >> value))
        return config;
    config.file_password = value == NO_VALUE ? "" : value;

    if (!(in >> label >> value))
        return config;
    // Exactly "true" counts; "True" or "1" reads as false.
    config.save_password = value == TRUE_VALUE;

    if (!(in >> label >> value))
        return config;
    config.server = value;
    return config;
}

bool Fits_In_One_Word(const std::string& value)
{
    // These six are the characters at which >> ends a word in the default locale.
    for (const char c : value)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
            return false;
    return true;
}

std::string Write_Login_Config(const Login_Config& config)
{
    std::string user_name = config.user_name;
    if (user_name.empty())
        user_name = EMPTY_USER_NAME;
    else if (!Fits_In_One_Word(user_name))
        user_name = NO_VALUE;
    return "USERNAME: " + user_name + " PASSWORD: " + NO_VALUE + " SAVEPW?: " +
           (config.save_password ? "true" : "false") + " SERVER_TO_CONNECT: " + config.server;
}
