#pragma once
// A part of a character's body as other parts, blades and powers see it.
namespace engine {
class SceneObject;
}
class Objector;

class IBody {
 public:
  virtual ~IBody() = default;
  virtual void ChangeLayer() = 0;
  virtual void DisconnectPart() = 0;
  virtual Objector* GetObjector() = 0;
  // A striking limb: its contact counts as a strong hit while its owner attacks.
  virtual bool CanTakeDmg() = 0;
  virtual engine::SceneObject* PartObject() = 0;
};
