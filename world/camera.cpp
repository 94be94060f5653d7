/*
 * Defines the camera corner, which starts at the map's top-left pixel.
 */
#include "world/camera.h"

int Camera_X = 0;
int Camera_Y = 0;
