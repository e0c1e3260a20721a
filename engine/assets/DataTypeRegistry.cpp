/*
 * Maps type tags to factory functions: data assets by tag alone, entries by base class and then
 * tag, so one tag can serve under two bases. The header's templates wrap typed readers and hand
 * them to the Add methods; the Find methods return a pointer into the maps, or null for an unknown
 * tag.
 */
#include "engine/assets/DataTypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/assets/DataAsset.h"
#include "engine/core/Log.h"

namespace engine {

void DataTypeRegistry::AddAsset(const std::string& tag, std::type_index type, AssetFactory make) {
  if (!assets_.emplace(tag, std::move(make)).second) {
    Log::Error("data types: '", tag, "' registered twice; keeping the first");
    return;
  }
  // A class registered under a second tag keeps its first name, since emplace does not overwrite;
  // both tags still find it.
  names_.emplace(type, tag);
}

void DataTypeRegistry::AddEntry(std::type_index base, const std::string& tag, std::type_index type,
                                EntryFactory make) {
  if (!entries_[base].emplace(tag, std::move(make)).second) {
    Log::Error("data types: entry type '", tag, "' registered twice for ", NameOf(base),
               "; keeping the first");
    return;
  }
  names_.emplace(type, tag);
}

const DataTypeRegistry::AssetFactory* DataTypeRegistry::FindAsset(const std::string& tag) const {
  auto it = assets_.find(tag);
  return it == assets_.end() ? nullptr : &it->second;
}

const DataTypeRegistry::EntryFactory* DataTypeRegistry::FindEntry(std::type_index base,
                                                                  const std::string& tag) const {
  auto b = entries_.find(base);
  if (b == entries_.end()) return nullptr;
  auto it = b->second.find(tag);
  return it == b->second.end() ? nullptr : &it->second;
}

std::string DataTypeRegistry::NameOf(std::type_index type) const {
  auto it = names_.find(type);
  if (it != names_.end()) return it->second;
  int status = 0;
  char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string out = status == 0 && d ? d : type.name();
  // The demangled text is allocated with malloc. On failure the pointer is null, which free
  // accepts.
  std::free(d);
  return out;
}

}  // namespace engine
