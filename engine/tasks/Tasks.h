#pragma once
// Everything game code needs to write tasks and routines.
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/MainThreadExecutor.h"
#include "engine/tasks/Routine.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
