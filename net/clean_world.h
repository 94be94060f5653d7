#pragma once
// What is left of a stay in the world when the connection drops: the old map's NPCs, projectiles
// and effects, the players we knew, our own walk and target, the texts over heads. Entering the
// world again starts with none of it.
void Start_From_A_Clean_World();
