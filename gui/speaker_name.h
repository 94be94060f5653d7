#pragma once
// The name a chat line is prefixed with, looked up by character id. One function, so the chat
// code does not care where names live.
#include <cstdint>
#include <string>

std::string Speaker_Name(uint8_t id);

// Lets a test answer names itself; nullptr restores the game's own look-up.
using Speaker_Name_Lookup = std::string (*)(uint8_t id);
void Set_Speaker_Name_Lookup(Speaker_Name_Lookup lookup);
