/*
 * Nothing here needs an instance, since every member of the class is static. The string and vector
 * constants are inline, so all including files share one object for each, while the numeric ones
 * are constexpr and can stand in constant expressions. The templates are defined in place because
 * each caller instantiates them with its own type. The build switch is the part with state: ISTEST
 * answers from a cache that lasts until ResetSettingsCache drops it.
 */
#pragma once
// Shared constants (scene keys, animation names, collision thresholds, the stabbing layer,
// currency keys) and small pure helpers used across the game.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace Tovak::Zeph {
class BuildSettingsAsset;
}

class GameUtility {
 public:
  static inline const std::string GAME_SCENE = "GameScene";
  static inline const std::string HOME_SCENE = "HomeScene";
  static inline const std::string LOAD_SCENE = "LoadingScene";
  // The trailing space belongs to the value: appending the number 3 gives "Level 3", with no
  // separator to add.
  static inline const std::string LEVEL_SCENE = "Level ";
  static inline const std::string PLAYER = "Player";
  static inline const std::string Enemy = "Enemy";
  static inline const std::string ANIM_IDLE = "Idle";
  static inline const std::string ANIM_MOVE = "Run";
  static inline const std::string ANIM_DIE = "Die";
  static inline const std::string ANIM_ATTACK = "Attack";
  static inline const std::string ANIM_WALK = "Walk";
  static inline const std::string TRIGGER_CLOSE = "Close";
  static inline const std::string TRIGGER_OPEN = "Open";
  static inline const std::string BORDER_TAG = "Border";
  static inline const std::string TRUCK_TAG = "Truck";
  static inline const std::string CHARACTER_TAG = "Character";
  static inline const std::string BALLOON_TAG = "Balloon";
  static inline const std::string BODYPART_TAG = "Bodypart";
  static inline const std::string GROUND_TAG = "Ground";
  static inline const std::string BUILDING_TAG = "Building";
  static inline const std::string DOUBLE_DOT = ":";
  static inline const std::string ZERO = "0";
  static inline const std::string SLASH = "/";
  // Indexed from 0, so ranks[0] is "ST" and ranks[3] is "TH". An index above 3 is outside the
  // array, so later places must be mapped to an entry before indexing.
  static inline const std::array<std::string, 4> ranks = {"ST", "ND", "RD", "TH"};
  static inline const std::string location = "Location";
  static inline const std::string PlayerBaseLayer = "PlayerBase";
  static inline const std::string empty = "";
  static constexpr float forceThreshHold = 45.0f;
  static constexpr float forceCollision = 15.0f;
  static constexpr float minForceSound = 2.0f;
  static constexpr float distanceToActivePower = 5.0f;
  static constexpr float burnInterval = 0.3f;
  static inline const engine::Vec3 v3Zero{0, 0, 0};
  static inline const std::string SHARP = "Sharp";
  static inline const std::string COIN = "Coin";
  static inline const std::string GEM = "Gem";
  // These lower-case values are different strings from GAME_SCENE and HOME_SCENE ("game" against
  // "GameScene"), so the pairs are not interchangeable.
  static inline const std::string GAME = "game";
  static inline const std::string HOME = "home";
  // A mask with the single bit 7 set, so the value is 128 and not the index 7. Masks like this
  // combine with a bitwise or.
  static constexpr int StabberLayer = 1 << 7;

  // The test-build switch, read from the resource "BuildSettings" (loaded once it exists).
  static bool ISTEST();
  // Forgets the cached build settings (a new runtime, a test).
  static void ResetSettingsCache();

  static engine::Vec3 GetV3Zero() { return v3Zero; }
  static engine::Vec3 GetVectorFromAngle(float angle);
  static float GetAngleFromVector(const engine::Vec3& dir);
  static float GetAngleFromVectorZ(const engine::Vec3& dir);
  // True when the pointer is over an element of the screen interface.
  static bool IsPointerOverUIObject();
  // Both arguments must deduce to the same T, so mixing an int with a float needs a cast or an
  // explicit T. On a tie b is returned.
  template <class T> static T Max(T a, T b) { return a > b ? a : b; }
  // For signed integers the lowest value is outside the valid input, because its negation does not
  // fit in the type.
  template <class T> static T Abs(T v) { return v < 0 ? -v : v; }
  static float ClampAngle(float lfAngle, float lfMin, float lfMax);
  static std::string GetRankText(int rank);
  static int randomIntExcept(int min, int max, int except);
  static engine::Vec3 CalculatePoint(float t, const engine::Vec3& a, const engine::Vec3& b,
                                     const engine::Vec3& o);
  static void GetCoordinateByPosition(const engine::Vec3& pos, const engine::Vec3& startPos,
                                      const engine::Vec2& size, int rows, int cols, int& row, int& col);
  static void GetPositionByCoordinate(const engine::Vec3& startPos, const engine::Vec2& size, int row,
                                      int col, engine::Vec3& pos);
  static engine::Vec3 GetCatchPoint(const engine::Vec3& targetPosition, const engine::Vec3& targetSpeed,
                                    const engine::Vec3& catcherPosition, float catcherSpeed);
  static std::string ToLevel(int level);
  static std::string NumberToText(int number);
  static engine::Transform* FindChild(const std::string& childName, engine::Transform* t);
  // The search starts at the object itself, unlike GetBodyPartInChild. A null object gives an
  // empty vector, so callers can loop over the result without a check.
  template <class T> static std::vector<T*> GetScriptsInChildren(engine::SceneObject* obj) {
    return obj ? obj->GetComponentsInChildren<T>(true) : std::vector<T*>{};
  }
  // Every component T below `tran` (not on it), depth-first pre-order.
  template <class T> static std::vector<T*> GetBodyPartInChild(engine::Transform* tran) {
    std::vector<T*> out;
    if (!tran) return out;
    // Starting the search at each direct child is what leaves out components on `tran` itself
    // while still reaching deeper levels.
    for (engine::Transform* child : tran->children()) {
      auto found = child->gameObject()->GetComponentsInChildren<T>(true);
      out.insert(out.end(), found.begin(), found.end());
    }
    return out;
  }
};
