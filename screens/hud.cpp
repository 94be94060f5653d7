// The head-up display of play: Messages' pass in layer 1, drawn over the map and the characters.
#include "core/engine.h"
#include "core/log.h"
#include "core/strings.h"
#include "entities/player.h"
#include "graphics/texture.h"
#include "gui/messages.h"
#include "game/clock.h"
#include "net/network.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "screens/target_name.h"
#include "screens/weapon_in_hand.h"
#include "world/character.h"

#include <string>

namespace {
constexpr float BAR_X = 585.0f, BAR_Y = 515.0f, BAR_HEIGHT = 15.0f, FULL_BAR = 100.0f;

// Current over maximum health times 100, not clamped (150 of 100 is 150 px); none without a
// maximum.
void Draw_Health_Bar()
{
    if (Local_Character == nullptr)
        return;
    const int maximum = Local_Character->Stats[STAT_MAX_HEALTH];
    if (maximum == 0)
        return;
    const float width = static_cast<float>(Local_Character->Stats[STAT_HEALTH]) / static_cast<float>(maximum) * FULL_BAR;
    Draw_Texture_Coloured(0, BAR_X, BAR_Y, width, BAR_HEIGHT, 1.0f, 0.2f, 0.2f, 0.8f);
}

uint32_t Last_Ping()
{
    return The_Network != nullptr ? The_Network->client->GetLastPing() : 0;
}
}

bool Messages::Update()
{
    // Looked up once; the layout must have it, though the HUD does not draw it.
    if (!small_chat_looked_up) {
        small_chat_widget = Find_GUI_Widget("Small_Chat_GUI");
        small_chat_looked_up = true;
    }
    if (small_chat_widget == nullptr)
        Report("COULDNT FIND THE SMALL CHAT WIDGET INSIDE MESSAGES::UPDATE !! BAILING OUT!!", REPORT_FATAL);

    // Drawn in the matrix the frame has: a running screen shake jolts the HUD with the world.
    Draw_Texture(hud_texture, 0, 500, 800, 100);
    Draw_Health_Bar();
    if (The_Player != nullptr) {
        Draw_Weapon_In_Hand(*The_Player);
        Draw_Target_Name(*The_Player);
    }
    Draw_Text(700, 0, ("FPS:" + The_Engine->Get_FPS_String()).c_str(), 0);
    Draw_Text(575, 0, ("PING:" + Int_To_String(static_cast<int32_t>(Last_Ping()))).c_str(), 0);
    // The texts hang over players; without them (a Messages on its own) there is nothing to hang.
    if (The_Player != nullptr && The_Network != nullptr)
        Network_Mediator::Draw_Chat_Item(Chat_Items);
    chat_window.Update();
    Age_Chat_Items(GetTime());
    return true;
}
