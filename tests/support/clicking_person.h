#pragma once
// Clicking_Person: someone who keeps clicking the left mouse button wherever the pointer is
// (held 150 ms, released 150 ms, again), through the X server from a thread of its own, until
// it is destroyed. For code that blocks the test thread until a button is clicked, such as a
// waiting screen's OK button: put the pointer on the button first (Warp_Mouse), then call it.
// Clicks made before the button is shown are not seen by it (a button reacts to the press that
// happens while it is drawn).
#include <atomic>
#include <thread>

class Clicking_Person {
public:
    Clicking_Person();
    ~Clicking_Person(); // the button ends up released
    Clicking_Person(const Clicking_Person&) = delete;
    Clicking_Person& operator=(const Clicking_Person&) = delete;

private:
    std::atomic<bool> stopping{false};
    std::thread thread;
};
