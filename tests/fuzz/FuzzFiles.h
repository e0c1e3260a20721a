#pragma once
// What the fuzz targets share: the input as text, and a scratch directory for loaders that read
// files.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace fuzz {

std::string_view Text(const uint8_t* data, size_t size);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);
// The process's own scratch directory, emptied.
std::filesystem::path FreshScratch();
const std::filesystem::path& Scratch();

}  // namespace fuzz
