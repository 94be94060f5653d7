#pragma once
// The game's dice: a value from 0 to n drawn from the standard generator (seeded once at
// start-up), n itself only on the generator's largest value.
int Random_Int(int n);
