#include "UI/IButtonHandler.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "frame/SoundManager.h"

engine::Button* IButtonHandler::button() const { return GetComponent<engine::Button>(); }

void IButtonHandler::Start() {
  engine::Button* b = button();
  if (!b) {
    engine::Log::Error("button handler without a button on '" + gameObject()->name + "'");
    return;
  }
  // The manager is looked up at click time: the one alive when the button started may be gone
  // by then (a scene change), or none may exist yet.
  b->onClick.AddListener([] {
    if (SoundManager* sound = SoundManager::Instance()) sound->ClickBtnSound();
  }, this);
}
