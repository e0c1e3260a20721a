/*
 * Keeps assets under unique keys, from three sources: prefab builders, functions that make an
 * object, and JSON files below the data root. The files are parsed when the first lookup scans the
 * root, but become objects only when loaded, and then stay cached in their entries. Direct loads,
 * references, queued loads and the content check all meet in LoadEntry, which takes an entry from
 * Unloaded through Loading to Loaded or Failed and does not retry a failure. Queued loads advance
 * once a frame within a budget and publish their outcome in a state shared with the handles.
 */
#include "engine/assets/AssetRegistry.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

#ifndef ZEPH_DEFAULT_DATA_ROOT
// Applies when the build defines no root. Being relative, it resolves against the working
// directory.
#define ZEPH_DEFAULT_DATA_ROOT "content/data"
#endif

namespace engine {

namespace fs = std::filesystem;

AssetRegistry::AssetRegistry() : root_(DefaultDataRoot()) {}
AssetRegistry::~AssetRegistry() = default;

AssetRegistry& AssetRegistry::Current() { return Runtime::Current().GetSystem<AssetRegistry>(); }

fs::path AssetRegistry::DefaultDataRoot() { return fs::path(ZEPH_DEFAULT_DATA_ROOT); }

// --- Registration and the index ---------------------------------------------------------------

bool AssetRegistry::AddEntry(Entry e) {
  // The first to claim a key keeps it, so what is registered in code before the first lookup wins
  // over a data file of the same key.
  auto it = entries_.find(e.key);
  if (it != entries_.end()) {
    std::string where = it->second.kind == Kind::Data ? " (data file " + it->second.file.string() + ")" : "";
    Log::Error("assets: key '", e.key, "' is taken", where, "; keeping the first");
    return false;
  }
  // Copied so that the key argument does not refer into the entry being moved from.
  std::string key = e.key;
  entries_.emplace(key, std::move(e));
  return true;
}

void AssetRegistry::RegisterPrefab(const std::string& key, Prefab::Builder builder,
                                   std::vector<std::string> labels) {
  Entry e;
  e.key = key;
  e.kind = Kind::Prefab;
  e.labels = std::move(labels);
  e.prefab = Prefab(key, std::move(builder));
  // A builder needs no loading, so queued loads never spend budget on it.
  e.state = State::Loaded;
  AddEntry(std::move(e));
}

void AssetRegistry::RegisterObject(const std::string& key, std::function<std::shared_ptr<Object>()> make,
                                   std::vector<std::string> labels) {
  Entry e;
  e.key = key;
  e.kind = Kind::Made;
  e.labels = std::move(labels);
  // Not run until the first load, and then at most once, since LoadEntry leaves Unloaded before
  // calling it.
  e.make = std::move(make);
  AddEntry(std::move(e));
}

// Prefabs and made objects survive the change; only data entries are dropped. Nothing is read
// here: the next lookup scans the new root.
void AssetRegistry::SetDataRoot(const fs::path& root) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Whoever holds a forgotten asset keeps it alive.
    if (it->second.kind == Kind::Data) {
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  root_ = root;
  indexed_ = false;
}

void AssetRegistry::EnsureIndexed() {
  if (indexed_) return;
  // Set before the scan, so a root that is not a directory is reported once and not at every
  // lookup.
  indexed_ = true;
  std::error_code ec;
  if (!fs::is_directory(root_, ec)) {
    Log::Warning("assets: data root '", root_.string(), "' is not a directory; no data assets");
    return;
  }
  // The error-code overloads keep an unreadable directory from throwing; an error ends the walk,
  // and the files found so far are still indexed.
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
  // Directory iteration has no fixed order. Sorting makes the winner of a key clash the same on
  // each run.
  std::sort(files.begin(), files.end());
  for (auto& f : files) IndexFile(f);
}

namespace {

// The file's JSON, or the reason it has none.
bool ParseFile(const fs::path& file, DataJson& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = "cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    out = DataJson::parse(text.str());
  } catch (const DataJson::exception& err) {
    error = "malformed JSON: " + std::string(err.what());
    return false;
  }
  return true;
}

}  // namespace

