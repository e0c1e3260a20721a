#pragma once
// The analytics event logger: every analytics event of the game goes through here.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FirebaseManager : public engine::Component {
 public:
  static inline engine::Ref<FirebaseManager> instance;
  bool LogEvent(const std::string& name);
  void Awake() override;
};
