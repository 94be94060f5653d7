/*
 * Holds a move target within 0 to 65535, dropping fractions.
 */
#include "server/world/world_player.h"

uint16_t Wire_Target(float target)
{
    return target <= 0 ? 0 : target >= 65535 ? 65535 : uint16_t(target);
}
