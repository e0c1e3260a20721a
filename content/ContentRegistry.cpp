#include "content/ContentRegistry.h"

namespace content {

void RegisterFirstScene();

void RegisterAll() { RegisterFirstScene(); }

}  // namespace content
