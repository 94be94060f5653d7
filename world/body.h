#pragma once
// Body: the rectangle and velocity that characters and projectiles share, so the same overlap
// tests apply to both. Map pixels (y grows downward) and pixels per second.
class Body {
public:
    virtual ~Body() = default;

    float x = 0, y = 0;         // top-left corner
    float height = 0, width = 0;
    float vx = 0, vy = 0;
};
