#pragma once
// The tuning that tuning_follows_test builds the client, the server and the bot with instead of
// game/tuning.cpp: a slower walk, a slower bullet and a burst of five.
constexpr float OTHER_WALK_SPEED = 120.0f;
constexpr float OTHER_BULLET_SPEED = 600.0f;
constexpr int OTHER_BURST_SHOTS = 5;
