#pragma once
// Keeps background transforms pinned in world space: whatever moved them during a frame, they
// are put back at the positions they had when the component started.
#include <map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "sandbox/ParallaxName.h"

class ParallaxBackGround : public engine::Component {
 public:
  std::map<ParallaxName, float> parallaxSpeeds;
  std::map<ParallaxName, std::vector<engine::Ref<engine::Transform>>> parallaxs;
  std::map<ParallaxName, std::vector<engine::Vec3>> parallaxOffsets;

  void Start() override;
  void LateUpdate() override;
};
