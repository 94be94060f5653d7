/*
 * Defines the shared pass times, all zero until something writes them.
 */
#include "core/frame_time.h"

uint32_t Current_Time = 0;
uint32_t Previous_Time = 0;
float Time_Step = 0.0f;
