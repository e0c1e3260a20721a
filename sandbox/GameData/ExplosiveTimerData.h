#pragma once
// The entry of explosives that go off on a timer.
#include "sandbox/GameData/ExplosiveData.h"

class ExplosiveTimerData : public ExplosiveData {};
