#pragma once
// Times of the in-game passes (all zero at start). The Engine writes them once a pass; movement
// code everywhere (client and server) scales by Time_Step, so they live outside the Engine.
#include <cstdint>

extern uint32_t Current_Time;  // time stamp of the current in-game pass, milliseconds
extern uint32_t Previous_Time; // time stamp of the pass before
extern float Time_Step;        // seconds between the two
