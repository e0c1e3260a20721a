#pragma once
// What the GL context holds as the backend last set it: the bound program, the values of each
// program's uniforms, the texture of each unit and the fixed-function state. The backend asks
// it before every GL call that sets one of them and makes the call only when the answer is
// "changed", so a run of draws with one material binds and uploads once. It is plain CPU
// state, so tests can see exactly which changes a sequence of draws asks for.
#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/render/RenderState.h"

namespace engine {

// Counts of the changes the cache let through (what a frame cost in state changes).
struct GlStateChanges {
  long long programs = 0;
  long long uniforms = 0;
  long long textures = 0;
  long long states = 0;  // fixed-function groups (depth, blend, cull, mask, stencil)
};

class GlStateCache {
 public:
  // Parts of the fixed-function state, as State() reports them.
  enum StateGroup : uint32_t {
    kDepthTest = 1, kDepthWrite = 2, kCull = 4, kBlend = 8, kColorMask = 16, kStencil = 32, kAllStates = 63
  };

  // True when `program` is not the bound one; it is from now on.
  bool Program(uint32_t program);
  uint32_t program() const { return program_; }
  // True when uniform `location` of `program` does not hold these bytes (at most 64); it
  // does from now on.
  bool Uniform(uint32_t program, int location, const void* data, size_t bytes);
  // True when `texture` is not the one bound to `unit`; it is from now on.
  bool Texture(int unit, uint32_t texture);
  // True when `unit` is not the active unit; it is from now on.
  bool ActiveUnit(int unit);
  // The groups of `s` that differ from the state last applied (all of them the first time);
  // `s` is the applied state from now on.
  uint32_t State(const RenderState& s);

  // A clear opened the colour and depth write masks (all channels, depth on).
  void AssumeMasksOpen();
  // Something else changed these: the next request for them goes through.
  void ForgetStates(uint32_t groups);
  void ForgetTexture(int unit);
  void ForgetTextures() { textures_ = MakeUnknownUnits(); }
  // A program was bound outside the cache (linking sets its samplers).
  void ForgetProgram() { program_ = kUnknown; }
  // A program is gone: its uniform values go with it.
  void ForgetUniformsOf(uint32_t program);
  // Everything unknown (a new context, or foreign GL calls).
  void ForgetAll();

  const GlStateChanges& changes() const { return changes_; }

 private:
  static constexpr uint32_t kUnknown = ~0u;
  static constexpr int kUnits = 32;
  struct Value {
    std::array<unsigned char, 64> bytes;
    size_t size = 0;
  };
  uint32_t program_ = kUnknown;
  int activeUnit_ = -1;
  std::array<uint32_t, kUnits> textures_ = MakeUnknownUnits();
  std::unordered_map<uint64_t, Value> uniforms_;
  RenderState state_;
  uint32_t known_ = 0;  // StateGroup bits whose value in state_ is what GL holds
  GlStateChanges changes_;

  static std::array<uint32_t, kUnits> MakeUnknownUnits() {
    std::array<uint32_t, kUnits> a;
    a.fill(kUnknown);
    return a;
  }
};

}  // namespace engine
