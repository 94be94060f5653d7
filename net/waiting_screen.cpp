/*
 * Shows a status line with growing dots while the client waits for the server, and sorts the
 * packets that arrive meanwhile. A wait ends through Finish, which records the outcome, or is cut
 * off by dropping the connection when it lasts too long. Take_Packet reads a packet without
 * freeing it, so Release must still follow.
 */
#include "net/waiting_screen.h"

#include "core/engine.h"
#include "core/window_frame.h"
#include "gui/messages.h"
#include "net/bit_stream.h"
#include "game/clock.h"
#include "net/message_catalogue.h"
#include "net/network.h"
#include "net/network_mediator.h"
#include "net/transport_client.h"
#include "net/transport_wire.h"

#include "core/game_state.h"
#include "core/log.h"

#include <fstream>
#include <iostream>

namespace {
constexpr uint32_t DOT_INTERVAL_MS = 250;
constexpr size_t MOST_DOTS = 5;
constexpr float TEXT_SCALE = 1.2f;
// One slot for all waiting screens: a new observer replaces the last, and null means none is told.
Network_Mediator::Waiting_Frame_Observer frame_observer = nullptr;
}

void Network_Mediator::Set_Waiting_Frame_Observer(Waiting_Frame_Observer observer)
{
    frame_observer = observer;
}

// The time allowed for the wait counts from construction, not from the first frame drawn.
Waiting_Screen::Waiting_Screen(uint32_t& last_dot_time, const std::string& status)
    : status(status), last_dot_time(last_dot_time), started(GetTime()),
      ok(300, 400, 80, 20, "images/misc/ok1.png", "images/misc/ok2.png")
{
}

void Waiting_Screen::Clear_And_Poll()
{
    Begin_Frame();
}

bool Waiting_Screen::Quit_Asked()
{
    return The_Engine->quit;
}

void Waiting_Screen::Swap()
{
    // The closing false marks an ordinary frame; Ok_Not_Clicked passes true for the click.
    End_Frame([this] {
        if (frame_observer)
            frame_observer({status, dots, ok_shown, false});
    });
}

void Waiting_Screen::Draw_And_Add_Dot(float x, float y)
{
    The_Messages->Draw_Text_Coloured(x, y, (status + dots).c_str(), 0, TEXT_SCALE, 0.2f, 1.0f, 0.2f, 1.0f);
    const uint32_t now = GetTime();
    // The unsigned difference survives the clock's wrap: from 4294967200 to 100 is 196 ms, so no
    // dot yet.
    if (now - last_dot_time > DOT_INTERVAL_MS) {
        dots += ".";
        last_dot_time = now;
    }
    // Runs after the drawing, so five dots are shown but a sixth is cleared before it can be.
    if (dots.size() > MOST_DOTS)
        dots.clear();
}

void Waiting_Screen::Give_Up_When_Overdue()
{
    // At 9499 ms the wait goes on, at 9500 it is dropped. gave_up keeps later calls from dropping
    // again, and done stays as it was.
    if (done || gave_up || GetTime() - started < PEER_TIMEOUT_MAXIMUM_MS)
        return;
    gave_up = true;
    The_Network->client->Drop_Connection();
}

bool Waiting_Screen::Ok_Not_Clicked()
{
    ok_shown = true;
    const bool not_clicked = ok.Update();
    if (!not_clicked && frame_observer)
        frame_observer({status, dots, ok_shown, true});
    return not_clicked;
}

void Send_Request(const Bit_Stream& stream)
{
    The_Network->Send(stream, REQUEST_DELIVERY.priority, REQUEST_DELIVERY.reliability);
}

void Release(Packet* packet)
{
    The_Network->client->DeallocatePacket(packet);
}

Exchange_Packet Take_Packet(Exchange exchange, Packet* packet)
{
    Exchange_Packet reading = Read_Exchange_Packet(exchange, packet->data, packet->length);
    for (const std::string& line : reading.console)
        std::cout << line << std::endl;
    if (reading.fatal)
        Report(*reading.fatal, REPORT_FATAL);
    // Kinds the exchange does not know go to the network's general handler, and the caller still
    // gets the reading back.
    if (reading.kind == Exchange_Packet::OTHER)
        The_Network->Process_System_Message(packet);
    return reading;
}

// A failed write is only logged; the game goes out of date all the same.
void Go_Out_Of_Date(const std::string& file_name)
{
    std::ofstream patch_info("patchinfo.txt", std::ios::out | std::ios::trunc);
    patch_info << file_name;
    if (!patch_info)
        Log("Could not write the patch file name \"" + file_name + "\" to patchinfo.txt");
    Game_State = GAME_STATE_OUT_OF_DATE;
}

// Once done is set the overdue test does nothing, so a result may stay on screen past the limit.
void Waiting_Screen::Finish(bool succeeded)
{
    success = succeeded;
    done = true;
}

void Waiting_Screen::Finish(bool succeeded, const std::string& text)
{
    status = text;
    Finish(succeeded);
}
