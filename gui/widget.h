#pragma once
// Widget: a screen rectangle that draws itself once per frame in immediate mode. Update both
// reacts to the mouse and draws, so the order of a screen's Update calls is its drawing order.
// Keyboard input arrives through the other path: every live widget is an Event_Listener and
// Poll hands it every SDL event.
#include "core/event_listener.h"
#include "gui/widget_input.h"

#include <string>

class Widget : public Event_Listener {
public:
    // Empty name; the other fields are set by whoever builds it (the GUI layout file).
    Widget() = default;
    // A picture: the whole image (cached through Get_Texture) over the rectangle.
    Widget(float x, float y, float width, float height, const std::string& image_path);
    ~Widget() override = default;
    // A widget is registered by address; copies would be easy to make by accident.
    Widget(const Widget&) = delete;
    Widget& operator=(const Widget&) = delete;

    // Once per frame: the base draws and answers true.
    virtual bool Update();
    // The texture area (u, v, u_span, v_span) over the rectangle in opaque white; texture 0
    // gives a plain white quad.
    virtual void Draw();

    std::string name;
    unsigned texture = 0;
    float width = 0.0f;
    float height = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float u = 0.0f;
    float v = 0.0f;
    float u_span = 1.0f;
    float v_span = 1.0f;

protected:
    // x <= mouse.x <= x + width and y <= mouse.y <= y + height (buttons and text boxes).
    bool Contains_Inclusive(Mouse_Position mouse) const;
    // Edges excluded (check boxes).
    bool Contains_Strict(Mouse_Position mouse) const;
};
