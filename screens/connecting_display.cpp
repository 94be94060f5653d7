/*
 * Brings the link up before a screen goes on, drawing frames meanwhile. Connect_Unless_Connected
 * starts the connection, lets Show_Connecting poll it once a frame, and turns the outcome into a
 * yes or no. Only a time-out leads to the failure notice; a quit goes straight back to the caller.
 */
#include "screens/connecting_display.h"

#include "core/game_state.h"
#include "gui/button.h"
#include "game/clock.h"
#include "screens/front_end_link.h"
#include "screens/screen_frame.h"
#include "screens/screen_text.h"

#include <string>

namespace {
constexpr uint32_t DOT_INTERVAL_MS = 350;
constexpr std::size_t MOST_DOTS = 5;
constexpr uint32_t CONNECT_TIME_OUT_MS = 10000;
}

Connect_Outcome Show_Connecting(Front_End_Link& link)
{
    const uint32_t start = GetTime();
    std::string dots;
    uint32_t last_dot = 0;
    bool timed_out = false;
    do {
        if (Begin_Screen_Frame())
            return Connect_Outcome::QUIT;
        const uint32_t now = GetTime();
        // The sixth dot empties the string, so the text runs through none to five dots, each step
        // lasting just over 350 ms.
        if (now - last_dot > DOT_INTERVAL_MS) {
            dots += ".";
            if (dots.size() > MOST_DOTS)
                dots.clear();
            last_dot = now;
        }
        Draw_Screen_Text(100, 100, "Connecting" + dots, 1.2f, SCREEN_GREEN);
        End_Screen_Frame();
        timed_out = GetTime() - start > CONNECT_TIME_OUT_MS;
    } while (!link.Is_Connected() && !timed_out);
    // The link is asked again, so a connection made in the very frame the time ran out still
    // counts as connected.
    return link.Is_Connected() ? Connect_Outcome::CONNECTED : Connect_Outcome::TIMED_OUT;
}

void Show_Connection_Failure()
{
    Button ok(300, 170, 150, 50, "images/misc/ok1.png", "images/misc/ok2.png");
    for (;;) {
        Begin_Screen_Frame(); // the quit flag is not looked at: only OK closes this notice
        Draw_Screen_Text(100, 100, "Failed to connect. Server is down.", 1.2f, SCREEN_GREEN);
        if (!ok.Update()) {
            Game_State = GAME_STATE_MAIN_MENU;
            return;
        }
        End_Screen_Frame();
    }
}

bool Connect_Unless_Connected(Front_End_Link& link)
{
    if (link.Is_Connected())
        return true;
    link.Connect_To_Server();
    const Connect_Outcome outcome = Show_Connecting(link);
    // A quit also returns false, but leaves Game_State as it was.
    if (outcome == Connect_Outcome::TIMED_OUT)
        Show_Connection_Failure();
    return outcome == Connect_Outcome::CONNECTED;
}
