#pragma once
// Fixed-function state of one draw: depth, culling, blending, colour mask and stencil. The enum
// values are the numbers content stores in material properties ("_ZTest" = 4 is less-or-equal).
namespace engine {

enum class CompareFunction {
  Disabled = 0, Never = 1, Less = 2, Equal = 3, LessEqual = 4, Greater = 5, NotEqual = 6,
  GreaterEqual = 7, Always = 8
};
enum class CullMode { Off = 0, Front = 1, Back = 2 };
enum class BlendFactor {
  Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
  OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9,
  OneMinusSrcAlpha = 10
};
enum class StencilOp {
  Keep = 0, Zero = 1, Replace = 2, IncrementSaturate = 3, DecrementSaturate = 4, Invert = 5,
  IncrementWrap = 6, DecrementWrap = 7
};

// Draw order buckets; lower queues draw first.
namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int GeometryLast = 2500;  // the last queue drawn as opaque
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct RenderState {
  CompareFunction zTest = CompareFunction::LessEqual;
  bool zWrite = true;
  CullMode cull = CullMode::Back;
  BlendFactor srcBlend = BlendFactor::One;
  BlendFactor dstBlend = BlendFactor::Zero;
  int colorMask = 15;  // bits: 8 red, 4 green, 2 blue, 1 alpha
  CompareFunction stencilComp = CompareFunction::Disabled;
  int stencilRef = 0;
  StencilOp stencilPass = StencilOp::Keep;

  bool blending() const { return !(srcBlend == BlendFactor::One && dstBlend == BlendFactor::Zero); }
  bool operator==(const RenderState&) const = default;
};

}  // namespace engine
