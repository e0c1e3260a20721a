# Cross build for 64-bit Arm Linux with Debian's cross compiler against Debian's multiarch arm64
# libraries (installed by `scripts/setup --arm64`). Programs built here run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

# Multiarch: the host's /usr holds the arm64 libraries under lib/aarch64-linux-gnu, beside the
# host's own, and shares the architecture-independent headers and CMake packages.
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(ENV{PKG_CONFIG_LIBDIR} "/usr/lib/aarch64-linux-gnu/pkgconfig:/usr/share/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")

# The host's libc6:arm64 provides the loader (/lib/ld-linux-aarch64.so.1), so qemu needs no
# separate root. ctest, test discovery and the end-to-end tests run everything through this.
find_program(ZEPH_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZEPH_QEMU_AARCH64}")
