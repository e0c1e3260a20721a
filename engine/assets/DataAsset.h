#pragma once
// Base of the game's data assets: objects read from a JSON file in the content's data folder
// and named by key (the file's path below that folder, without ".json").
#include <string>

#include "engine/core/Object.h"

namespace engine {

class DataAsset : public Object {
 public:
  const std::string& key() const { return key_; }
  const std::string& file() const { return file_; }
  // The type tag the file gave ("$type").
  const std::string& typeTag() const { return typeTag_; }
  const std::string& GetName() const override { return key_; }

 private:
  friend class AssetRegistry;
  std::string key_;
  std::string file_;
  std::string typeTag_;
};

}  // namespace engine
