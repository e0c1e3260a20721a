// The libFuzzer entry of one target, picked at build time (ZEPH_FUZZ_CALL).
#include <cstdio>
#include <cstdlib>

#include "FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string fault = ZEPH_FUZZ_CALL;
  if (!fault.empty()) {
    std::fprintf(stderr, "fuzz: %s\n", fault.c_str());
    std::abort();
  }
  return 0;
}
