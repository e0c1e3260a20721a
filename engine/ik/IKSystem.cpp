/*
 * Keeps a list of solvers without duplicates and runs the active ones after LateUpdate.
 */
#include "engine/ik/IKSystem.h"

#include <algorithm>

#include "engine/ik/FullBodyIK.h"

namespace engine {

void IKSystem::Add(FullBodyIK* ik) {
  for (auto& s : solvers_)
    if (s.Get() == ik) return;
  solvers_.emplace_back(ik);
}

void IKSystem::Remove(FullBodyIK* ik) {
  solvers_.erase(std::remove_if(solvers_.begin(), solvers_.end(),
                                [&](const Ref<FullBodyIK>& s) { return !s || s.Get() == ik; }),
                 solvers_.end());
}

void IKSystem::OnAfterLateUpdate() {
  // Walks a copy, so a solver added or removed during Solve does not invalidate the loop.
  auto snapshot = solvers_;
  for (auto& s : snapshot)
    if (FullBodyIK* ik = s.Get(); ik && ik->isActiveAndEnabled()) ik->Solve();
}

}  // namespace engine
