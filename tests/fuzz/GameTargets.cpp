// The player's saved record.
#include <nlohmann/json.hpp>

#include "FuzzFiles.h"
#include "FuzzTargets.h"
#include "sandbox/GameData/UserData.h"

namespace fuzz {

// Input that is not JSON passes, and so does a refusal that gives a reason. The two saved forms
// are compared, not the input, so a load may fill in or drop fields as long as the next save
// repeats them. Key order counts, as ordered_json keeps it.
std::string UserDataTarget(const uint8_t* data, size_t size) {
  auto doc = nlohmann::ordered_json::parse(Text(data, size), nullptr, false);
  if (doc.is_discarded()) return {};
  std::vector<std::string> errors;
  auto first = UserData::FromJson(doc, errors);
  if (!first) return errors.empty() ? "refused a record without saying why" : std::string{};
  nlohmann::ordered_json saved = first->ToJson();
  // The saved form goes through text, as it does on disk.
  auto reread = nlohmann::ordered_json::parse(saved.dump(2), nullptr, false);
  errors.clear();
  auto second = UserData::FromJson(reread, errors);
  if (!second) return "a saved record does not load: " + (errors.empty() ? std::string("?") : errors[0]);
  if (second->ToJson() != saved) return "a record changed through a save: " + saved.dump();
  return {};
}

}  // namespace fuzz
