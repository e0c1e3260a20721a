#include "content/ContentRegistry.h"
#include "engine/core/Runtime.h"

int main() {
  engine::Runtime runtime;
  content::RegisterAll();
  runtime.scenes().LoadImmediate(runtime.scenes().BuildOrder().front());
  for (int i = 0; i < 120; ++i) runtime.RunFrame(1.0f / 60.0f);
  return 0;
}
