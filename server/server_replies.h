#pragma once
// The messages the server sends during the front-end exchanges and on entering and leaving.
#include <cstdint>
#include <string>
#include <vector>

class Bit_Stream;

// One entry of the welcome's player list.
struct Player_Snapshot {
    uint8_t player_id = 0;
    float x = 0, y = 0;
    bool walking = false;
    float vx = 0, vy = 0;
    uint16_t target_x = 0, target_y = 0;
    std::string name;
};

struct Welcome {
    uint8_t player_id = 0;
    uint8_t map_id = 0;
    float x = 0, y = 0;
    std::string text;
    std::vector<Player_Snapshot> players; // at most 255
    bool stamped = false;                 // a time stamp goes in front
    uint32_t time_stamp = 0;              // the server's clock, when stamped
};

Bit_Stream Account_Creation_Reply(uint8_t result);  // 61
Bit_Stream Login_Reply(uint8_t result);             // 63
Bit_Stream Character_Selection_Reply(const std::vector<std::string>& names); // 65, result 0
Bit_Stream Character_Creation_Reply(uint8_t result);  // 67
Bit_Stream Character_Deletion_Reply(uint8_t result);  // 69
Bit_Stream Welcome_To_The_Game(const Welcome& welcome); // 71
Bit_Stream Static_Data_Reply(const std::string& patch_file); // 78
Bit_Stream Server_Text(const std::string& text);      // 80
Bit_Stream New_Player_Joined(uint8_t player_id, float x, float y, const std::string& name); // 49
Bit_Stream Player_Disconnected(uint8_t player_id);    // 55
