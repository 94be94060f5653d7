#pragma once
// A player in the world is known by a one-byte id, unique among the players online.
constexpr int MAX_PLAYER_IDS = 255; // ids 0..254
