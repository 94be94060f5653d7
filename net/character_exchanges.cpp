// The character exchanges of the selection and creation screens: listing, creating and deleting
// the account's characters.
#include "core/game_state.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/network.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "net/waiting_screen.h"

namespace {
// One for each exchange, handed to its Waiting_Screen and kept between calls.
uint32_t selection_last_dot = 0;
uint32_t creation_last_dot = 0;
uint32_t deletion_last_dot = 0;
}

// Fetches the account's character names into The_Network->character_names and opens the selection
// screen. A refusal or a lost connection leads back to login after OK. When quitting is asked it
// returns with Game_State as it was.
void Network_Mediator::Send_Character_Selection_Request()
{
    Bit_Stream request;
    Write_Message(request, To_Server::Character_Selection_Request{});
    Send_Request(request);

    Waiting_Screen screen(selection_last_dot);
    Waiting_Screen::Clear_And_Poll();
    for (;;) {
        if (Waiting_Screen::Quit_Asked())
            return;
        // Tested in each frame before the packets are read. A client that is no longer connected
        // leaves for the disconnected state without an OK; the CONNECTION_LOST branch below covers
        // a loss that is reported by a packet.
        if (!The_Network->client->IsConnected()) {
            Game_State = GAME_STATE_DISCONNECTED;
            return;
        }
        screen.Draw_And_Add_Dot();
        while (Packet* packet = The_Network->client->Receive()) {
            const Exchange_Packet reading = Take_Packet(Exchange::CHARACTER_SELECTION, packet);
            if (reading.kind == Exchange_Packet::CONNECTION_LOST) {
                screen.Finish(false, Waiting_Screen::CONNECTION_LOST_TEXT);
            } else if (reading.kind == Exchange_Packet::REPLY && reading.result == 1) {
                screen.Finish(false, "failed to retreive characters. you must be a hacker! you suck at it =)");
            } else if (reading.kind == Exchange_Packet::REPLY && reading.result == 0) {
                // Finish only marks the exchange as done. The loop still empties the queue and
                // leaves after it, so the packet is released on this path as on the others.
                screen.Finish(true);
                // Appended: the selection screen empties the list when it leaves.
                for (const std::string& name : reading.names)
                    The_Network->character_names.push_back(name);
            }
            // The names are copied out of the reading before this point, and each packet taken
            // from Receive is released once.
            Release(packet);
        }
        // Success needs no OK: the selection screen opens in the frame the list arrived.
        if (screen.done && screen.success) {
            Game_State = GAME_STATE_CHARACTER_SELECTION;
            return;
        }
        if (screen.done && !screen.Ok_Not_Clicked()) {
            Game_State = GAME_STATE_LOGIN;
            return;
        }
        screen.Swap();
        Waiting_Screen::Clear_And_Poll();
    }
}

// Asks for a new character and returns to the selection screen whatever the answer was. The new
// name is not added to character_names here.
void Network_Mediator::Send_Character_Creation_Request(const std::string& name)
{
    Bit_Stream request;
    Write_Message(request, To_Server::Character_Creation_Request{name});
    Send_Request(request);

    Waiting_Screen screen(creation_last_dot);
    Waiting_Screen::Clear_And_Poll();
    // Quitting is tested after each poll, and ends the wait without a change of Game_State.
    while (!Waiting_Screen::Quit_Asked()) {
        screen.Draw_And_Add_Dot();
        while (Packet* packet = The_Network->client->Receive()) {
            const Exchange_Packet reading = Take_Packet(Exchange::CHARACTER_CREATION, packet);
            if (reading.kind == Exchange_Packet::CONNECTION_LOST) {
                screen.Finish(false, Waiting_Screen::CONNECTION_LOST_TEXT);
            } else if (reading.kind == Exchange_Packet::REPLY && reading.result == 1) {
                // Results other than 0 and 1 match no branch and leave the wait running.
                screen.Finish(false, "CHARACTER NAME ALREADY USED!!!");
            } else if (reading.kind == Exchange_Packet::REPLY && reading.result == 0) {
                screen.Finish(true);
            }
            Release(packet);
        }
        // A refusal or a lost connection is acknowledged with OK; both lead back to the list.
        if (screen.done && (screen.success || !screen.Ok_Not_Clicked())) {
            Game_State = GAME_STATE_CHARACTER_SELECTION;
            return;
        }
        screen.Swap();
        Waiting_Screen::Clear_And_Poll();
    }
}

// Asks for a character to be deleted and goes back to the selection screen. Unlike the other two
// exchanges it never asks for an OK: whatever sets done ends the wait at the end of that same
// frame.
void Network_Mediator::Send_Character_Deletion_Request(const std::string& name)
{
    Bit_Stream request;
    Write_Message(request, To_Server::Character_Deletion_Request{name});
    Send_Request(request);

    Waiting_Screen screen(deletion_last_dot);
    for (;;) {
        Waiting_Screen::Clear_And_Poll();
        if (Waiting_Screen::Quit_Asked())
            return;
        screen.Draw_And_Add_Dot();
        while (Packet* packet = The_Network->client->Receive()) {
            const Exchange_Packet reading = Take_Packet(Exchange::CHARACTER_DELETION, packet);
            if (reading.kind == Exchange_Packet::CONNECTION_LOST) {
                screen.status = Waiting_Screen::CONNECTION_LOST_TEXT;
                screen.done = true;
            } else if (reading.kind == Exchange_Packet::REPLY && reading.result == 0) {
                // Only result 0 counts as an answer; any other reply is released and the wait goes
                // on. The name is not taken out of character_names here.
                screen.done = true;
            }
            Release(packet);
        }
        // Swapped before done is tested, so the last frame is still presented before the state
        // changes.
        screen.Swap();
        if (screen.done) {
            Game_State = GAME_STATE_CHARACTER_SELECTION;
            return;
        }
    }
}
