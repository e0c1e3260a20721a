/*
 * Finds containers by category, group key and index, handing out a switched-off one or a new copy
 * of the matching template. A container stays listed in pools while it is out, so being free means
 * nothing more than being inactive. Taking one back therefore only switches it off in place, while
 * deleting one marks it, drops it from its list and destroys its object. Get stamps each hand-out
 * with its identity and a running number, which Delete and Spawned use later. Lists are pruned
 * before they are read, so entries whose object is gone are not returned.
 */
#include "sandbox/ObjectorPooling.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "sandbox/SandboxSingleton.h"
#include "sandbox/objects/Objector.h"

void ObjectorPooling::Awake() {
  if (!ClaimInstance(instance, this)) {
    // Remembered so that OnDestroy of this pool leaves the claimed instance and the scene handler
    // of the other one alone.
    duplicate_ = true;
    return;
  }
  // The handler captures this and is registered under this as owner; OnDestroy must remove it, or
  // a later scene load would call into a destroyed pool.
  engine::Runtime::Current().scenes().sceneLoaded.Add([this](engine::Scene*) { Prune(); }, this);
}

void ObjectorPooling::OnDestroy() {
  if (duplicate_) return;
  engine::Runtime::Current().scenes().sceneLoaded.RemoveOwner(this);
  ReleaseInstance(instance, this);
}

const engine::Prefab* ObjectorPooling::FindTemplate(TypeObject category, const std::string& groupKey,
                                                    int32_t index) const {
  auto c = temps.find(category);
  if (c == temps.end()) return nullptr;
  auto g = c->second.find(groupKey);
  // The sign is tested before the cast, since -1 as size_t would be a huge number. With 3
  // templates, 0 to 2 pass and 3 gives null.
  if (g == c->second.end() || index < 0 || static_cast<size_t>(index) >= g->second.size()) return nullptr;
  return &g->second[static_cast<size_t>(index)];
}

void ObjectorPooling::PruneList(ContainerList& list) {
  std::erase_if(list, [](const engine::Ref<ObjectorParent>& r) { return !r || r->IsDeleted(); });
}

void ObjectorPooling::Prune() {
  // Each erase returns the next iterator, so the loops advance themselves. Levels are emptied from
  // the inside out: when the last index of a group goes, the group and then its category can go in
  // the same pass.
  for (auto c = pools.begin(); c != pools.end();) {
    for (auto g = c->second.begin(); g != c->second.end();) {
      for (auto i = g->second.begin(); i != g->second.end();) {
        PruneList(i->second);
        i = i->second.empty() ? g->second.erase(i) : std::next(i);
      }
      g = g->second.empty() ? c->second.erase(g) : std::next(g);
    }
    c = c->second.empty() ? pools.erase(c) : std::next(c);
  }
}

ObjectorParent* ObjectorPooling::Get(int32_t index, TypeObject category, const std::string& groupKey) {
  ItemIdentity id{category, groupKey, index};
  const engine::Prefab* prefab = FindTemplate(category, groupKey, index);
  if (!prefab || !prefab->IsValid()) {
    // insert reports true only for a new string, so an identity that fails on every tap is logged
    // once. A missing template is an error; an empty one is just information.
    if (reported_.insert(id.ToString()).second) {
      if (!prefab)
        engine::Log::Error("ObjectorPooling: no template for '", id.ToString(), "'; nothing spawns");
      else
        engine::Log::Info("ObjectorPooling: '", id.ToString(), "' is of a kind not built yet; nothing spawns");
    }
    return nullptr;
  }
  // Missing levels are created here, so the first request for an identity starts with an empty
  // list.
  ContainerList& list = pools[category][groupKey][index];
  PruneList(list);
  ObjectorParent* found = nullptr;
  // A reused container still counts as free until it is switched on, so a second Get for the same
  // identity before OnSpawn could return the same one. One under an inactive parent also counts as
  // free.
  for (auto& r : list)
    if (!r->gameObject()->activeInHierarchy()) {
      found = r.Get();
      break;
    }
  if (!found) {
    engine::Transform* parent = holder ? holder.Get() : nullptr;
    engine::SceneObject* root = engine::Instantiate(*prefab, parent);
    found = root ? root->GetComponent<ObjectorParent>() : nullptr;
    if (!found) {
      engine::Log::Error("ObjectorPooling: the template '", prefab->key(), "' of '", id.ToString(),
                         "' has no spawn container at its root; nothing spawns");
      // Without a container at its root the copy cannot be listed or taken back, so it is
      // destroyed instead of being left in the scene.
      if (root) engine::Destroy(root);
      return nullptr;
    }
    list.emplace_back(found);
  }
  found->identity_ = id;
  // Stamped on reuse too, so a container handed out again moves to the end of Spawned's order.
  found->spawnOrder_ = ++handedOut_;
  return found;
}

void ObjectorPooling::ReCall(ObjectorParent* container) {
  if (!container || container->IsDeleted()) return;
  if (Objector* object = container->objector()) object->Deactive();
  container->RunDeleteCallbacks();
  container->Deactive();
}

void ObjectorPooling::Delete(ObjectorParent* container) {
  if (!container || container->IsDeleted()) return;
  // The mark comes first because PruneList removes entries by it. It also makes a Delete or ReCall
  // made from a delete callback return at once.
  container->deleted_ = true;
  if (const auto& id = container->identity_) {
    auto c = pools.find(id->category);
    if (c != pools.end())
      if (auto g = c->second.find(id->groupKey); g != c->second.end())
        if (auto i = g->second.find(id->index); i != g->second.end()) PruneList(i->second);
  } else if (Objector* object = container->objector()) {
    // Made outside the pool's hand-outs: look where its own category and index say.
    if (auto c = pools.find(object->type); c != pools.end())
      for (auto& [key, indices] : c->second)
        if (auto i = indices.find(object->id); i != indices.end()) PruneList(i->second);
  }
  // By now the container is out of its list but still exists, so callbacks can use it while Get
  // can no longer hand it out.
  container->RunDeleteCallbacks();
  engine::Destroy(container->gameObject());
}

void ObjectorPooling::DeleteOrReCall(ObjectorParent* container) {
  if (!container) return;
  Objector* o = container->objector();
  if (o && o->type == TypeObject::human && (o->isDead || o->isDisconnected))
    Delete(container);
  else
    ReCall(container);
}

std::vector<ObjectorParent*> ObjectorPooling::Containers(TypeObject category) {
  std::vector<ObjectorParent*> out;
  auto c = pools.find(category);
  if (c == pools.end()) return out;
  for (auto& [key, indices] : c->second)
    for (auto& [index, list] : indices) {
      PruneList(list);
      for (auto& r : list) out.push_back(r.Get());
    }
  return out;
}

std::vector<ObjectorParent*> ObjectorPooling::Spawned() {
  Prune();
  std::vector<ObjectorParent*> out;
  for (auto& [category, groups] : pools)
    for (auto& [key, indices] : groups)
      for (auto& [index, list] : indices)
        for (auto& r : list)
          if (r->gameObject()->activeInHierarchy()) out.push_back(r.Get());
  // The maps yield category, group and index order; the hand-out numbers restore the order of
  // spawning.
  std::sort(out.begin(), out.end(), [](ObjectorParent* a, ObjectorParent* b) { return a->SpawnOrder() < b->SpawnOrder(); });
  return out;
}

size_t ObjectorPooling::ContainerCount() {
  Prune();
  size_t n = 0;
  for (auto& [category, groups] : pools)
    for (auto& [key, indices] : groups)
      for (auto& [index, list] : indices) n += list.size();
  return n;
}
