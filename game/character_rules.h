#pragma once
// The rules every character of the game follows, read alike by the client, the server and the
// bot: a player's size and walking speed, the parts of its rectangle that collide, where its shots
// leave from and its full health. Map pixels, y downward; pixels per second.

// Every player and every non-player character has the same rectangle.
constexpr float CHARACTER_WIDTH = 19.0f;
constexpr float CHARACTER_HEIGHT = 37.0f;

// Walking speed of every player (game/tuning.cpp).
extern const float WALK_SPEED;

// The parts of a character's rectangle that collide: its feet (x .. x + width, y + FOOT_TOP ..
// y + height) with the tiles, its body (x + BODY_LEFT .. x + width, y + BODY_TOP .. y + height)
// with other characters. Head and shoulders overlap walls and people.
constexpr float FOOT_TOP = 20;
constexpr float BODY_LEFT = 5;
constexpr float BODY_TOP = 25;

// Where a character's shots leave from, relative to its top-left corner.
constexpr float SPAWN_OFFSET_X = 5.0f;
constexpr float SPAWN_OFFSET_Y = 10.0f;

// Health of a new character and of one standing again after dying.
constexpr int FULL_HEALTH = 100;

// Two points closer than this on both axes are one point: an order or a shot between them has no
// direction and is not given.
constexpr float SAME_POINT = 0.0001f;
