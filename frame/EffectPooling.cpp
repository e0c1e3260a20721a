/*
 * Hands out effects by name, reusing an idle instance before copying the template. Awake publishes
 * the pool and prepares an empty list per template, Get searches and extends those lists, and a
 * failed Create leads to the shared inert effect.
 */
#include "frame/EffectPooling.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

void EffectPooling::Awake() {
  instance = this;
  trans = &transform();
  pools.clear();
  // Templates are expected under the consecutive names 0 to N - 1.
  for (int k = 0; k < static_cast<int>(temps.size()); ++k) pools[static_cast<EffectName>(k)];
}

void EffectPooling::OnDestroy() {
  // A newer pool may already have registered itself in Awake; its entry must survive the end of
  // this one.
  if (instance.Get() == this) instance = nullptr;
}

Effecter* EffectPooling::Get(EffectName name) {
  auto it = pools.find(name);
  if (it == pools.end()) {
    Effecter* e = Create(name);
    if (!e) return Inert();
    pools[name].push_back(e);
    return e;
  }
  auto& list = it->second;
  // References whose effect is gone resolve to null and are skipped, but they stay in the list and
  // count towards its size.
  for (auto& ref : list)
    if (Effecter* e = ref.Get(); e && !e->IsUsing()) return e;
  Effecter* e = Create(name);
  if (!e) return Inert();
  // The suffix is the list's length before the push: in a list prepared by Awake the first copy
  // gets 0 and the second 1.
  e->gameObject()->name += std::to_string(list.size());
  list.push_back(e);
  return e;
}

Effecter* EffectPooling::Create(EffectName name) {
  auto t = temps.find(name);
  if (t == temps.end() || !t->second) {
    Report(name, "has no template");
    return nullptr;
  }
  engine::SceneObject* copy = engine::Instantiate(t->second, trans);
  if (!copy) {
    Report(name, "has a template that made nothing");
    return nullptr;
  }
  Effecter* e = copy->GetComponent<Effecter>();
  if (!e) {
    // Destroying the copy keeps a failed attempt from leaving a stray child under the pool.
    engine::Destroy(copy);
    Report(name, "has a template without an effect at its root");
    return nullptr;
  }
  return e;
}

void EffectPooling::Report(EffectName name, const char* why) {
  // insert reports true only for a new name, so a name is logged with the first reason it failed
  // for.
  if (reported_.insert(name).second)
    engine::Log::Error("EffectPooling: effect ", ToString(name), " (", static_cast<int>(name), ") ", why, "; nothing plays");
}

Effecter* EffectPooling::Inert() {
  if (!inert_) {
    auto* o = engine::SceneObject::Create("InertEffect", trans);
    o->SetActive(false);
    // par stays unset, so IsUsing returns false and the particle loops do nothing.
    inert_ = o->AddComponent<Effecter>();
  }
  return inert_.Get();
}
