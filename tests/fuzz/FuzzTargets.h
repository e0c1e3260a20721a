#pragma once
// Every loader of bytes from outside the game, as a function of those bytes. A target returns
// an empty string when the input was refused cleanly or loaded into an object that survives a
// save and a load unchanged; anything else describes the fault. libFuzzer drives them under
// clang; the corpus replay test drives the same functions under GCC.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz {

std::string PrefsTarget(const uint8_t* data, size_t size);
std::string InputScriptTarget(const uint8_t* data, size_t size);
std::string ServicesTarget(const uint8_t* data, size_t size);
std::string UserDataTarget(const uint8_t* data, size_t size);
// The data asset `key` read from these bytes.
std::string DataTarget(const std::string& key, const uint8_t* data, size_t size);

using TargetFn = std::string (*)(const uint8_t* data, size_t size);

struct Target {
  const char* name;
  TargetFn run;
};

// Every target by name, for the corpus replay.
const std::vector<Target>& Targets();
const Target* FindTarget(const std::string& name);

}  // namespace fuzz
