#pragma once
// Password hashing with libsodium's argon2id (crypto_pwhash_str, interactive limits). Each call
// costs about a tenth of a second and 64 MiB, so the server runs them on Password_Worker.
#include <optional>
#include <string>

// The hash string to store; nullopt when libsodium cannot hash (out of memory).
std::optional<std::string> Hash_Password(const std::string& password);

// True when password matches the stored hash string.
bool Verify_Password(const std::string& hash, const std::string& password);

// Overwrites the text's bytes before it is freed.
void Wipe(std::string& secret);

// Wipes the secret when the scope it guards ends, on every way out of it.
class Wiped_On_Exit {
public:
    explicit Wiped_On_Exit(std::string& secret) : secret(secret) {}
    ~Wiped_On_Exit() { Wipe(secret); }
    Wiped_On_Exit(const Wiped_On_Exit&) = delete;
    Wiped_On_Exit& operator=(const Wiped_On_Exit&) = delete;

private:
    std::string& secret;
};
