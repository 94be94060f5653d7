/*
 * Each sender builds its message in a local Bit_Stream and passes it to The_Network->Send with
 * that message's own priority and reliability. A Network must already exist, as The_Network is
 * dereferenced directly.
 */
#include "net/message_senders.h"

#include "core/log.h"
#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/message_catalogue.h"
#include "net/network.h"

#include <string>

void Send_Chat_Text(const char* text)
{
    Bit_Stream stream;
    Build_Chat_Text(stream, text);
    The_Network->Send(stream, CHAT_TEXT_DELIVERY.priority, CHAT_TEXT_DELIVERY.reliability);
}

void Send_Weapon_Fired(uint8_t kind, float spawn_x, float spawn_y, float aim_x, float aim_y)
{
    Bit_Stream stream;
    Build_Weapon_Fired(stream, GetTime(), kind, spawn_x, spawn_y, aim_x, aim_y);
    The_Network->Send(stream, WEAPON_FIRED_DELIVERY.priority, WEAPON_FIRED_DELIVERY.reliability);
}

void Send_Player_Moving(uint32_t time, float x, float y, float target_x, float target_y)
{
    Bit_Stream stream;
    std::string error;
    // Returning before Send keeps a refused order, such as one with target_x 70000, off the wire;
    // the caller learns nothing of it.
    if (!Build_Player_Moving(stream, time, x, y, target_x, target_y, error)) {
        Log("Send_Player_Moving(): move order not sent, " + error);
        return;
    }
    The_Network->Send(stream, PLAYER_MOVING_DELIVERY.priority, PLAYER_MOVING_DELIVERY.reliability);
}
