#pragma once
// The frame every front-end screen runs: clear the colour and depth buffers and poll the input,
// the screen's work, then the buffer swap. A test may watch each frame just before its swap
// (to read the pixels the frame drew and queue the input the next frame will see).
#include <functional>

// Clear and Poll (core/window_frame.h); answers the Engine's quit flag as the poll left it.
bool Begin_Screen_Frame();
// The observer, if any, then the swap.
void End_Screen_Frame();

// Installs the function called before every swap of a screen frame; an empty one removes it.
void Set_Screen_Frame_Observer(std::function<void()> observer);
