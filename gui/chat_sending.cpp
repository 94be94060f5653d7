#include "gui/chat_sending.h"

// The message catalogue's sender is not in the client yet: until it is, a line goes nowhere.
void Send_Chat_Line(const std::string&) {}
