/*
 * Writes the held weapon's name at a fixed place in the HUD, looking it up by the weapon's kind at
 * every draw.
 */
#include "screens/weapon_in_hand.h"

#include "entities/player.h"
#include "entities/weapon.h"
#include "gui/messages.h"
#include "game/weapon_names.h"

void Draw_Weapon_In_Hand(const Player& player)
{
    if (player.weapon == nullptr || The_Messages == nullptr)
        return;
    The_Messages->Draw_Text_Coloured(WEAPON_NAME_X, WEAPON_NAME_Y, Weapon_Name_Of(player.weapon->Kind()).name, 0,
                                     WEAPON_NAME_SCALE, 0.93f, 0.94f, 0.97f, 1.0f);
}
