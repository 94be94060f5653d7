// The account exchanges: creating an account and logging in.
#include "core/game_state.h"
#include "net/bit_stream.h"
#include "net/message_catalogue.h"
#include "net/network.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "net/waiting_screen.h"

namespace {
uint32_t account_creation_last_dot = 0;
uint32_t login_last_dot = 0;
}

// Blocks the caller until the exchange ends: sends one request, then draws frames and reads
// packets until an outcome has been shown and its OK clicked. How it ended is told through
// Game_State, not a return value. An out-of-date notice returns early, so the assignment at the
// end is skipped.
void Network_Mediator::Send_Account_Creation_Request(const std::string& user_name, const std::string& password,
                                                     const std::string& first_name, const std::string& last_name,
                                                     const std::string& email)
{
    Bit_Stream request;
    Write_Message(request, To_Server::Account_Creation_Request{user_name, password, first_name, last_name, email});
    Send_Request(request);

    Waiting_Screen screen(account_creation_last_dot);
    for (;;) {
        Waiting_Screen::Clear_And_Poll();
        screen.Draw_And_Add_Dot();
        screen.Give_Up_When_Overdue();
        // Empties the queue within one frame; a null packet ends the pass. Every path out of the
        // body releases its packet once, the early return included.
        while (Packet* packet = The_Network->client->Receive()) {
            const Exchange_Packet reading = Take_Packet(Exchange::ACCOUNT_CREATION, packet);
            if (reading.kind == Exchange_Packet::STATIC_DATA) {
                Go_Out_Of_Date(reading.file_name);
                Release(packet);
                return;
            }
            // A reply with a result other than 0 or 1 finishes nothing, so the wait goes on.
            if (reading.kind == Exchange_Packet::CONNECTION_LOST) {
                screen.Finish(false, Waiting_Screen::CONNECTION_LOST_TEXT);
            } else if (reading.kind == Exchange_Packet::REPLY && reading.result == 0) {
                screen.Finish(true, "ACCOUNT CREATED SUCSESSFULY!!");
            } else if (reading.kind == Exchange_Packet::REPLY && reading.result == 1) {
                screen.Finish(false, "USERNAME IS ALREADY TAKEN");
            }
            Release(packet);
        }
        // The outcome stays on the screen until the click. done is tested first, so OK is not
        // asked about while the wait is still on.
        if (screen.done && !screen.Ok_Not_Clicked())
            break;
        screen.Swap();
    }
    Game_State = screen.success ? GAME_STATE_LOGIN : GAME_STATE_CREATE_ACCOUNT;
}

// Unlike account creation, success leaves at once with no OK to click, and a quit returns with
// Game_State untouched.
void Network_Mediator::Send_Login_Request()
{
    Bit_Stream request;
    Write_Message(request, To_Server::Login_Request{The_Network->user_name, The_Network->password});
    Send_Request(request);

    Waiting_Screen screen(login_last_dot);
    Waiting_Screen::Clear_And_Poll();
    if (Waiting_Screen::Quit_Asked())
        return;
    for (;;) {
        // Tested before each frame is drawn, since a lost connection leaves no reply to wait for.
        if (!The_Network->client->IsConnected()) {
            Game_State = GAME_STATE_DISCONNECTED;
            return;
        }
        screen.Draw_And_Add_Dot();
        while (Packet* packet = The_Network->client->Receive()) {
            const Exchange_Packet reading = Take_Packet(Exchange::LOGIN, packet);
            if (reading.kind == Exchange_Packet::STATIC_DATA) {
                Go_Out_Of_Date(reading.file_name);
                Release(packet);
                return;
            }
            if (reading.kind == Exchange_Packet::CONNECTION_LOST) {
                screen.Finish(false, Waiting_Screen::CONNECTION_LOST_TEXT);
            } else if (reading.kind == Exchange_Packet::REPLY) {
                // Results 0, 1 and 2 finish the exchange; a higher value leaves it waiting.
                if (reading.result == 0) {
                    screen.Finish(true);
                } else if (reading.result == 1 || reading.result == 2) {
                    screen.Finish(false, reading.result == 1 ? "INVALID USERNAME AND/OR PASSWORD" : "ACCOUNT ALREADY LOGGED IN");
                }
            }
            Release(packet);
        }
        if (screen.done && screen.success) {
            Game_State = GAME_STATE_CHARACTER_SELECTION;
            return;
        }
        // Only a failure gets here, as success has returned above. Its text stays until OK is
        // clicked, then the login state is set again.
        if (screen.done && !screen.Ok_Not_Clicked()) {
            Game_State = GAME_STATE_LOGIN;
            return;
        }
        screen.Swap();
        Waiting_Screen::Clear_And_Poll();
        if (Waiting_Screen::Quit_Asked())
            return;
    }
}
