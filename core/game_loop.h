#pragma once
// The client's whole run: start-up in a fixed order, one loop over Game_State, shutdown.

// Seeds the random generator, makes the World's layers and creates the singletons in order.
void Start_Up();

// The singletons between the Engine and the script engine, in their order: Player (layer 0),
// Map (layer -1), Messages (layer 1), all persistent, and the Network. Needs the Engine.
void Create_Game_Singletons();

// One pass of the main loop for the current Game_State.
void Run_Pass();

// The in-game pass: Engine, Network, World, hit test, swap, yield.
void Run_In_Game_Pass();

// Passes until the Engine's quit flag is set at the end of one.
void Run_Main_Loop();

// Closing log line, then the singletons in their order of deletion.
void Shut_Down();
