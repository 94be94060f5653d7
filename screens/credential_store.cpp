/*
 * Hands out the installed store, or else the game's own, which the first call builds even when
 * another is installed.
 */
#include "screens/credential_store.h"

#include "screens/secret_service_store.h"

namespace {
Credential_Store* installed_store = nullptr;
}

Credential_Store& Current_Credential_Store()
{
    static Secret_Service_Store game_store;
    return installed_store != nullptr ? *installed_store : game_store;
}

void Set_Credential_Store(Credential_Store* store)
{
    installed_store = store;
}
