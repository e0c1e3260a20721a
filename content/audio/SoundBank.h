#pragma once
// The game's sounds, made in code at load: interface blips, impacts, weapons, loops and music.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content::audio {

// Every clip, by name: click, spawn, select, thud, grunt, needle, gunshot, laser, explosion,
// flame_loop, thruster_loop, music_theme, music_play.
std::vector<std::shared_ptr<engine::AudioClip>> BuildGameClips();
// Builds them and registers each with the asset registry under "Audio/<name>" ("Audio/thud"),
// the key data files and code load them by.
void RegisterGameClips();

}  // namespace content::audio
