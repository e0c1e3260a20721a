#pragma once
// The player side of the kill test, run in a process forked from the test: unlocks catalogue
// items, maps and then ever more items, one save each, and writes a line for every unlock once
// its save has returned. The test kills it at random.
#include <filesystem>

namespace kill_test {

// Plays against the saved data in `dataDir`, writing its lines to the descriptor `out`.
// Returns the exit code for the process.
int RunChild(const std::filesystem::path& dataDir, int out);

}  // namespace kill_test
