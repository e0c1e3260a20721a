// Keeps the game library non-empty until its first classes land.
namespace game {
const char* GameVersion() { return "0.1"; }
}  // namespace game
