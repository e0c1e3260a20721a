/*
 * Requests the loading scene asynchronously when the component starts.
 */
#include "frame/GameInitilizing.h"

#include "engine/core/Runtime.h"
#include "frame/GameUtility.h"

void GameInitilizing::Start() {
  engine::Runtime::Current().scenes().LoadAsync(GameUtility::LOAD_SCENE, 100, true);
}
