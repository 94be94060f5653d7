#include "core/game_loop.h"

#include "core/console_buffer.h"
#include "core/engine.h"
#include "core/game_state.h"
#include "core/sound_board.h"
#include "entities/player.h"
#include "entities/screen_shake.h"
#include "gui/messages.h"
#include "game/clock.h"
#include "net/network.h"
#include "script/script_engine.h"
#include "world/projectile.h"
#include "world/map.h"
#include "world/world.h"

#include <SDL/SDL.h>
#include <GL/gl.h>

#include <cstdlib>
#include <iostream>

int32_t Game_State = GAME_STATE_MAIN_MENU;

void Start_Up()
{
    Buffer_The_Console(); // before the first line, so that none is left behind in C's stdout
    std::srand(GetTime());
    The_World.Create_Layers();

    new Engine();
    The_Engine->persistent = true;

    Create_Game_Singletons();

    new Script_Engine();
}

void Create_Game_Singletons()
{
    The_Player = new Player();
    Local_Character = The_Player;
    The_Player->persistent = true;
    The_World.Register(The_Player, 0);

    The_Map = new Map();
    The_Map->persistent = true;
    The_World.Register(The_Map, -1);
    The_Map->Set_Overlay(Draw_Player_Overlay);

    new Messages();
    The_Messages->persistent = true;
    The_World.Register(The_Messages, 1);

    new Network();
}

namespace {
// Nothing else clears the screen in play: where the map leaves the view undrawn (a room smaller
// than it, a shake jolting the world aside) the last frames would stay. Only then is it cleared.
void Clear_What_The_Map_Leaves()
{
    if (The_Map == nullptr || !The_Map->Covers_View() || Screen_Shake::Running())
        glClear(GL_COLOR_BUFFER_BIT);
}
}

void Run_In_Game_Pass()
{
    The_Engine->Update();
    if (The_Network)
        The_Network->Update();
    Clear_What_The_Map_Leaves();
    The_World.Run_Frame();
    Hit_Projectiles();
    if (The_Messages) {
        The_Messages->play_keys.Draw();
        The_Messages->play_keys.Take_Screenshot_If_Asked();
    }
    SDL_GL_SwapBuffers();
    std::cout.flush(); // the pass's console lines at once, rather than one write each
    SDL_Delay(0);
}

void Run_Pass()
{
    switch (Game_State) {
    case GAME_STATE_MAIN_MENU:
        The_Messages->Do_Main_Menu();
        break;
    case GAME_STATE_LOGIN:
        The_Messages->Do_Login_Screen();
        break;
    case GAME_STATE_CREATE_ACCOUNT:
        The_Messages->Do_Account_Creation_Screen();
        break;
    case GAME_STATE_CHARACTER_SELECTION:
        The_Messages->Do_Character_Selection_Screen();
        break;
    case GAME_STATE_CHARACTER_CREATION:
        The_Messages->Do_Character_Creation_Screen();
        break;
    case GAME_STATE_IN_GAME:
        Run_In_Game_Pass();
        break;
    case GAME_STATE_DISCONNECTED:
        The_Messages->Do_Disconnected_Screen();
        break;
    case GAME_STATE_OUT_OF_DATE:
        The_Messages->Do_Out_Of_Date_Screen();
        break;
    default: // no other value is ever set: nothing to run
        break;
    }
}

void Run_Main_Loop()
{
    while (!The_Engine->quit)
        Run_Pass();
}

void Shut_Down()
{
    Log("----------====Game terminating successfully====---------");
    The_World.Clear();
    The_Sound_Board.Close();
    delete The_Script_Engine;
    delete The_Engine;
    delete The_Network;
}
