#include "content/prefabs/BloodMaterials.h"

#include <cmath>

#include "engine/assets/AssetRegistry.h"
#include "engine/core/Math.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace content {

namespace {

constexpr int kSplatSize = 64;
constexpr unsigned kBloodRed = 0x6E0B0E;  // LOOK.md: dark red

// A splat in the projector's square: a dense core that thins out towards a lobed, ragged rim,
// with a few droplets thrown off; the same every run.
std::shared_ptr<engine::Texture2D> SplatTexture() {
  auto t = engine::Texture2D::Create(kSplatSize, kSplatSize);
  t->filterMode = engine::FilterMode::Bilinear;
  const float c = (kSplatSize - 1) * 0.5f;
  for (int y = 0; y < kSplatSize; ++y)
    for (int x = 0; x < kSplatSize; ++x) {
      float dx = (x - c) / c, dy = (y - c) / c;
      float r = std::sqrt(dx * dx + dy * dy);
      float angle = std::atan2(dy, dx);
      float rim = 0.62f + 0.1f * std::sin(angle * 5 + 0.7f) + 0.06f * std::sin(angle * 11 + 2.1f);
      float alpha = engine::Math::Clamp((rim - r) / 0.12f, 0.0f, 1.0f);
      // Droplets just outside the rim.
      for (int i = 0; i < 5; ++i) {
        float a = 1.1f + i * 1.37f, d = 0.8f + 0.035f * static_cast<float>(i);
        float ddx = dx - std::cos(a) * d, ddy = dy - std::sin(a) * d;
        if (ddx * ddx + ddy * ddy < 0.006f) alpha = 1;
      }
      // Darker where it pools in the middle.
      float shade = 0.8f + 0.2f * engine::Math::Clamp(r / rim, 0.0f, 1.0f);
      t->SetPixel(x, y, engine::Color(shade, shade, shade, alpha * 0.9f));
    }
  t->Apply();
  return t;
}

}  // namespace

void RegisterBloodMaterials() {
  engine::AssetRegistry::Current().RegisterObject("Materials/Blood", [] {
    auto m = engine::Material::Create("Decal");
    m->name = "Blood";
    m->SetColor(engine::Math::ColorFromHex(kBloodRed));
    m->SetMainTexture(SplatTexture());
    return std::shared_ptr<engine::Object>(m);
  });
}

}  // namespace content
