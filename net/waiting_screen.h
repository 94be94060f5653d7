#pragma once
// Waiting_Screen: the frame pieces every exchange of Network_Mediator shares: the status text
// with its dots, the OK button, the done and success flags, and the exchange's last-dot time,
// which lives on between calls of that exchange (0 before the first). With it, the packet step
// and the request sending they share.
#include "gui/button.h"
#include "net/exchange_replies.h"

#include <cstdint>
#include <string>

class Bit_Stream;
struct Packet;

class Waiting_Screen {
public:
    static constexpr const char* WAITING_TEXT = "Waiting for a response from the server";
    static constexpr const char* CONNECTION_LOST_TEXT = "CONNECTION LOST TO THE SERVER!!!";

    explicit Waiting_Screen(uint32_t& last_dot_time, const std::string& status = WAITING_TEXT);

    // Clears the colour and depth buffers and polls the input.
    static void Clear_And_Poll();
    static bool Quit_Asked();
    // Hands the frame to the test observer, then swaps the buffers.
    void Swap();

    // The status text and its dots at (x, y), then one more dot when more than 250 ms have
    // passed since the last one; more than five start again from none.
    void Draw_And_Add_Dot(float x = 100.0f, float y = 300.0f);
    // For the account creation wait alone, which heeds neither quit nor the window's close: a
    // server that keeps the connection but never answers would hold the client there for ever.
    // Once the transport's own time-out has passed without an answer the connection is dropped,
    // and the wait sees the loss as it sees any other. The other exchanges wait until the person
    // quits.
    void Give_Up_When_Overdue();
    // Draws the OK button; false in the frame it is clicked.
    bool Ok_Not_Clicked();

    // The exchange has its answer: done, succeeded or not, optionally with the text to show.
    void Finish(bool succeeded);
    void Finish(bool succeeded, const std::string& text);

    std::string status;
    std::string dots;
    bool done = false;
    bool success = false;

private:
    uint32_t& last_dot_time;
    uint32_t started;
    bool gave_up = false;
    Button ok;
    bool ok_shown = false;
};

// The request's bytes to the server: low priority, reliable and ordered.
void Send_Request(const Bit_Stream& stream);
// Gives the packet back to the transport client.
void Release(Packet* packet);

// One packet as the exchange reads it (exchange_replies.h): its console lines go out, its fatal
// report ends the program, and a packet that is not the exchange's goes to the Network's
// transport-event handler. The caller acts on the answer, then releases the packet.
Exchange_Packet Take_Packet(Exchange exchange, Packet* packet);

// The out-of-date notice: the file to fetch goes into "patchinfo.txt" (exactly its text) and
// the front end goes to the out-of-date screen.
void Go_Out_Of_Date(const std::string& file_name);
