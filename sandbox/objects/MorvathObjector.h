#pragma once
// The giant monster whose beam grows out of its mouth, the `tip`, along the tip's right axis.
#include "engine/core/Transform.h"
#include "sandbox/objects/DynamicObject.h"

class MorvathObjector : public DynamicObject {
 public:
  engine::Ref<engine::Transform> tip;
};
