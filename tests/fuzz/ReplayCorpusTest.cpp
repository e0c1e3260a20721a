// Every input of the fuzz corpus through the same target functions the fuzzer drives: what a
// fuzzing run once found stays fixed, without clang.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "FuzzTargets.h"

namespace fs = std::filesystem;

TEST(FuzzCorpus, EveryInputIsRefusedOrRoundTrips) {
  fs::path root = ZEPH_FUZZ_CORPUS;
  for (auto& target : fuzz::Targets()) {
    fs::path dir = root / target.name;
    ASSERT_TRUE(fs::is_directory(dir)) << "no corpus for " << target.name;
    int inputs = 0;
    for (auto& f : fs::recursive_directory_iterator(dir)) {
      if (!f.is_regular_file()) continue;
      std::ifstream in(f.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      std::string bytes = s.str();
      std::string fault = target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
      EXPECT_EQ(fault, "") << f.path();
      ++inputs;
    }
    EXPECT_GT(inputs, 0) << "empty corpus for " << target.name;
  }
}
