#pragma once
// Every asset by key: templates, data assets read from JSON files under the data root, and
// objects made in code (materials, sprites, audio clips...) by path. What a load hands out is
// shared: the registry keeps its copy cached, holders keep theirs alive. Loads are synchronous
// or asynchronous (time-sliced at the start of each frame); assets can be loaded by label.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/assets/AssetHandle.h"
#include "engine/assets/DataAsset.h"
#include "engine/assets/DataReader.h"
#include "engine/assets/DataTypeRegistry.h"
#include "engine/assets/Prefab.h"
#include "engine/core/System.h"

namespace engine {

class AssetRegistry : public System {
 public:
  AssetRegistry();
  ~AssetRegistry() override;
  static AssetRegistry& Current();

  // --- Registration ---
  void RegisterPrefab(const std::string& key, Prefab::Builder builder,
                      std::vector<std::string> labels = {});
  // An object made in code on first load, then cached.
  void RegisterObject(const std::string& key, std::function<std::shared_ptr<Object>()> make,
                      std::vector<std::string> labels = {});
  // A data class and its reader, under the type tag its files give as "$type".
  template <class T>
  void RegisterDataType(const std::string& tag, std::function<void(T&, const DataReader&)> read) {
    types_.RegisterAsset<T>(tag, std::move(read));
  }
  // A class of polymorphic entries: an entry of base `Base` whose "$type" is `tag`.
  template <class Base, class Derived = Base>
  void RegisterEntryType(const std::string& tag, std::function<void(Derived&, const DataReader&)> read) {
    types_.RegisterEntry<Base, Derived>(tag, std::move(read));
  }
  DataTypeRegistry& types() { return types_; }

  // Data files are every *.json below the root; a file's key is its path below the root
  // without the extension ("BuildSettings", "Items/Sword"). The root defaults to the source
  // tree's content data; changing it forgets the data assets indexed so far.
  void SetDataRoot(const std::filesystem::path& root);
  const std::filesystem::path& DataRoot() const { return root_; }
  static std::filesystem::path DefaultDataRoot();

  bool Contains(const std::string& key);
  bool IsPrefab(const std::string& key);
  std::vector<std::string> KeysWithLabel(const std::string& label);
  std::vector<std::string> Keys();

  // --- Synchronous loads (null or empty, with an error, when the key is unknown or bad) ---
  Prefab GetPrefab(const std::string& key);
  template <class T> std::shared_ptr<T> Load(const std::string& key) {
    static_assert(std::is_base_of_v<Object, T>, "use GetPrefab for templates");
    std::shared_ptr<Object> o = LoadObject(key, "Load");
    auto t = std::dynamic_pointer_cast<T>(o);
    if (o && !t) WrongType(key, std::type_index(typeid(T)));
    return t;
  }
  // A fresh data asset read again from its file through its registered reader: not cached,
  // a new object on every call, so a copy can be changed without touching the shared one.
  // What it refers to is the shared, cached assets. Null (with an error) where Load would be,
  // and for assets that are not read from data files.
  template <class T> std::shared_ptr<T> LoadCopy(const std::string& key) {
    static_assert(std::is_base_of_v<DataAsset, T>, "only data assets are read again from their file");
    std::shared_ptr<Object> o = ReadCopy(key);
    auto t = std::dynamic_pointer_cast<T>(o);
    if (o && !t) WrongType(key, std::type_index(typeid(T)));
    return t;
  }

  // --- Asynchronous loads ---
  template <class T> AssetHandle<T> LoadAsync(const std::string& key) {
    return AssetHandle<T>(Start({key}, true, AcceptorOf<T>(), key));
  }
  // Every asset of `label` that is a T, in key order. Fails if the label has no asset.
  template <class T> AssetHandle<T> LoadAllAsync(const std::string& label) {
    return AssetHandle<T>(Start(KeysWithLabel(label), false, AcceptorOf<T>(), "label '" + label + "'"));
  }
  // Finishes a load now (boot code, tests).
  void Complete(const std::shared_ptr<AssetLoadState>& state);
  template <class T> AssetHandle<T>& WaitForCompletion(AssetHandle<T>& h) {
    Complete(h.State());
    return h;
  }
  // How many assets the frame hook loads per frame.
  void SetLoadsPerFrame(int n) { loadsPerFrame_ = n < 1 ? 1 : n; }
  bool IsLoading() const { return !pending_.empty(); }

  // Loads every data asset (and what it refers to) and returns every problem found: files that
  // are malformed or of an unknown type, fields missing or of the wrong type, references to
  // keys that do not resolve. Empty when the content is sound.
  std::vector<std::string> CheckContent();

  void OnBeginFrame() override;

  // Internal: used by DataReader.
  std::shared_ptr<Object> LoadForReference(const std::string& key, std::string& error);
  bool FindPrefabForReference(const std::string& key, Prefab& out);

 private:
  enum class Kind { Prefab, Data, Made };
  enum class State { Unloaded, Loading, Loaded, Failed };
  struct Entry {
    std::string key;
    Kind kind;
    std::vector<std::string> labels;
    Prefab prefab;
    std::function<std::shared_ptr<Object>()> make;
    std::filesystem::path file;
    std::string tag;
    std::shared_ptr<DataJson> json;
    std::string indexError;
    State state = State::Unloaded;
    std::shared_ptr<Object> object;
    std::vector<std::string> errors;
  };
  using Acceptor = bool (*)(Object*);
  template <class T> static Acceptor AcceptorOf() {
    if constexpr (std::is_same_v<T, Prefab>)
      return nullptr;
    else
      return [](Object* o) { return dynamic_cast<T*>(o) != nullptr; };
  }
  std::shared_ptr<AssetLoadState> Start(std::vector<std::string> keys, bool single, Acceptor accepts,
                                        const std::string& what);
  void Finish(AssetLoadState& s);
  void EnsureIndexed();
  void IndexFile(const std::filesystem::path& file);
  Entry* Find(const std::string& key);
  bool AddEntry(Entry e);
  // Loads a data asset or made object once; null if it failed.
  std::shared_ptr<Object> LoadEntry(Entry& e);
  // Reads a data entry into a new object (the entry's own when `cached`); `failed` says whether
  // it read cleanly, `errors` gets what went wrong.
  std::shared_ptr<DataAsset> ReadData(Entry& e, const DataJson& json, bool cached,
                                      std::vector<std::string>& errors, bool& failed);
  std::shared_ptr<Object> LoadObject(const std::string& key, const char* action);
  std::shared_ptr<Object> ReadCopy(const std::string& key);
  void WrongType(const std::string& key, std::type_index wanted);

  DataTypeRegistry types_;
  std::filesystem::path root_;
  bool indexed_ = false;
  std::map<std::string, Entry> entries_;
  std::vector<std::shared_ptr<AssetLoadState>> pending_;
  int loadsPerFrame_ = 4;
};

}  // namespace engine
