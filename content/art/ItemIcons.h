#pragma once
// The catalogue's icons, drawn in code: one per item (a silhouette on a rounded tile in its
// category's colour) and one per category for the category column. Items name theirs in the
// configuration by key ("Sprites/Icons/<item>"); categories by "Sprites/Icons/Category/<name>".
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {
class AssetRegistry;
}

namespace content::art {

// "Wood Crate" -> "wood_crate".
std::string IconSlug(const std::string& title);
std::string ItemIconKey(const std::string& title);
std::string CategoryIconKey(const std::string& categoryName);
// The titles that have an icon, in catalogue order.
const std::vector<std::string>& IconTitles();

std::shared_ptr<engine::Sprite> MakeItemIcon(const std::string& title, int size = 128);
// A category's emblem without a tile, white, for tinting on the category buttons.
std::shared_ptr<engine::Sprite> MakeCategoryIcon(const std::string& categoryName, int size = 96);

// Registers every item and category icon (drawn on first load).
void RegisterItemIcons(engine::AssetRegistry& registry);

}  // namespace content::art
