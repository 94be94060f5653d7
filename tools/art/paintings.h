#pragma once
// The painters of the game's images, one per group of files; main() runs them all in order.
class Art_Output;

void Paint_Font(const Art_Output& output);        // images/misc/font.png
void Paint_Interface(const Art_Output& output);   // buttons, boxes, logo, HUD panel, GUI atlas
void Paint_Characters(const Art_Output& output);  // player, enemy sheets and the target marker
void Paint_Projectiles(const Art_Output& output); // bullet, rocket, particle
void Paint_Icon(const Art_Output& output);        // icons/zorva.png, the desktop's icon
