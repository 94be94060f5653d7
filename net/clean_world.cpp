#include "net/clean_world.h"

#include "entities/player.h"
#include "gui/messages.h"
#include "net/network.h"
#include "world/world.h"

void Start_From_A_Clean_World()
{
    // The map is loaded again after the welcome; what the last one made must not stay beside it.
    The_World.Remove_Transient();
    if (The_Network != nullptr)
        The_Network->other_players.clear();
    if (The_Player != nullptr) {
        The_Player->On_Moved();
        The_Player->target = nullptr;
        The_Player->selected_npc = nullptr;
        The_Player->targetable.clear();
        The_Player->nearby_npcs.clear();
    }
    if (The_Messages != nullptr) {
        The_Messages->Chat_Items.clear();
        The_Messages->chat_window.input.focused = false;
    }
}
