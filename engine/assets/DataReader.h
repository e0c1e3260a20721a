#pragma once
// Reads one node of a data file for a data class's loader. Every read names the file, the
// asset's key and the field in its error; a missing field or one of the wrong type logs, marks
// the asset as failed (it then loads as nothing) and gives back a default, so a loader never
// has to check as it goes and never crashes on bad content.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Prefab.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class AssetRegistry;

using DataJson = nlohmann::ordered_json;  // keeps authored order

// What one asset's load shares among its readers.
struct DataLoadContext {
  AssetRegistry* registry = nullptr;
  std::string file;
  std::string key;
  bool failed = false;
  std::vector<std::string> errors;
};

// A reader lives only during its loader's call.
class DataReader {
 public:
  DataReader(const DataJson& node, DataLoadContext& context, std::string path = "");

  const std::string& file() const { return ctx_->file; }
  const std::string& key() const { return ctx_->key; }
  // Where this node sits in the file ("" for the top, "items[2].damage" below).
  const std::string& path() const { return path_; }
  const DataJson& json() const { return *node_; }
  // No error so far in this asset.
  bool ok() const { return !ctx_->failed; }
  bool Has(std::string_view field) const;

  // A required field: int, float, double, bool, std::string, Vec2, Vec3 ([x, y, z]), Vec4 or
  // Color ([r, g, b], [r, g, b, a] or "#rrggbb[aa]"), and std::vector of int, float or string.
  template <class T> T Get(std::string_view field) const {
    T out{};
    if (const DataJson* v = Field(field, true)) Read(*v, out, field);
    return out;
  }
  // An optional field: missing or null gives `fallback`; present but of the wrong type is an error.
  template <class T> T Get(std::string_view field, T fallback) const {
    const DataJson* v = Field(field, false);
    if (!v || v->is_null()) return fallback;
    T out{};
    return Read(*v, out, field) ? out : fallback;
  }
  // This node itself as a value (an element of an array of numbers, say).
  template <class T> T As() const {
    T out{};
    if (!dead_) Read(*node_, out, {});
    return out;
  }
  // A string field that must be one of `names`, mapped to its value.
  template <class E> E Enum(std::string_view field, std::initializer_list<std::pair<const char*, E>> names) const {
    std::string s = Get<std::string>(field);
    for (auto& [name, value] : names)
      if (s == name) return value;
    if (!dead_ && Has(field)) Error(field, "'" + s + "' is not one of the allowed names");
    return names.size() ? names.begin()->second : E{};
  }

  // Nested objects, arrays (in order) and maps (members in authored order).
  DataReader Child(std::string_view field) const;
  std::vector<DataReader> Elements(std::string_view field) const;
  std::vector<std::pair<std::string, DataReader>> Members(std::string_view field) const;

  // References to other assets by key (data assets, materials, sprites, audio clips), resolved
  // (loaded) now and shared with the registry. A reference to an asset that is unknown, failed
  // or of another type is an error of this asset. Data assets whose references may form a
  // cycle keep the link back as a std::weak_ptr.
  template <class T> std::shared_ptr<T> Ref(std::string_view field) const {
    return std::dynamic_pointer_cast<T>(Resolve(field, true, std::type_index(typeid(T)), &Is<T>));
  }
  // Missing or null gives null without an error.
  template <class T> std::shared_ptr<T> OptionalRef(std::string_view field) const {
    return std::dynamic_pointer_cast<T>(Resolve(field, false, std::type_index(typeid(T)), &Is<T>));
  }
  template <class T> std::vector<std::shared_ptr<T>> Refs(std::string_view field) const {
    std::vector<std::shared_ptr<T>> out;
    for (auto& e : Elements(field))
      if (auto p = std::dynamic_pointer_cast<T>(e.ResolveNode(std::type_index(typeid(T)), &Is<T>)))
        out.push_back(std::move(p));
    return out;
  }
  // A template by key (an empty Prefab, with an error, if unknown).
  Prefab PrefabRef(std::string_view field, bool required = true) const;
  // A scene key that must be registered.
  std::string SceneKey(std::string_view field) const;

  // Polymorphic entries: the node's "$type" picks the class among those registered for Base.
  template <class Base> std::unique_ptr<Base> Make() const {
    return std::unique_ptr<Base>(static_cast<Base*>(MakeEntry(std::type_index(typeid(Base)))));
  }
  template <class Base> std::unique_ptr<Base> Entry(std::string_view field) const { return Child(field).Make<Base>(); }
  template <class Base> std::vector<std::unique_ptr<Base>> Entries(std::string_view field) const {
    std::vector<std::unique_ptr<Base>> out;
    for (auto& e : Elements(field))
      if (auto p = e.Make<Base>()) out.push_back(std::move(p));
    return out;
  }

  // Reports a problem with a field (loaders use it for their own checks) and fails the asset.
  void Error(std::string_view field, std::string_view message) const;

 private:
  DataReader(DataLoadContext& context, std::string path);  // a node that is not there
  const DataJson* Field(std::string_view field, bool required) const;
  std::string PathOf(std::string_view field) const;
  void TypeError(std::string_view field, const char* expected, const DataJson& got) const;
  bool Read(const DataJson& v, int& out, std::string_view field) const;
  bool Read(const DataJson& v, float& out, std::string_view field) const;
  bool Read(const DataJson& v, double& out, std::string_view field) const;
  bool Read(const DataJson& v, bool& out, std::string_view field) const;
  bool Read(const DataJson& v, std::string& out, std::string_view field) const;
  bool Read(const DataJson& v, Vec2& out, std::string_view field) const;
  bool Read(const DataJson& v, Vec3& out, std::string_view field) const;
  bool Read(const DataJson& v, Vec4& out, std::string_view field) const;
  bool Read(const DataJson& v, std::vector<int>& out, std::string_view field) const;
  bool Read(const DataJson& v, std::vector<float>& out, std::string_view field) const;
  bool Read(const DataJson& v, std::vector<std::string>& out, std::string_view field) const;
  template <class T> static bool Is(Object* o) { return dynamic_cast<T*>(o) != nullptr; }
  using TypeTest = bool (*)(Object*);
  // The referenced asset if it passes `test`, else null (and an error).
  std::shared_ptr<Object> Resolve(std::string_view field, bool required, std::type_index type, TypeTest test) const;
  std::shared_ptr<Object> ResolveNode(std::type_index type, TypeTest test) const;
  void* MakeEntry(std::type_index base) const;

  const DataJson* node_;
  DataLoadContext* ctx_;
  std::string path_;
  bool dead_ = false;  // reads of a missing node stay quiet: its absence was reported once
};

}  // namespace engine
