#pragma once
// Assets by path ("BuildSettings", "Materials/Red"), loaded at once from the current registry.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"

namespace engine {

class Resources {
 public:
  template <class T> static std::shared_ptr<T> Load(const std::string& path) {
    return AssetRegistry::Current().Load<T>(path);
  }
  // Every asset below `folder` ("Materials") that is a T, in path order.
  template <class T> static std::vector<std::shared_ptr<T>> LoadAll(const std::string& folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& key : KeysBelow(folder))
      if (auto t = std::dynamic_pointer_cast<T>(LoadUnlessTemplate(key))) out.push_back(std::move(t));
    return out;
  }

 private:
  static std::vector<std::string> KeysBelow(const std::string& folder);
  static std::shared_ptr<Object> LoadUnlessTemplate(const std::string& key);
};

}  // namespace engine
