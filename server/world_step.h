#pragma once
#include <cstdint>

// The world steps, and what it says leaves, every 20 ms. With a crowd every client has news
// every step, so the datagrams a second are the clients times the steps: 10 ms cost half as
// much CPU again as 20 ms (docs/measured.md), for 5 ms less wait on average, a third of one of
// the client's frames.
constexpr uint32_t WORLD_STEP_MS = 20;
