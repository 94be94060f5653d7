#pragma once
// The client's camera: the map pixel at the top-left corner of the map view (game/view.h). The
// local player moves it each pass; every map-space drawing subtracts it.
#include "game/view.h"

extern int Camera_X;
extern int Camera_Y;
