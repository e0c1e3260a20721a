#pragma once
// A builder object (crate, plank, barrel, ball): a free body spawned by a tap. Dragging,
// sticking blades and impact damage come with the block builder.
#include "engine/core/Math.h"
#include "sandbox/GameData/BuilderData.h"
#include "sandbox/objects/Objector.h"

class Builder : public Objector {
 public:
  engine::Ref<BuilderData> builderData;
  engine::Ref<engine::RigidBody> rb;
  bool isDragging = false;
  engine::Vec3 cacheVel{0};

  void Awake() override;
  // The base set-up; the object stays a free, draggable body.
  void SetUp(ItemData* item) override;
};
