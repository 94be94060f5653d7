#pragma once
// What the widgets read of this frame's input: the Engine's key and button state of the last
// Poll, and the mouse position straight from SDL in window pixels.

struct Mouse_Position {
    float x;
    float y;
};

Mouse_Position Get_Mouse_Position();

// The left button went down in this frame.
bool Left_Button_Pressed();

// The key (SDL key symbol) went down in this frame: down now, up in the previous frame.
bool Key_Went_Down(int key);
