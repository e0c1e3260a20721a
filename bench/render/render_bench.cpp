// Frame cost of a busy scene: 300 lit boxes, 40 skinned characters of ~2k triangles (5 of them
// outlined), 50 particle systems and 20 lines at 1280x720.
//   CpuFrame: the renderer's own work (culling, sorting, batching, skinning palette, particle
//             simulation, line ribbons) on the null backend.
//   GlSubmit: the same frame on the GL backend offscreen, timing only the issuing of it (the
//             wait for llvmpipe's rasterising is left out of the timing). llvmpipe shades
//             vertices on the calling thread, so this is mostly the driver: profiles put the
//             renderer's own code at about 1% of it.
//   GlFrame:  the same, waiting for the GPU each frame.
// Counters: draw calls and instances per frame. Pass --screenshot=FILE to save one GL frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/GlBackend.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

using namespace engine;

namespace {

std::string gScreenshot;

// A capsule body of ~2k triangles bent by three bones stacked along y.
std::shared_ptr<Mesh> CharacterMesh() {
  auto m = MeshBuilder::Capsule(0.3f, 1.8f, 32, 16);
  std::vector<BoneWeight> w(m->vertexCount());
  for (size_t i = 0; i < w.size(); ++i) {
    float y = m->vertices()[i].y + 0.9f;  // 0 at the feet
    float t = Math::Clamp(y / 0.6f - 0.5f, 0.0f, 2.0f);
    int a = static_cast<int>(std::floor(t));
    int b = std::min(a + 1, 2);
    float f = t - static_cast<float>(a);
    w[i].boneIndex = glm::ivec4(a, b, 0, 0);
    w[i].weight = Vec4(1 - f, f, 0, 0);
  }
  m->SetBoneWeights(w);
  std::vector<Mat4> bind;
  for (int b = 0; b < 3; ++b) bind.push_back(glm::translate(Mat4(1), Vec3(0, 0.9f - 0.6f * b, 0)));
  m->SetBindposes(bind);
  MeshBuilder::BakeSmoothNormals(*m, true);
  return m;
}

struct Scene {
  std::vector<SkinnedMeshRenderer*> characters;
  std::vector<Transform*> spines;

  void Build() {
    auto* camObj = SceneObject::Create("Camera");
    camObj->tag = "MainCamera";
    camObj->transform().SetPosition(Vec3(0, 4, -30));
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 45;
    cam->backgroundColor = Color(0.62f, 0.78f, 0.9f, 1);

    auto box = MeshBuilder::Box();
    const Color palette[] = {Math::ColorFromHex(0xE5484D), Math::ColorFromHex(0xF5C542),
                             Math::ColorFromHex(0x46A758), Color(0.85f, 0.85f, 0.85f, 1)};
    std::vector<std::shared_ptr<Material>> mats;
    for (const Color& c : palette) {
      mats.push_back(Material::Create("Lit"));
      mats.back()->SetColor(c);
    }
    for (int i = 0; i < 300; ++i) {
      auto* o = SceneObject::Create("Box");
      o->transform().SetPosition(Vec3((i % 30) * 1.3f - 19.5f, (i / 30) * 1.1f - 2, 2 + (i % 3)));
      o->transform().SetEulerAngles(Vec3(i * 7.0f, i * 13.0f, 0));
      auto* r = o->AddComponent<MeshRenderer>();
      r->mesh = box;
      r->SetSharedMaterials({mats[i % 4]});
    }

    auto body = CharacterMesh();
    auto skin = Material::Create("Lit");
    skin->SetColor(Color(0.9f, 0.75f, 0.6f, 1));
    auto mask = Material::Create("Outline/Mask");
    auto fill = Material::Create("Outline/Fill");
    fill->SetFloat("_ZTest", 8);
    for (int i = 0; i < 40; ++i) {
      auto* o = SceneObject::Create("Character");
      o->transform().SetPosition(Vec3((i % 10) * 3.6f - 16, (i / 10) * 2.4f - 6, 0));
      std::vector<Transform*> bones;
      Transform* parent = &o->transform();
      for (int b = 0; b < 3; ++b) {
        auto* bone = SceneObject::Create("Bone", parent);
        bone->transform().SetLocalPosition(Vec3(0, b == 0 ? -0.9f : 0.6f, 0));
        bones.push_back(&bone->transform());
        parent = &bone->transform();
      }
      spines.push_back(bones[1]);
      auto* r = o->AddComponent<SkinnedMeshRenderer>();
      r->sharedMesh = body;
      r->SetBones(bones);
      if (i < 5)
        r->SetSharedMaterials({skin, mask, fill});
      else
        r->SetSharedMaterials({skin});
      characters.push_back(r);
    }

    for (int i = 0; i < 50; ++i) {
      auto* o = SceneObject::Create("Sparks");
      o->transform().SetPosition(Vec3((i % 10) * 3.6f - 16, (i / 10) * 2 - 4, -1));
      o->transform().SetEulerAngles(Vec3(-90, 0, 0));
      auto* ps = o->AddComponent<ParticleSystem>();
      ps->rateOverTime = 30;
      ps->startLifetime = Vec2(0.8f, 1.2f);
      ps->startSpeed = Vec2(1, 2);
      ps->startColor = Color(1.0f, 0.8f, 0.3f, 1);
      ps->colorOverLifetimeEnd = Color(1, 0.3f, 0.1f, 0);
      ps->gravityModifier = 0.2f;
      ps->simulationSpace = ParticleSimulationSpace::World;
    }

    for (int i = 0; i < 20; ++i) {
      auto* l = SceneObject::Create("Line")->AddComponent<LineRenderer>();
      l->SetPositionCount(10);
      for (int p = 0; p < 10; ++p) l->SetPosition(p, Vec3(p * 1.5f - 7, i * 0.4f - 4 + std::sin(p * 0.8f) * 0.3f, -2));
      l->SetWidth(0.05f);
      l->SetColors(Color(0.2f, 0.9f, 1.0f, 1));
    }
  }

