#pragma once
// Makes connecting tools by tool id; nothing is reused (a removed tool destroys itself).
#include <map>
#include <string>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "sandbox/items/Tooler.h"

class Objector;

class ToolPooling : public engine::Component {
 public:
  static inline engine::Ref<ToolPooling> instance;

  std::map<int, std::string> temps;  // tool id -> the tool's class name
  std::map<int, engine::Prefab> tempObjs;
  engine::Ref<engine::Transform> holder;  // unset: the active scene

  // A new tool of that id; null (logged) for an id without a template. `object` is not used.
  Tooler* Get(int id, Objector* object = nullptr);

  void Awake() override;
  void OnDestroy() override;

 private:
  bool duplicate_ = false;
};
