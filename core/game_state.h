#pragma once
// Which screen the main loop runs next; any code may write it, the loop reads it once a pass.
#include <cstdint>

enum Game_States : int32_t {
    GAME_STATE_MAIN_MENU = 0,
    GAME_STATE_LOGIN = 1,
    GAME_STATE_CREATE_ACCOUNT = 2,
    GAME_STATE_CHARACTER_SELECTION = 3,
    GAME_STATE_CHARACTER_CREATION = 4,
    GAME_STATE_IN_GAME = 5,
    GAME_STATE_DISCONNECTED = 6,
    GAME_STATE_OUT_OF_DATE = 7,
};

extern int32_t Game_State;