  // Poses change every frame, as animation would make them.
  void Animate(float t) {
    for (size_t i = 0; i < spines.size(); ++i)
      spines[i]->SetLocalEulerAngles(Vec3(0, 0, 25.0f * std::sin(t * 3 + static_cast<float>(i))));
  }
};

void Report(benchmark::State& state, Runtime& rt) {
  auto& st = rt.GetSystem<RenderSystem>().stats();
  state.counters["draw_calls"] = st.drawCalls;
  state.counters["instances"] = st.instances;
  state.counters["particles"] = st.particles;
}

void CpuFrame(benchmark::State& state) {
  Runtime rt;
  Screen::Set(1280, 720, 160);
  Scene scene;
  scene.Build();
  for (int i = 0; i < 60; ++i) rt.RunFrame(1.0f / 60);  // particles reach their steady count
  float t = 0;
  for (auto _ : state) {
    scene.Animate(t += 1.0f / 60);
    rt.RunFrame(1.0f / 60);
  }
  Report(state, rt);
}
BENCHMARK(CpuFrame)->Unit(benchmark::kMillisecond);

void GlBench(benchmark::State& state, bool timeTheWait) {
  Runtime rt;
  DisplayOptions o;
  o.width = 1280;
  o.height = 720;
  o.offscreen = true;
  std::string why;
  auto display = Display::Create(o, &why);
  if (!display) {
    state.SkipWithError(("no GL context: " + why).c_str());
    return;
  }
  auto* gl = dynamic_cast<GlBackend*>(&rt.GetSystem<RenderSystem>().backend());
  Scene scene;
  scene.Build();
  for (int i = 0; i < 60; ++i) rt.RunFrame(1.0f / 60);
  gl->Finish();
  float t = 0;
  for (auto _ : state) {
    scene.Animate(t += 1.0f / 60);
    rt.RunFrame(1.0f / 60);
    if (timeTheWait) {
      gl->Finish();
    } else {
      state.PauseTiming();
      gl->Finish();
      state.ResumeTiming();
    }
  }
  Report(state, rt);
  if (timeTheWait && !gScreenshot.empty()) Renderer::Screenshot(gScreenshot);
}
void GlSubmit(benchmark::State& state) { GlBench(state, false); }
void GlFrame(benchmark::State& state) { GlBench(state, true); }
BENCHMARK(GlSubmit)->Unit(benchmark::kMillisecond);
BENCHMARK(GlFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--screenshot=", 13) == 0) {
      gScreenshot = argv[i] + 13;
      for (int j = i; j + 1 < argc; ++j) argv[j] = argv[j + 1];
      --argc;
      break;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
