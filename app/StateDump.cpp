#include "app/StateDump.h"

#include <cstdio>
#include <fstream>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"

namespace app {

using Json = nlohmann::ordered_json;

namespace {

// Sixteen hex digits: a 64-bit number survives every JSON reader as a string, not as a double.
std::string Hex(uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

Json CaptureState(engine::Runtime& runtime, const nlohmann::json& prefs) {
  Json out;
  engine::Scene* active = runtime.scenes().GetActiveScene();
  out["scene"] = active ? Json(active->name()) : Json(nullptr);
  const engine::TimeState& t = runtime.time();
  out["frameCount"] = t.frameCount;
  out["time"] = t.time;
  out["unscaledTime"] = t.unscaledTime;
  out["timeScale"] = t.timeScale;
  // A scene without bodies never creates the world: no steps and no hash.
  const auto* physics = runtime.FindSystem<engine::PhysicsWorld>();
  out["physicsSteps"] = physics ? physics->stepCount() : 0;
  out["physicsStateHash"] = physics ? Json(Hex(physics->StateHash())) : Json(nullptr);
  Json objects = Json::array();
  for (const auto& o : runtime.Objects()) {
    if (!o->IsAlive()) continue;
    engine::Vec3 p = o->transform().position();
    engine::Quat r = o->transform().rotation();
    Json j;
    j["name"] = o->name;
    j["scene"] = o->scene() ? Json(o->scene()->name()) : Json(nullptr);
    j["active"] = o->activeSelf();
    j["activeInHierarchy"] = o->activeInHierarchy();
    j["position"] = {p.x, p.y, p.z};
    j["rotation"] = {r.x, r.y, r.z, r.w};
    objects.push_back(std::move(j));
  }
  out["objects"] = std::move(objects);
  out["prefs"] = prefs;  // keys in sorted order: the same prefs give the same dump
  return out;
}

bool WriteJsonFile(const std::string& path, const Json& json, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) out << json.dump(2) << '\n';
  out.close();
  if (!out) {
    error = path + ": cannot write the file";
    return false;
  }
  return true;
}

}  // namespace app
