#pragma once
// Where the server puts the local player: on entering the world, on a map change, at a respawn.

// Puts the local player at (x, y) of the loaded map. A point that is not a number or lies off
// the map (a broken or hostile server's) is not taken: the player stays where it was, so it
// still walks and the camera still shows the map, and a console line says so. Where it was
// after a change to a smaller map may lie off the new one: it then stands on the new map's open
// cell nearest to that place.
void Place_Local_Player(float x, float y);
