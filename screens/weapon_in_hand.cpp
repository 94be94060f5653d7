/*
 * Shows the held weapon's name in the HUD with a picture of its ammunition below it: one rocket
 * for the launcher, otherwise a row of bullets.
 */
#include "screens/weapon_in_hand.h"

#include "entities/player.h"
#include "entities/weapon.h"
#include "graphics/texture.h"
#include "gui/messages.h"
#include "rules/weapon_names.h"

void Draw_Weapon_In_Hand(const Player& player)
{
    if (player.weapon == nullptr || The_Messages == nullptr)
        return;
    const uint8_t kind = player.weapon->Kind();
    The_Messages->Draw_Text_Coloured(WEAPON_NAME_X, WEAPON_NAME_Y, Weapon_Name_Of(kind).name, 0, WEAPON_NAME_SCALE,
                                     0.93f, 0.94f, 0.97f, 1.0f);
    if (player.weapon->kind == Weapon_Kind::Rocket_Launcher) {
        Draw_Texture(Get_Texture("images/bullets/rocket.png"), WEAPON_PICTURE_X, WEAPON_PICTURE_Y, 32, 16);
        return;
    }
    const int bullets = player.weapon->kind == Weapon_Kind::Burst_Gun ? 3 : 1;
    const unsigned bullet = Get_Texture("images/bullets/bullet.png");
    // The burst's bullets start at x 585, 599 and 613, which leaves gaps of 4. The 3 pixels down
    // centre a 10 pixel bullet in the rocket's height of 16.
    for (int i = 0; i < bullets; ++i)
        Draw_Texture(bullet, WEAPON_PICTURE_X + float(i) * 14.0f, WEAPON_PICTURE_Y + 3.0f, 10, 10);
}
