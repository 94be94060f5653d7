#pragma once
// Secret_Service_Store: passwords in the user's Secret Service (gnome-keyring, KWallet, ...)
// through libsecret, under this game's own schema "org.zorva.Password" with the attribute
// "user". Every call is bounded: a keyring that is locked opens an unlock prompt, and with no
// one to answer it the call would never return, so a call that outlives the bound is cancelled
// and the store stops asking for the rest of the run. The first failure is logged once; the
// password itself never reaches the log or the console.
#include "screens/credential_store.h"

#include <cstdint>

class Secret_Service_Store final : public Credential_Store {
public:
    explicit Secret_Service_Store(uint32_t bound_ms = 5000);

    std::optional<std::string> Find(const std::string& user_name) override;
    bool Keep(const std::string& user_name, const std::string& password) override;
    void Forget(const std::string& user_name) override;

    // The Secret Service answered the latest call.
    bool answered = false;

private:
    // libsecret is loaded by the first call of the run (the main menu does not wait for it); false,
    // with the failure noted, when it cannot be.
    bool Library_Loaded(const char* what);
    // Logs the first failure of the run; after a call timed out no more calls are made.
    void Note_Failure(const char* what, bool timed_out, const std::string& reason);

    uint32_t bound_ms;
    bool given_up = false;
    bool failure_logged = false;
};
