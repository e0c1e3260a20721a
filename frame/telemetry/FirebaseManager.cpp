#include "frame/telemetry/FirebaseManager.h"

#include "engine/core/Runtime.h"

void FirebaseManager::Awake() {
  instance = this;
  engine::DontDestroyOnLoad(gameObject());
}

bool FirebaseManager::LogEvent(const std::string&) { return false; }
