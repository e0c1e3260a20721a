/*
 * Creates a fresh tool from its template on each request and keeps no reference to it, so the
 * pool's only shared state is the singleton slot it claims and releases.
 */
#include "sandbox/ToolPooling.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "sandbox/SandboxSingleton.h"

void ToolPooling::Awake() { duplicate_ = !ClaimInstance(instance, this); }

void ToolPooling::OnDestroy() {
  if (!duplicate_) ReleaseInstance(instance, this);
}

Tooler* ToolPooling::Get(int id, Objector*) {
  auto it = tempObjs.find(id);
  if (it == tempObjs.end() || !it->second.IsValid()) {
    engine::Log::Error("ToolPooling: no template for tool ", id);
    return nullptr;
  }
  engine::SceneObject* root = engine::Instantiate(it->second, holder ? holder.Get() : nullptr);
  Tooler* tool = root ? root->GetComponentInChildren<Tooler>(true) : nullptr;
  if (!tool) {
    engine::Log::Error("ToolPooling: the template '", it->second.key(), "' has no tool");
    // The caller receives only null here, so the instantiated object must be destroyed now or it
    // would stay behind.
    if (root) engine::Destroy(root);
  }
  return tool;
}
