/*
 * Keeps a duplicate-free list of puppets and passes the fixed step and the after-LateUpdate call
 * on to those still alive, active and enabled.
 */
#include "engine/ragdoll/PuppetSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ragdoll/Puppet.h"

namespace engine {

void PuppetSystem::Add(Puppet* puppet) {
  for (auto& p : puppets_)
    if (p.Get() == puppet) return;
  puppets_.emplace_back(puppet);
}

void PuppetSystem::Remove(Puppet* puppet) {
  // Entries whose puppet is gone are dropped here too; the step loops only skip them.
  puppets_.erase(std::remove_if(puppets_.begin(), puppets_.end(),
                                [&](const Ref<Puppet>& p) { return !p || p.Get() == puppet; }),
                 puppets_.end());
}

void PuppetSystem::OnFixedStep() {
  float dt = Time::fixedDeltaTime();
  // Loop over a copy: a step that adds or removes puppets would invalidate iterators into
  // puppets_.
  auto snapshot = puppets_;
  for (auto& p : snapshot)
    if (Puppet* puppet = p.Get(); puppet && puppet->isActiveAndEnabled()) puppet->FixedStep(dt);
}

void PuppetSystem::OnAfterLateUpdate() {
  auto snapshot = puppets_;
  for (auto& p : snapshot)
    if (Puppet* puppet = p.Get(); puppet && puppet->isActiveAndEnabled()) puppet->AfterLateUpdate();
}

}  // namespace engine
