// The chat texts over the characters' heads.
#include "entities/player.h"
#include "gui/messages.h"
#include "net/network.h"
#include "net/network_mediator.h"
#include "world/camera.h"

#include <iostream>

namespace {
constexpr int GLYPH_ADVANCE = 14; // of the font at scale 1: each older line sits one higher
constexpr float CHAT_ITEM_SCALE = 0.8f;
constexpr int GAP_ABOVE_HEAD = 10;

// Null when the sender is neither us nor in other_players, so the caller must test before drawing.
const Player* Owner_Of(const Chat_Item& item)
{
    if (item.owner == The_Player->player_id)
        return The_Player;
    const auto found = The_Network->other_players.find(item.owner);
    return found == The_Network->other_players.end() ? nullptr : &found->second;
}
}

void Network_Mediator::Draw_Chat_Item(const std::map<uint8_t, std::list<Chat_Item>>& items)
{
    for (const auto& [owner, list] : items) {
        const int count = int(list.size());
        int i = 0;
        for (const Chat_Item& item : list) {
            const Player* who = Owner_Of(item);
            if (who == nullptr) {
                std::cout << "cant find a player when looking up the sender of a Draw_Chat_Item in "
                             "Network_Mediator::Draw_Chat_Item"
                          << std::endl;
                // The line is still counted, so the lines after it keep their height and a gap
                // shows where this one would be.
                ++i;
                continue;
            }
            const int length = int(item.text.size());
            const float x = (who->x - float(Camera_X)) - float(GLYPH_ADVANCE * length / 2) + who->width;
            // With three lines the first is lifted 3 * 14 = 42 and the last 14, each on top of the
            // gap of 10, so the newest sits nearest the head.
            const float y = who->y - float(Camera_Y) - float(GAP_ABOVE_HEAD) - float((count - i) * GLYPH_ADVANCE);
            The_Messages->Draw_Text_Scaled(x, y, item.text.c_str(), 0, CHAT_ITEM_SCALE);
            ++i;
        }
    }
}
