#pragma once
// Assets by path ("BuildSettings", "Materials/Red"), loaded at once from the current registry.
#include <string>
#include <vector>

#include "engine/assets/AssetRegistry.h"

namespace engine {

class Resources {
 public:
  template <class T> static T* Load(const std::string& path) { return AssetRegistry::Current().Load<T>(path); }
  // Every asset below `folder` ("Materials") that is a T, in path order.
  template <class T> static std::vector<T*> LoadAll(const std::string& folder) {
    std::vector<T*> out;
    for (auto& key : KeysBelow(folder))
      if (auto* t = dynamic_cast<T*>(LoadUnlessTemplate(key))) out.push_back(t);
    return out;
  }

 private:
  static std::vector<std::string> KeysBelow(const std::string& folder);
  static Object* LoadUnlessTemplate(const std::string& key);
};

}  // namespace engine
