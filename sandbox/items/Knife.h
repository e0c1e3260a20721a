#pragma once
// A knife: a plain weapon that neither sticks nor cuts on its own.
#include "sandbox/items/Weapon.h"

class Knife : public Weapon {};
