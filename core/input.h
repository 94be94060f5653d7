#pragma once
// Keyboard and mouse state of this pass and the one before, refreshed by Poll.
#include <cstdint>

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Pumps SDL's queue: quit and Escape set the Engine's quit flag, in every state and whoever
    // holds the keyboard; every event (those two too) goes to every Event_Listener, then the key
    // arrays and the button masks move on by one pass.
    void Poll();

    // Button (1 left, 2 middle, 3 right) went down in this pass; false with the mouse outside.
    bool Mouse_Button_Pressed(int button) const;
    // Button has stayed down since the previous pass; false with the mouse outside.
    bool Mouse_Button_Held(int button) const;

    // Key went down in this pass (keys indexed by SDL key symbol).
    bool Key_Pressed(int key) const;

    // Some listener (a focused text line) holds the keyboard now.
    static bool Keyboard_Held();
    // The game's own keys: as Key_Pressed and keys[], but false while a text line holds the
    // keyboard or held it at any moment of the last Poll (a key typed just before Return is the
    // line's, not the game's).
    bool Game_Key_Pressed(int key) const;
    bool Game_Key_Down(int key) const;
    // No key counts as gone down in this pass: for a caller that has read the keys itself (a
    // talk runs its own event loop), so nothing after it acts on the key that started it.
    void Forget_Presses();

    int key_count = 0;
    uint8_t* keys = nullptr;
    uint8_t* previous_keys = nullptr;
    int mouse_buttons = 0;
    int previous_mouse_buttons = 0;

private:
    bool Mouse_Inside() const;
    bool Keys_For_The_Game() const;

    bool keyboard_held_in_poll = false;
};
