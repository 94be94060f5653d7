/*
 * Runs the client from start-up through its loop to shutdown.
 */
#include "core/game_loop.h"

int main(int, char**)
{
    Start_Up();
    Run_Main_Loop();
    Shut_Down();
    return 0;
}
