#pragma once
// The game's data classes by type tag, each with the function that reads it: data assets (the
// "$type" of a file) and polymorphic entries inside them (the "$type" of an entry, looked up
// among the classes registered for the entry's base).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>

namespace engine {

class DataAsset;
class DataReader;

class DataTypeRegistry {
 public:
  template <class T>
  void RegisterAsset(const std::string& tag, std::function<void(T&, const DataReader&)> read) {
    static_assert(std::is_base_of_v<DataAsset, T>, "data assets derive from DataAsset");
    AddAsset(tag, std::type_index(typeid(T)),
             [read = std::move(read)]() -> std::pair<std::unique_ptr<DataAsset>, Reader> {
               auto obj = std::make_unique<T>();
               T* raw = obj.get();
               return {std::move(obj), [read, raw](const DataReader& r) { read(*raw, r); }};
             });
  }

  template <class Base, class Derived = Base>
  void RegisterEntry(const std::string& tag, std::function<void(Derived&, const DataReader&)> read) {
    static_assert(std::is_base_of_v<Base, Derived>, "an entry type derives from its base");
    AddEntry(std::type_index(typeid(Base)), tag, std::type_index(typeid(Derived)),
             [read = std::move(read)](const DataReader& r) -> void* {
               auto obj = std::make_unique<Derived>();
               read(*obj, r);
               Base* base = obj.release();
               return static_cast<void*>(base);
             });
  }

  // Internal: used by the registry and the reader.
  using Reader = std::function<void(const DataReader&)>;
  using AssetFactory = std::function<std::pair<std::unique_ptr<DataAsset>, Reader>()>;
  using EntryFactory = std::function<void*(const DataReader&)>;  // returns a Base*
  const AssetFactory* FindAsset(const std::string& tag) const;
  const EntryFactory* FindEntry(std::type_index base, const std::string& tag) const;
  // The tag a class was registered under, else its C++ name; for messages.
  std::string NameOf(std::type_index type) const;

 private:
  void AddAsset(const std::string& tag, std::type_index type, AssetFactory make);
  void AddEntry(std::type_index base, const std::string& tag, std::type_index type, EntryFactory make);
  std::map<std::string, AssetFactory> assets_;
  std::map<std::type_index, std::map<std::string, EntryFactory>> entries_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace engine
