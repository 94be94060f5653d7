#pragma once
// Keyboard and mouse state of this pass and the one before, refreshed by Poll.
#include <cstdint>

class Input {
public:
    Input();
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Pumps SDL's queue: quit and Escape set the Engine's quit flag, every event goes to every
    // Event_Listener, then the key arrays and the button masks move on by one pass.
    void Poll();

    // Button (1 left, 2 middle, 3 right) went down in this pass; false with the mouse outside.
    bool Mouse_Button_Pressed(int button) const;
    // Button has stayed down since the previous pass; false with the mouse outside.
    bool Mouse_Button_Held(int button) const;

    // Key went down in this pass (keys indexed by SDL key symbol).
    bool Key_Pressed(int key) const;

    int key_count = 0;
    uint8_t* keys = nullptr;
    uint8_t* previous_keys = nullptr;
    int mouse_buttons = 0;
    int previous_mouse_buttons = 0;

private:
    bool Mouse_Inside() const;
};
