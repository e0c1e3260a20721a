/*
 * Translates between layer names and indices by searching the world's table of 32 names, and
 * combines named layers into a bit mask.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/WorldImpl.h"

namespace engine {

namespace {
physics_detail::WorldImpl& W() { return Runtime::Current().GetSystem<PhysicsWorld>().impl(); }
}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Without this test an empty name would match the first unnamed layer.
  if (name.empty()) return -1;
  auto& names = W().layerNames;
  for (int i = 0; i < 32; ++i)
    if (names[size_t(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer > 31) return {};
  return W().layerNames[size_t(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  // Layers 2 and 7 give 4 | 128 = 132.
  unsigned mask = 0;
  for (std::string_view n : names)
    if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
  return static_cast<int>(mask);
}

}  // namespace engine
