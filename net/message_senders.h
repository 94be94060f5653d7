#pragma once
// The client's senders of the messages its own code decides to send (chat line, shot, move
// order), through The_Network. The bytes come from the shared builders of message_catalogue.h.
#include <cstdint>

void Send_Chat_Text(const char* text);
// Stamped with GetTime() now.
void Send_Weapon_Fired(uint8_t kind, float spawn_x, float spawn_y, float aim_x, float aim_y);
// Stamped with time, the clock value of the move order. A target outside (-1, 65536) cannot be
// sent: the error is logged and nothing goes out.
void Send_Player_Moving(uint32_t time, float x, float y, float target_x, float target_y);
