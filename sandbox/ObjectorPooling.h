#pragma once
// Hands out sandbox objects by item identity, reusing containers that are free (switched off),
// takes them back and deletes them. The pool survives scene loads; the containers it makes
// belong to the scene that is active when they are made (the play scene), so leaving or
// reloading it takes them away and the pool forgets them.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/Prefab.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "sandbox/GameData/ItemIdentity.h"
#include "sandbox/objects/ObjectorParent.h"

class ObjectorPooling : public engine::Component {
 public:
  // Templates by group key, in item order; an empty template marks an item whose kind is not
  // built yet.
  using TemplateGroups = std::map<std::string, std::vector<engine::Prefab>>;
  using ContainerList = std::vector<engine::Ref<ObjectorParent>>;

  static inline engine::Ref<ObjectorPooling> instance;

  std::map<TypeObject, TemplateGroups> temps;
  std::map<TypeObject, std::map<std::string, std::map<int32_t, ContainerList>>> pools;
  // Where new containers go; unset: the active scene.
  engine::Ref<engine::Transform> holder;

  // A free container of the identity, or a new one from its template; null (logged) when the
  // identity has no template. The caller runs OnSpawn on it at once.
  ObjectorParent* Get(int32_t index, TypeObject category, const std::string& groupKey);
  ObjectorParent* Get(const ItemIdentity& id) { return Get(id.index, id.category, id.groupKey); }
  // Takes the object back for reuse: its control actions off, hidden, delete callbacks run.
  void ReCall(ObjectorParent* container);
  // Removes the container from the pool for good and destroys it; a second call does nothing.
  void Delete(ObjectorParent* container);
  // What the delete buttons do: a dead or dismembered human cannot be put back together, so it
  // is deleted; anything else is recalled.
  void DeleteOrReCall(ObjectorParent* container);

  // Every container of the category the pool still has (group, index, creation order).
  std::vector<ObjectorParent*> Containers(TypeObject category);
  // Every container in use, in the order they were handed out.
  std::vector<ObjectorParent*> Spawned();
  // How many containers the pool holds.
  size_t ContainerCount();
  // The template of an identity: null when none is listed; an empty one when its kind is not
  // built yet.
  const engine::Prefab* FindTemplate(TypeObject category, const std::string& groupKey, int32_t index) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  // Forgets containers that were destroyed by something other than Delete (a scene going).
  void Prune();
  static void PruneList(ContainerList& list);

  std::set<std::string> reported_;
  uint64_t handedOut_ = 0;
  bool duplicate_ = false;
};
