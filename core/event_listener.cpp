#include "core/event_listener.h"

#include <algorithm>

std::vector<Event_Listener*> Event_Listeners;

Event_Listener::Event_Listener()
{
    Event_Listeners.push_back(this);
}

// A copy is a new live object and so a listener of its own.
Event_Listener::Event_Listener(const Event_Listener&) : Event_Listener() {}

Event_Listener::~Event_Listener()
{
    std::erase(Event_Listeners, this);
}

void Event_Listener::Handle_Event(const SDL_Event&) {}

bool Event_Listener::Holds_Keyboard() const
{
    return false;
}
