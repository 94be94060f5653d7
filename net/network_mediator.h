#pragma once
// Network_Mediator: the blocking request/reply exchanges the front-end screens hold with the
// server before play, and the drawing of the chat texts over characters' heads. Each exchange
// sends its request, then runs waiting frames of its own (the status text with growing dots,
// and an OK button once answered) until the reply, a lost connection, an OK click or quit ends
// it, and sets Game_State to where the front end goes next. Replies are read straight from the
// Network's transport client (what a reply means: exchange_replies.h).
#include "gui/chat_item.h"

#include <cstdint>
#include <list>
#include <map>
#include <string>

namespace Network_Mediator {

// Afterwards Game_State is LOGIN when the account was made, OUT_OF_DATE after the out-of-date
// notice, else CREATE_ACCOUNT. Neither quit nor the connection ends its wait.
void Send_Account_Creation_Request(const std::string& user_name, const std::string& password,
                                   const std::string& first_name, const std::string& last_name,
                                   const std::string& email);
// With the Network's user_name and password. CHARACTER_SELECTION on success (no OK click),
// LOGIN after a refusal or a lost connection is acknowledged, DISCONNECTED when the connection
// drops, OUT_OF_DATE after the out-of-date notice, unchanged on quit.
void Send_Login_Request();
// Appends the account's names to the Network's character_names. CHARACTER_SELECTION on success,
// LOGIN after a failure or a lost connection is acknowledged, DISCONNECTED when the connection
// drops, unchanged on quit.
void Send_Character_Selection_Request();
// CHARACTER_SELECTION at once when made, or after OK on a refusal or a lost connection;
// unchanged on quit.
void Send_Character_Creation_Request(const std::string& name);
// CHARACTER_SELECTION after a deletion or a lost connection (never an OK button); unchanged on
// quit.
void Send_Character_Deletion_Request(const std::string& name);
// On the welcome: the local player, the players already on its map, the map loaded and
// IN_GAME. DISCONNECTED on a lost connection; unchanged on quit.
void Send_Entering_World_Request(const std::string& name);

// Every over-head chat text over its owner, newest lowest, 14 px apart (once per in-game pass).
void Draw_Chat_Item(const std::map<uint8_t, std::list<Chat_Item>>& items);

// What a waiting frame shows, handed to an observer just before the buffers are swapped, or,
// in the frame whose OK click ends the wait, at the click.
struct Waiting_Frame {
    const std::string& status;
    const std::string& dots;
    bool answered;   // the OK button is shown (for the exchanges that have one)
    bool ok_clicked; // and was clicked in this frame
};
using Waiting_Frame_Observer = void (*)(const Waiting_Frame& frame);
// For tests; nullptr removes it.
void Set_Waiting_Frame_Observer(Waiting_Frame_Observer observer);

} // namespace Network_Mediator