// Makes an entry even for a broken file. The reason is kept in indexError and reported when the
// asset is loaded, so its key is still known and the message can name the file.
void AssetRegistry::IndexFile(const fs::path& file) {
  Entry e;
  e.kind = Kind::Data;
  e.file = file;
  // With the root content/data, the file content/data/items/sword.json gets the key items/sword,
  // with forward slashes on every platform.
  fs::path rel = file.lexically_relative(root_);
  rel.replace_extension();
  e.key = rel.generic_string();

  auto json = std::make_shared<DataJson>();
  if (ParseFile(file, *json, e.indexError)) {
    if (!json->is_object()) {
      e.indexError = "field '(top)': expected an object";
    } else if (!json->contains("$type") || !(*json)["$type"].is_string()) {
      e.indexError = "field '$type': missing or not a string (the data class to read it as)";
    } else {
      e.tag = (*json)["$type"].get<std::string>();
      if (json->contains("$labels")) {
        const DataJson& l = (*json)["$labels"];
        // One label that is not a string rejects the whole list, and the asset then fails to load.
        bool good = l.is_array() && std::all_of(l.begin(), l.end(), [](const DataJson& x) { return x.is_string(); });
        if (good)
          for (auto& x : l) e.labels.push_back(x.get<std::string>());
        else
          e.indexError = "field '$labels': expected an array of strings";
      }
    }
  }
  // Kept in parsed form, so the first load does not read the file again.
  e.json = std::move(json);
  AddEntry(std::move(e));
}

// The pointer leads into the map: do not hold it across SetDataRoot, which erases data entries.
AssetRegistry::Entry* AssetRegistry::Find(const std::string& key) {
  EnsureIndexed();
  auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : &it->second;
}

bool AssetRegistry::Contains(const std::string& key) { return Find(key) != nullptr; }

bool AssetRegistry::IsPrefab(const std::string& key) {
  Entry* e = Find(key);
  return e && e->kind == Kind::Prefab;
}

std::vector<std::string> AssetRegistry::Keys() {
  EnsureIndexed();
  std::vector<std::string> out;
  for (auto& [k, e] : entries_) out.push_back(k);
  return out;
}

std::vector<std::string> AssetRegistry::KeysWithLabel(const std::string& label) {
  EnsureIndexed();
  std::vector<std::string> out;
  for (auto& [k, e] : entries_)
    if (std::find(e.labels.begin(), e.labels.end(), label) != e.labels.end()) out.push_back(k);
  return out;
}

// --- Loading ----------------------------------------------------------------------------------

std::shared_ptr<DataAsset> AssetRegistry::ReadData(Entry& e, const DataJson& json, bool cached,
                                                   std::vector<std::string>& errors, bool& failed) {
  // Failures before the object exists go through here and return null. Errors met while reading
  // the fields still return the object, with `failed` set, so callers must test the flag and not
  // the pointer.
  auto fail = [&](std::string line) {
    failed = true;
    errors.push_back(line);
    Log::Error(line);
    return nullptr;
  };
  std::string file = e.file.string();
  if (!e.indexError.empty()) return fail(file + ": asset '" + e.key + "', " + e.indexError);
  const auto* make = types_.FindAsset(e.tag);
  if (!make) return fail(file + ": asset '" + e.key + "', field '$type': unknown data type '" + e.tag + "'");

  // The factory yields an empty object together with the function that fills it, which allows the
  // object to be published in between.
  auto [made, read] = (*make)();
  std::shared_ptr<DataAsset> object(std::move(made));
  object->key_ = e.key;
  object->file_ = file;
  object->typeTag_ = e.tag;
  // Published before reading: a reference back to it from an asset it refers to (a cycle)
  // finds it; its fields follow.
  if (cached) e.object = object;
  DataLoadContext ctx;
  ctx.registry = this;
  ctx.file = file;
  ctx.key = e.key;
  // Reading may load the assets this one refers to; map entries stay where they are.
  try {
    read(DataReader(json, ctx));
  } catch (const std::exception& ex) {
    // A loader that reaches into the JSON itself may throw; that is bad content, not a crash.
    DataReader(json, ctx).Error({}, std::string("could not be read: ") + ex.what());
  }
  errors.insert(errors.end(), ctx.errors.begin(), ctx.errors.end());
  failed = ctx.failed;
  return object;
}

