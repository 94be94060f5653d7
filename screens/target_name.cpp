#include "screens/target_name.h"

#include "entities/player.h"
#include "gui/messages.h"

void Draw_Target_Name(const Player& player)
{
    const auto* target = dynamic_cast<const Player*>(player.target);
    if (target == nullptr || The_Messages == nullptr)
        return;
    // The marker's red, so the name reads as the marked one's.
    The_Messages->Draw_Text_Coloured(TARGET_NAME_X, TARGET_NAME_Y, target->name.substr(0, TARGET_NAME_LETTERS).c_str(), 0,
                                     TARGET_NAME_SCALE, 1.0f, 0.45f, 0.4f, 1.0f);
}
