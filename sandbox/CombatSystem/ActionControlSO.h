#pragma once
// A control action of a steerable object, shared by every object that lists it; it keeps no
// state of its own and reads and writes the state of the object it is run on.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/DataAsset.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace engine {
class AssetRegistry;
class DataReader;
}  // namespace engine

class ActionEntity;
class UIControlButton;

class ActionControlSO : public engine::DataAsset {
 public:
  engine::Color bgColor{1};  // not read
  bool isToggle = false;     // not read
  std::shared_ptr<engine::Sprite> icon;
  std::shared_ptr<engine::Sprite> bg;
  std::shared_ptr<engine::Sprite> selectedSprite;
  std::string actionName;

  // Runs the action on `go`; `callback` (the button's refresh) runs once it has acted.
  virtual void Action(engine::SceneObject* go, std::function<void()> callback) {
    (void)go;
    (void)callback;
  }
  virtual std::string GetActionName(ActionEntity* ae) {
    (void)ae;
    return actionName;
  }
  // Whether the action is on for `go` (its button shows as selected).
  virtual bool IsToggle(engine::SceneObject* go) {
    (void)go;
    return false;
  }
  virtual void SpecialSet(UIControlButton* button);
  virtual std::shared_ptr<engine::Sprite> GetIcon(ActionEntity* ae) {
    (void)ae;
    return icon;
  }
  // Switches the action off for the object `go`.
  virtual void Deactive(engine::SceneObject* go) { (void)go; }
  void ForceDeactive() {}

  // The base's fields, shared by the readers of every action.
  static void ReadBase(ActionControlSO& a, const engine::DataReader& r);
  // Every action's type tag and reader.
  static void Register(engine::AssetRegistry& registry);

 protected:
  // The component of kind T on the object, if the object has one.
  template <class T> static T* Find(engine::SceneObject* go) { return go ? go->GetComponent<T>() : nullptr; }
  // An exclusive action switches the selected object's other actions off before it runs.
  void DeactiveOthers();
  // Refreshes this action's button when `go` is the selected object.
  void CheckAction(engine::SceneObject* go);
};
