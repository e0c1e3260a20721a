// The data-asset loaders, each with the shipped content around the file it reads.
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

#include "FuzzFiles.h"
#include "FuzzTargets.h"
#include "content/ContentRegistry.h"
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace fuzz {

namespace fs = std::filesystem;

namespace {

// The game's registrations live as long as the process: building them for every input would
// measure start-up, not the loaders.
struct DataWorld {
  engine::Runtime runtime{1};
  fs::path root;
  DataWorld() {
    engine::Log::SetQuiet(true);
    content::RegisterAll();
    root = Scratch().string() + "-data";
    std::error_code ec;
    fs::remove_all(root, ec);
    fs::create_directories(root);
    fs::copy(engine::AssetRegistry::DefaultDataRoot(), root, fs::copy_options::recursive);
  }
};

DataWorld& World() {
  static DataWorld* world = new DataWorld;  // lives to the end of the process on purpose
  return *world;
}

// Loads the data asset `key` from `bytes` with the shipped content around it.
bool LoadData(const std::string& key, std::string_view bytes) {
  DataWorld& w = World();
  auto& registry = engine::AssetRegistry::Current();
  WriteFile(w.root / (key + ".json"), bytes);
  registry.SetDataRoot(w.root);
  return registry.Load<engine::DataAsset>(key) != nullptr;
}

}  // namespace

// A data file the game accepts must still be accepted after its document is written out again
// (the way an editor saves it): nothing in the loader may hang on the exact bytes.
std::string DataTarget(const std::string& key, const uint8_t* data, size_t size) {
  bool loaded = LoadData(key, Text(data, size));
  std::string fault;
  if (loaded) {
    auto doc = nlohmann::ordered_json::parse(Text(data, size), nullptr, false);
    if (doc.is_discarded()) {
      fault = "loaded a document that is not JSON";
    } else if (!LoadData(key, doc.dump(2))) {
      fault = "the same document written out again does not load";
    }
  }
  // Leave the shipped file for the next target of this process.
  std::ifstream shipped(engine::AssetRegistry::DefaultDataRoot() / (key + ".json"), std::ios::binary);
  WriteFile(World().root / (key + ".json"),
            std::string(std::istreambuf_iterator<char>(shipped), std::istreambuf_iterator<char>()));
  return fault;
}

}  // namespace fuzz
