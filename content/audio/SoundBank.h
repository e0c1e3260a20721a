#pragma once
// The game's sounds, made in code at load: interface blips, impacts, weapons, loops and music.
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace content::audio {

// Every clip, by name: click, spawn, select, thud, grunt, needle, gunshot, laser, explosion,
// flame_loop, thruster_loop, music_theme, music_play.
std::vector<std::shared_ptr<engine::AudioClip>> BuildGameClips();
// Builds them and registers them with the running audio system (AudioSystem::FindClip).
void RegisterGameClips();

}  // namespace content::audio
