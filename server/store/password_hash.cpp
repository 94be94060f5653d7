/*
 * Makes and checks salted password strings through libsodium, starting the library on first use,
 * and blanks secrets in memory.
 */
#include "server/store/password_hash.h"

#include <sodium.h>

#include <cstdlib>
#include <mutex>

namespace {
void Initialise_Sodium()
{
    // Two worker threads may arrive here together; the second waits until sodium_init has
    // returned.
    static std::once_flag once;
    std::call_once(once, [] {
        if (sodium_init() < 0)
            std::abort(); // no secure random source: nothing safe can be done
    });
}
}

std::optional<std::string> Hash_Password(const std::string& password)
{
    Initialise_Sodium();
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool Verify_Password(const std::string& hash, const std::string& password)
{
    Initialise_Sodium();
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

void Wipe(std::string& secret)
{
    // sodium_memzero is not optimised away, whereas clear alone would leave the bytes in the
    // buffer.
    if (!secret.empty())
        sodium_memzero(secret.data(), secret.size());
    secret.clear();
}
