/*
 * Registers a behaviour with its puppet on enable and unregisters it on disable.
 */
#include "engine/ragdoll/PuppetBehaviour.h"

#include "engine/core/SceneObject.h"
#include "engine/ragdoll/Puppet.h"

namespace engine {

Puppet* PuppetBehaviour::puppet() const { return puppet_.Get(); }

void PuppetBehaviour::SetPuppet(Puppet* puppet) {
  if (Puppet* old = puppet_.Get()) old->RemoveBehaviour(this);
  puppet_ = puppet;
  // While disabled, just the reference is stored; OnEnable registers it later.
  if (puppet && isActiveAndEnabled()) puppet->AddBehaviour(this);
}

void PuppetBehaviour::OnEnable() {
  // A puppet set beforehand wins over the search.
  if (!puppet_) puppet_ = GetComponentInParent<Puppet>(true);
  if (Puppet* p = puppet_.Get()) p->AddBehaviour(this);
}

void PuppetBehaviour::OnDisable() {
  if (Puppet* p = puppet_.Get()) p->RemoveBehaviour(this);
}

}  // namespace engine
