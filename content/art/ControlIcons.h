#pragma once
// The icons of the option bar and of the control actions, drawn in code (white on clear, tinted
// by the image's colour), and the control buttons' off and on backgrounds. Registered by key
// ("Sprites/Icons/<name>", "Sprites/Control/Off", "Sprites/Control/On") so data assets can name
// them.
#include <memory>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/Sprite.h"

namespace content::art {

// One of: Pause, Play, Time, BuilderMode, DeleteAll, DeleteOne, Setting, HideUI, Tutorial,
// CamFollow, AttackAll, Tool, LockDrag, Rotate, Close, and the character controls Attack,
// AutoAttack, Sit, Dance, WalkStraight, Team, LockCamera, Claim, Shoot, DropWeapon, ActiveToggle,
// ActiveWeapon, AutoShooting. An unknown name gives a plain disc.
std::shared_ptr<engine::Sprite> MakeIcon(const std::string& name, int size = 96);
// A rounded sliced tile in a fixed colour with a darker rim.
std::shared_ptr<engine::Sprite> MakeColouredTile(const engine::Color& face, int size = 132);
// A team's flag in its own colour on a grey pole.
std::shared_ptr<engine::Sprite> MakeFlag(const engine::Color& cloth, int size = 96);
// The flag colour of each team, in team order (none, red, yellow, green, zombie); registered as
// "Sprites/Flags/<team>".
const std::vector<std::pair<const char*, uint32_t>>& TeamFlagColours();
void RegisterControlSprites();

}  // namespace content::art
