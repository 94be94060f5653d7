#pragma once
class Character;

// A translucent red bar over the character, as wide as its share of health (32 pixels at full
// health). Nothing is drawn for a character without a maximum health.
void Draw_Health_Bar(const Character& c);
