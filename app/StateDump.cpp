#include "app/StateDump.h"

#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace app {

using Json = nlohmann::ordered_json;

Json CaptureState(engine::Runtime& runtime, const Json& prefs) {
  Json out;
  engine::Scene* active = runtime.scenes().GetActiveScene();
  out["scene"] = active ? Json(active->name()) : Json(nullptr);
  const engine::TimeState& t = runtime.time();
  out["frameCount"] = t.frameCount;
  out["time"] = t.time;
  out["unscaledTime"] = t.unscaledTime;
  out["timeScale"] = t.timeScale;
  Json objects = Json::array();
  for (const auto& o : runtime.Objects()) {
    if (!o->IsAlive()) continue;
    engine::Vec3 p = o->transform().position();
    Json j;
    j["name"] = o->name;
    j["scene"] = o->scene() ? Json(o->scene()->name()) : Json(nullptr);
    j["active"] = o->activeSelf();
    j["activeInHierarchy"] = o->activeInHierarchy();
    j["position"] = {p.x, p.y, p.z};
    objects.push_back(std::move(j));
  }
  out["objects"] = std::move(objects);
  out["prefs"] = prefs;
  return out;
}

Json ReadPrefs(const std::string& dataDir) {
  std::filesystem::path file = std::filesystem::path(dataDir) / "prefs.json";
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return Json::object();
  std::ifstream in(file, std::ios::binary);
  Json j = Json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    engine::Log::Warning(file.string(), ": not a JSON object; the dump shows no prefs");
    return Json::object();
  }
  return j;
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
