#pragma once
// A grid block: placed on whole units and hung there, fixed, until its drag lock is released.
// Dragging, sticking blades, impact damage and breaking come with the block builder.
#include "engine/core/Math.h"
#include "sandbox/GameData/BuilderData.h"
#include "sandbox/objects/Objector.h"

class BuilderBlock : public Objector {
 public:
  engine::Ref<engine::RigidBody> rb;
  bool isDragging = false;
  engine::Color destroyColor{1};
  engine::Ref<BuilderData> builderData;
  engine::Vec3 cacheVel{0};

  void Awake() override;
  // The base set-up, then kinematic and drag-locked.
  void SetUp(ItemData* item) override;
  // Snaps the container's x and y to whole units (halves to the even neighbour), z to 0.
  void Active() override;
};
