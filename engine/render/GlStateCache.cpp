/*
 * Decides which GL calls are needed: a setter compares the request with the remembered value,
 * records the new one and returns true when the caller must make the call. The record changes
 * before the call is made, so a caller that ignores a true leaves cache and context disagreeing.
 * The Forget methods drop remembered values, so the next request goes through again.
 */
#include "engine/render/GlStateCache.h"

#include <algorithm>
#include <cstring>

namespace engine {

bool GlStateCache::Program(uint32_t program) {
  if (program == program_) return false;
  program_ = program;
  ++changes_.programs;
  return true;
}

bool GlStateCache::Uniform(uint32_t program, int location, const void* data, size_t bytes) {
  // GL gives location -1 for a uniform the program does not have, so there is nothing to upload.
  if (location < 0) return false;
  // The program fills the high half, which ForgetUniformsOf reads back: program 3, location 5
  // gives 0x0000000300000005.
  uint64_t key = (static_cast<uint64_t>(program) << 32) | static_cast<uint32_t>(location);
  bytes = std::min(bytes, sizeof(Value::bytes));
  Value& v = uniforms_[key];
  // A new entry has size 0, so the size test fails first and its unset bytes are not compared.
  if (v.size == bytes && std::memcmp(v.bytes.data(), data, bytes) == 0) return false;
  std::memcpy(v.bytes.data(), data, bytes);
  v.size = bytes;
  ++changes_.uniforms;
  return true;
}

bool GlStateCache::Texture(int unit, uint32_t texture) {
  // Units outside the table are not tracked: they report a change every time and are not counted.
  if (unit < 0 || unit >= kUnits) return true;
  if (textures_[unit] == texture) return false;
  textures_[unit] = texture;
  ++changes_.textures;
  return true;
}

bool GlStateCache::ActiveUnit(int unit) {
  if (unit == activeUnit_) return false;
  activeUnit_ = unit;
  return true;
}

uint32_t GlStateCache::State(const RenderState& s) {
  uint32_t changed = 0;
  auto differs = [&](uint32_t group, bool same) {
    // An unknown group is reported even when the remembered value happens to match.
    if (!(known_ & group) || !same) changed |= group;
  };
  differs(kDepthTest, s.zTest == state_.zTest);
  differs(kDepthWrite, s.zWrite == state_.zWrite);
  differs(kCull, s.cull == state_.cull);
  differs(kBlend, s.srcBlend == state_.srcBlend && s.dstBlend == state_.dstBlend);
  differs(kColorMask, s.colorMask == state_.colorMask);
  differs(kStencil, s.stencilComp == state_.stencilComp && s.stencilRef == state_.stencilRef &&
                        s.stencilPass == state_.stencilPass);
  state_ = s;
  known_ = kAllStates;
  // g &= g - 1 clears the lowest set bit, so 0b1010 adds two.
  for (uint32_t g = changed; g; g &= g - 1) ++changes_.states;
  return changed;
}

void GlStateCache::AssumeMasksOpen() {
  state_.colorMask = 15;
  state_.zWrite = true;
  known_ |= kColorMask | kDepthWrite;
}

void GlStateCache::ForgetStates(uint32_t groups) { known_ &= ~groups; }

void GlStateCache::ForgetTexture(int unit) {
  if (unit >= 0 && unit < kUnits) textures_[unit] = kUnknown;
}

void GlStateCache::ForgetUniformsOf(uint32_t program) {
  for (auto it = uniforms_.begin(); it != uniforms_.end();)
    it = (it->first >> 32) == program ? uniforms_.erase(it) : std::next(it);
  // GL may hand a deleted program's number out again, so a match with it would prove nothing.
  if (program_ == program) program_ = kUnknown;
}

void GlStateCache::ForgetAll() {
  program_ = kUnknown;
  activeUnit_ = -1;
  textures_ = MakeUnknownUnits();
  uniforms_.clear();
  known_ = 0;
}

}  // namespace engine
