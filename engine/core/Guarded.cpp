/*
 * Turns the exception in flight into one error log line naming the component's type, the step and
 * the scene object, and lets nothing escape to the caller.
 */
#include "engine/core/Guarded.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

namespace {
std::string TypeOf(const Component& c) {
  const char* raw = typeid(c).name();
  int status = 0;
  char* d = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  // Falls back to the raw name if demangling fails; the demangled buffer is malloc'd, hence the
  // free below, which accepts null.
  std::string out = status == 0 && d ? d : raw;
  std::free(d);
  return out;
}
}  // namespace

void LogFault(const Component* component, const char* step) noexcept {
  try {
    std::string what = "unknown exception";
    try {
      // Rethrows the caller's current exception to find its type; with none active this would
      // terminate the program.
      throw;
    } catch (const std::exception& e) {
      what = e.what();
    } catch (...) {
    }
    if (!component) {
      Log::Error("exception in ", step, ": ", what);
      return;
    }
    SceneObject* o = component->gameObject();
    Log::Error("exception in ", TypeOf(*component), ".", step, " on '", o ? o->name : std::string("?"),
               "': ", what);
  } catch (...) {
    // Out of memory while reporting: nothing more can be said.
  }
}

}  // namespace engine
