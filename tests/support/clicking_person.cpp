#include "tests/support/clicking_person.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <stdexcept>

namespace {
constexpr auto HOLD = std::chrono::milliseconds(150);
constexpr unsigned LEFT_BUTTON = 1;

// Sleeps in small steps so that a stop is noticed quickly; false once stopping.
bool Wait(const std::atomic<bool>& stopping, std::chrono::milliseconds span)
{
    const auto end = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < end) {
        if (stopping)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return !stopping;
}
}

Clicking_Person::Clicking_Person()
{
    // A connection of its own: Xlib connections are not shared between threads here.
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        throw std::runtime_error("Clicking_Person: cannot open the X display");
    thread = std::thread([this, display] {
        for (;;) {
            XTestFakeButtonEvent(display, LEFT_BUTTON, True, CurrentTime);
            XFlush(display);
            const bool go_on = Wait(stopping, HOLD);
            XTestFakeButtonEvent(display, LEFT_BUTTON, False, CurrentTime);
            XFlush(display);
            if (!go_on || !Wait(stopping, HOLD))
                break;
        }
        XSync(display, False);
        XCloseDisplay(display);
    });
}

Clicking_Person::~Clicking_Person()
{
    stopping = true;
    thread.join();
}
