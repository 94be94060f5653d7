#pragma once
// Event_Listeners: every live widget, oldest first. Input::Poll hands each SDL event it takes
// from the queue to every entry in list order. A listener joins in its constructor and leaves
// (every occurrence of itself) in its destructor, so the list never holds a dead object.
#include <vector>

union SDL_Event;

class Event_Listener {
public:
    Event_Listener();
    Event_Listener(const Event_Listener&);
    Event_Listener& operator=(const Event_Listener&) = default;
    virtual ~Event_Listener();

    // One event from the queue (keyboard, mouse or window); the base ignores it.
    virtual void Handle_Event(const SDL_Event& event);

    // A text line with the focus holds the keyboard: the game's keys are letters of the line.
    // Escape is never held: it ends the client whatever has the focus.
    virtual bool Holds_Keyboard() const;
};

extern std::vector<Event_Listener*> Event_Listeners;
