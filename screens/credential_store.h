#pragma once
// Credential_Store: where the remembered login password lives, one per user name. The game's
// own store is the desktop's Secret Service (secret_service_store.h); tests install others.
// A store that cannot answer behaves as an empty one: nothing is remembered and the login
// screen carries on.
#include <optional>
#include <string>

class Credential_Store {
public:
    virtual ~Credential_Store() = default;

    // The password filed under user_name; nullopt when there is none or the store cannot answer.
    virtual std::optional<std::string> Find(const std::string& user_name) = 0;
    // Files password under user_name, replacing an older one; false when it was not kept.
    virtual bool Keep(const std::string& user_name, const std::string& password) = 0;
    // Forgets the password filed under user_name (none filed is not an error).
    virtual void Forget(const std::string& user_name) = 0;
};

// The store the login screen uses: the Secret Service unless a test installed another.
Credential_Store& Current_Credential_Store();
// Installs store (not owned); nullptr restores the game's own.
void Set_Credential_Store(Credential_Store* store);