// The entry's state decides: a finished entry answers from the cache, a failed one gives null
// without a new attempt or a second message, and only an unloaded one does any work.
std::shared_ptr<Object> AssetRegistry::LoadEntry(Entry& e) {
  switch (e.state) {
    case State::Loaded: return e.object;
    case State::Failed: return nullptr;
    // A reference back to an asset still being read (a cycle): it exists, its fields follow.
    case State::Loading: return e.object;
    case State::Unloaded: break;
  }
  if (e.kind == Kind::Prefab) return nullptr;
  // Set before any reading, so a chain of references that leads back here ends instead of
  // recursing without limit.
  e.state = State::Loading;
  if (e.kind == Kind::Made) {
    e.object = e.make ? e.make() : nullptr;
    if (!e.object) {
      e.state = State::Failed;
      e.errors.push_back("assets: '" + e.key + "' could not be made");
      Log::Error(e.errors.back());
      return nullptr;
    }
    e.state = State::Loaded;
    return e.object;
  }
  bool failed = false;
  auto object = ReadData(e, *e.json, true, e.errors, failed);
  if (failed) {
    // Kept alive, not handed out: an asset in a cycle with it may already point at it.
    e.state = State::Failed;
    return nullptr;
  }
  e.state = State::Loaded;
  e.json.reset();  // read once; the object holds what matters
  return e.object;
}

std::shared_ptr<Object> AssetRegistry::LoadObject(const std::string& key, const char* action) {
  Entry* e = Find(key);
  if (!e) {
    Log::Error("assets: ", action, ": unknown key '", key, "'");
    return nullptr;
  }
  if (e->kind == Kind::Prefab) {
    Log::Error("assets: ", action, ": '", key, "' is a template; use GetPrefab");
    return nullptr;
  }
  return LoadEntry(*e);
}

// Each call builds a new object that is never stored in the entry, and its errors stay out of the
// entry too, so a failed copy does not spoil the cached asset. The fields come from the file as it
// is now, but the type tag is the one found when it was indexed.
std::shared_ptr<Object> AssetRegistry::ReadCopy(const std::string& key) {
  Entry* e = Find(key);
  if (!e) {
    Log::Error("assets: LoadCopy: unknown key '", key, "'");
    return nullptr;
  }
  if (e->kind != Kind::Data) {
    Log::Error("assets: LoadCopy: '", key, "' is not read from a data file");
    return nullptr;
  }
  // The cached asset's JSON is dropped once read: the copy reads the file again.
  DataJson json;
  std::string error;
  // With an index error the file is not parsed again: ReadData reports that error before it looks
  // at the empty JSON.
  if (e->indexError.empty() && !ParseFile(e->file, json, error)) {
    Log::Error(e->file.string(), ": asset '", e->key, "', ", error);
    return nullptr;
  }
  std::vector<std::string> errors;
  bool failed = false;
  auto copy = ReadData(*e, json, false, errors, failed);
  return failed ? nullptr : copy;
}

void AssetRegistry::WrongType(const std::string& key, std::type_index wanted) {
  Entry* e = Find(key);
  Log::Error("assets: '", key, "' is ", e && !e->tag.empty() ? "a " + e->tag : std::string("another type"),
             ", not a ", types_.NameOf(wanted));
}

Prefab AssetRegistry::GetPrefab(const std::string& key) {
  Entry* e = Find(key);
  if (!e || e->kind != Kind::Prefab) {
    Log::Error("assets: no template '", key, "'");
    return {};
  }
  return e->prefab;
}

std::shared_ptr<Object> AssetRegistry::LoadForReference(const std::string& key, std::string& error) {
  // Problems with the key are handed back in `error` and not logged as LoadObject does, leaving
  // the report to the caller. Within a cycle, the object returned may not have its fields yet.
  Entry* e = Find(key);
  if (!e) {
    error = "references unknown asset '" + key + "'";
    return nullptr;
  }
  if (e->kind == Kind::Prefab) {
    error = "'" + key + "' is a template, not a data asset";
    return nullptr;
  }
  auto o = LoadEntry(*e);
  if (!o) error = "references '" + key + "', which failed to load";
  return o;
}

// A miss is silent and leaves `out` untouched.
bool AssetRegistry::FindPrefabForReference(const std::string& key, Prefab& out) {
  Entry* e = Find(key);
  if (!e || e->kind != Kind::Prefab) return false;
  out = e->prefab;
  return true;
}

// --- Asynchronous loads -----------------------------------------------------------------------

std::shared_ptr<AssetLoadState> AssetRegistry::Start(std::vector<std::string> keys, bool single,
                                                     Acceptor accepts, const std::string& what) {
  // Only checks and queues; the loading happens in OnBeginFrame or Complete. An empty key list or
  // an unknown single key comes back already Failed and is never queued.
  auto s = std::make_shared<AssetLoadState>();
  s->keys = std::move(keys);
  s->single = single;
  s->accepts = accepts;
  auto failNow = [&](std::string error) {
    s->status = LoadStatus::Failed;
    s->error = std::move(error);
    Log::Error("assets: ", s->error);
    return s;
  };
  if (s->keys.empty()) return failNow("no assets with " + what);
  if (single && !Find(s->keys[0])) return failNow("unknown key '" + s->keys[0] + "'");
  pending_.push_back(s);
  return s;
}

