/*
 * Registers the light with the RenderSystem while it is enabled; OnDisable must undo OnEnable's
 * raw-pointer registration.
 */
#include "engine/render/Light.h"

#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Light::OnEnable() { Runtime::Current().GetSystem<RenderSystem>().Add(this); }
void Light::OnDisable() { Runtime::Current().GetSystem<RenderSystem>().Remove(this); }

}  // namespace engine
