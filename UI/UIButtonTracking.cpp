#include "UI/UIButtonTracking.h"

#include "engine/ui/Button.h"
#include "frame/telemetry/FirebaseManager.h"

void UIButtonTracking::Start() {
  IButtonHandler::Start();
  if (engine::Button* b = button()) b->onClick.AddListener([this] { Track(); }, this);
}

void UIButtonTracking::Track() {
  if (FirebaseManager* analytics = FirebaseManager::instance.Get()) analytics->LogEventClick(type, screen);
}
