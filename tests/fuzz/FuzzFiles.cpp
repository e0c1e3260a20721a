#include "FuzzFiles.h"

#include <unistd.h>

#include <fstream>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// One scratch directory per process, emptied before every input: a loader that sets a damaged
// file aside must not leave it for the next input.
const fs::path& Scratch() {
  static const fs::path dir = fs::temp_directory_path() / ("zeph-fuzz-" + std::to_string(::getpid()));
  return dir;
}

fs::path FreshScratch() {
  std::error_code ec;
  fs::remove_all(Scratch(), ec);
  fs::create_directories(Scratch(), ec);
  return Scratch();
}

}  // namespace fuzz
