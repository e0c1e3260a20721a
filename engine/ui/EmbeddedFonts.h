#pragma once
// The interface's typefaces, built into the binary at configure time from Debian's
// fonts-dejavu-core (engine/ui/CMakeLists.txt writes them out as arrays).
#include <cstddef>

namespace engine::embedded_fonts {

extern const unsigned char dejavu_sans[];
extern const size_t dejavu_sans_size;
extern const unsigned char dejavu_sans_bold[];
extern const size_t dejavu_sans_bold_size;

}  // namespace engine::embedded_fonts
