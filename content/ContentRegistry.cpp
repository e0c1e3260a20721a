#include "content/ContentRegistry.h"

namespace content {

void RegisterFirstScene();
void RegisterServicesTestScene();

void RegisterAll() {
  RegisterFirstScene();
  RegisterServicesTestScene();
}

}  // namespace content
