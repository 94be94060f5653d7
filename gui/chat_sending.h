#pragma once
// Where a finished chat line goes when the player presses Return.
#include <string>

void Send_Chat_Line(const std::string& text);