// Collects the results, settles the status and runs the callbacks. After OnBeginFrame has walked
// the keys, LoadEntry mostly answers from the cache; when called through Complete, whatever is
// still unloaded is loaded here in one go.
void AssetRegistry::Finish(AssetLoadState& s) {
  std::string error;
  for (auto& key : s.keys) {
    Entry* e = Find(key);
    if (!e) {
      error = "unknown key '" + key + "'";
      break;
    }
    if (e->kind == Kind::Prefab) {
      // A label may cover mixed kinds, so entries of another type are passed over; for a single
      // key the same mismatch is an error.
      if (s.accepts) {
        if (s.single) error = "'" + key + "' is a template, not the asked type";
        continue;
      }
      s.prefabs.push_back(e->prefab);
      continue;
    }
    auto o = LoadEntry(*e);
    if (!o) {
      error = "'" + key + "' failed to load" + (e->errors.empty() ? "" : ": " + e->errors.back());
      // One asset that fails to load fails the whole request, and the results gathered before it
      // are cleared below.
      break;
    }
    if (!s.accepts || !s.accepts(o.get())) {
      if (s.single) {
        error = "'" + key + "' is not of the asked type";
        break;
      }
      continue;
    }
    s.objects.push_back(std::move(o));
  }
  s.percent = 1.0f;
  if (!error.empty()) {
    s.status = LoadStatus::Failed;
    s.error = error;
    s.objects.clear();
    s.prefabs.clear();
    Log::Error("assets: ", error);
  } else {
    s.status = LoadStatus::Succeeded;
  }
  // Moved out before running, since a callback may release the handle, which clears this list. The
  // status is already final, so callbacks can read the results.
  auto callbacks = std::move(s.completed);
  s.completed.clear();
  if (!s.released)
    for (auto& c : callbacks) c();
}

// Finishes a queued load at once, whatever the frame budget. A null state or a load already done
// is left alone.
void AssetRegistry::Complete(const std::shared_ptr<AssetLoadState>& state) {
  if (!state || state->status != LoadStatus::Loading) return;
  pending_.erase(std::remove(pending_.begin(), pending_.end(), state), pending_.end());
  Finish(*state);
}

void AssetRegistry::OnBeginFrame() {
  // The budget is shared by all loads, in the order they were started. With a budget of 2, a load
  // of five uncached assets takes three frames and reports 0.4, 0.8 and 1.
  int budget = loadsPerFrame_;
  // Finishing a load runs callbacks that may start loads: walk a snapshot.
  auto batch = pending_;
  for (auto& s : batch) {
    if (s->released) {
      pending_.erase(std::remove(pending_.begin(), pending_.end(), s), pending_.end());
      continue;
    }
    while (s->next < s->keys.size()) {
      // An unknown key is stepped over here; Finish turns it into the error.
      Entry* e = Find(s->keys[s->next]);
      // Only real work costs: templates and cached assets are free.
      if (e && e->kind != Kind::Prefab && e->state == State::Unloaded) {
        if (budget == 0) break;
        LoadEntry(*e);
        // One unit pays for the entry and for whatever assets it pulls in through references.
        --budget;
      }
      ++s->next;
      s->percent = static_cast<float>(s->next) / static_cast<float>(s->keys.size());
    }
    if (s->next < s->keys.size()) break;  // out of budget: later loads wait their turn
    pending_.erase(std::remove(pending_.begin(), pending_.end(), s), pending_.end());
    Finish(*s);
  }
}

// --- The content check ------------------------------------------------------------------------

std::vector<std::string> AssetRegistry::CheckContent() {
  // The index has to be complete before the walk, so that no lookup made while loading adds
  // entries to the map under the loop.
  EnsureIndexed();
  std::vector<std::string> problems;
  for (auto& [key, e] : entries_) {
    // Objects made in code load when data refers to them; on their own they may need a device
    // (a texture, a sound) that a headless check does not have.
    if (e.kind != Kind::Data) continue;
    LoadEntry(e);
    if (e.state == State::Failed) {
      // Ensures at least one line for each failed asset, so an empty result means that no data
      // asset failed. Earlier failures are listed again from their stored errors.
      if (e.errors.empty()) problems.push_back("assets: '" + key + "' failed to load");
      problems.insert(problems.end(), e.errors.begin(), e.errors.end());
    }
  }
  return problems;
}

}  // namespace engine
