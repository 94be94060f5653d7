#pragma once
// "config.cfg": what the login screen remembers between runs. The file is one stream of
// whitespace-separated words, four label/value pairs in a fixed order with no line end:
//
//   USERNAME: <name> PASSWORD: none SAVEPW?: <true|false> SERVER_TO_CONNECT: <address>
//
// Labels are read and ignored (only the order counts). The network client takes the eighth word
// as the server address, so every value must stay a single word: a user name holding white space
// is not remembered (written as "none"), an empty box is written as "0". The password never goes
// into this file; an old file whose PASSWORD value is not "none" gives that value as the
// remembered password, and the next save writes "none" in its place.
#include <string>

struct Login_Config {
    std::string user_name;     // empty for none
    std::string file_password; // a password an old file still held; empty for none
    bool save_password = false;
    std::string server;        // kept as read, written back unchanged
};

// Reads the words of the file's text; reading stops at the first missing word, and what was
// read before it stays.
Login_Config Read_Login_Config(const std::string& text);

// The file's exact bytes for these values (file_password is never written).
std::string Write_Login_Config(const Login_Config& config);

// A user name that can stand as one word of the file.
bool Fits_In_One_Word(const std::string& value);
