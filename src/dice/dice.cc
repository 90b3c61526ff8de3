#include "dice/dice.h"

void seed_dice() { dice_state = seed_from_time(std::time(nullptr)); }
