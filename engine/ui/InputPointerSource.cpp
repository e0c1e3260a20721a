// The event system's default pointer: the primary pointer of Input.
#include <functional>

#include "engine/core/Runtime.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {

std::function<PointerFrame()> MakeInputPointerSource() {
  // Made now, with the interface system: creating a system from inside a frame hook is not
  // allowed (the runtime is walking its systems then).
  if (Runtime* rt = Runtime::TryCurrent()) rt->GetSystem<Input>();
  return [] {
    PointerFrame f;
    f.down = Input::GetMouseButtonDown(0);
    f.held = Input::GetMouseButton(0);
    f.up = Input::GetMouseButtonUp(0);
    f.position = Input::mousePosition();
    return f;
  };
}

}  // namespace engine
