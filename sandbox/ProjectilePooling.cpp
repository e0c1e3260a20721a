/*
 * Keeps one list of projectiles per template and treats any that is not active in the hierarchy as
 * free. Fill and Get both drop dead references before using a list, and both create through Make,
 * which adds the new projectile to the list itself. Awake must win the singleton slot before
 * anything is filled or subscribed.
 */
#include "sandbox/ProjectilePooling.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "sandbox/GameController.h"
#include "sandbox/SandboxSingleton.h"

void ProjectilePooling::Awake() {
  if (!ClaimInstance(instance, this)) {
    // Tells OnDestroy to skip its teardown, as a duplicate neither subscribed nor holds the slot.
    duplicate_ = true;
    return;
  }
  Fill();
  engine::Runtime::Current().scenes().sceneLoaded.Add(
      [this](engine::Scene* scene) {
        GameController* gc = GameController::instance.Get();
        if (scene && gc && gc->IsPlayScene(scene->name())) Fill();
      },
      this);
}

void ProjectilePooling::OnDestroy() {
  if (duplicate_) return;
  // The handler captures this, so it must not outlive the component.
  engine::Runtime::Current().scenes().sceneLoaded.RemoveOwner(this);
  ReleaseInstance(instance, this);
}

Projectile* ProjectilePooling::Make(int id) {
  if (id < 0 || static_cast<size_t>(id) >= temps.size() || !temps[static_cast<size_t>(id)].IsValid()) {
    engine::Log::Error("ProjectilePooling: no template for projectile ", id);
    return nullptr;
  }
  const engine::Prefab& prefab = temps[static_cast<size_t>(id)];
  engine::SceneObject* root = engine::Instantiate(prefab, holder ? holder.Get() : nullptr);
  Projectile* p = root ? root->GetComponentInChildren<Projectile>(true) : nullptr;
  if (!p) {
    engine::Log::Error("ProjectilePooling: the template '", prefab.key(), "' has no projectile");
    if (root) engine::Destroy(root);
    return nullptr;
  }
  pools[id].emplace_back(p);
  return p;
}

void ProjectilePooling::Fill() {
  for (size_t k = 0; k < temps.size(); ++k) {
    int id = static_cast<int>(k);
    auto& list = pools[id];
    std::erase_if(list, [](const engine::Ref<Projectile>& r) { return !r; });
    while (list.size() < kMadeAhead) {
      Projectile* p = Make(id);
      // A failed Make leaves the list as short as before, so without the break this loop would
      // never end.
      if (!p) break;
      p->gameObject()->SetActive(false);
    }
  }
}

// The caller must switch the result on before asking again, or the same projectile is handed out
// twice.
Projectile* ProjectilePooling::Get(int id) {
  auto it = pools.find(id);
  if (it != pools.end()) {
    std::erase_if(it->second, [](const engine::Ref<Projectile>& r) { return !r; });
    for (auto& r : it->second)
      if (!r->gameObject()->activeInHierarchy()) return r.Get();
  }
  return Make(id);
}
