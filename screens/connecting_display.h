#pragma once
// The two displays the login and account creation screens share while a connection is made:
// "Connecting" with a dot more every 350 ms for up to 10 s, and the failure notice that only
// its OK button closes.
class Front_End_Link;

enum class Connect_Outcome { CONNECTED, TIMED_OUT, QUIT };

// Frames until the link is connected, 10000 ms have passed or the quit flag is set; at least
// one frame is shown.
Connect_Outcome Show_Connecting(Front_End_Link& link);

// "Failed to connect. Server is down." until OK is clicked (the quit flag does not close it);
// then Game_State is the main menu.
void Show_Connection_Failure();

// Connects the link unless it is open (kept from an earlier visit), showing "Connecting" and, when
// that times out, the failure notice. True when the link is connected and the screen goes on.
bool Connect_Unless_Connected(Front_End_Link& link);
