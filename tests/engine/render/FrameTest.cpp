/*
 * Checks what a frame draws and in which order, without a GPU: the null backend writes down each
 * draw call, and the tests read that record. Frame holds a runtime, its render system and a camera
 * tagged as main; Box adds a mesh, and Draw runs one frame and returns the recorded calls. The
 * tests cover submeshes and materials, instancing and culling, overlay passes, skinning, pooled
 * render textures and command buffers. A test first builds its scene and fills the draw lists,
 * then runs the frame, as the renderer's own interface list is emptied once drawn.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/CommandBuffer.h"
#include "engine/render/Graphics.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Services.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "support/TestRuntime.h"

using namespace engine;

namespace {

// A runtime on the null backend with a camera at z = -10 looking at the play plane.
struct Frame {
  testing_support::TestRuntime t;
  // Taken from the runtime declared just above it, so the two members must keep this order.
  RenderSystem& rs = t.rt().GetSystem<RenderSystem>();
  Camera* camera;
  Frame() {
    auto* o = SceneObject::Create("Camera");
    o->tag = "MainCamera";
    o->transform().SetPosition(Vec3(0, 0, -10));
    camera = o->AddComponent<Camera>();
  }
  MeshRenderer* Box(const std::shared_ptr<Mesh>& mesh, std::vector<std::shared_ptr<Material>> mats,
                    Vec3 at = Vec3(0)) {
    auto* o = SceneObject::Create("Box");
    o->transform().SetPosition(at);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->SetSharedMaterials(std::move(mats));
    return r;
  }
  // Returns the backend's own list, not a copy, so read it before running another frame.
  const std::vector<DrawRecord>& Draw() {
    t.Frames(1);
    return rs.nullBackend()->draws();
  }
};

TEST(RenderFrame, MaterialsPastTheSubmeshesDrawTheLastSubmeshAgain) {
  Frame f;
  auto mesh = MeshBuilder::Box();
  // Reuses the triangles of submesh 0 as submesh 1; the shape does not matter, just that there are
  // two to tell apart.
  mesh->SetTriangles(mesh->GetTriangles(0), 1);  // two submeshes
  auto body = Material::Create("Lit"), trim = Material::Create("Lit");
  auto mask = Material::Create("Outline/Mask"), fill = Material::Create("Outline/Fill");
  auto* r = f.Box(mesh, {body, trim, mask, fill});
  f.Draw();
  auto draws = f.rs.nullBackend()->DrawsOf(r);
  // Four materials on two submeshes: the first two take 0 and 1, and the remaining two fall back
  // to the last one, giving 0, 1, 1, 1. Fatal, because the entries are indexed below.
  ASSERT_EQ(draws.size(), 4u);
  // Opaque first, then the mask's queue, then the transparent fill.
  EXPECT_EQ(draws[0].material, body.get());
  EXPECT_EQ(draws[0].submesh, 0);
  EXPECT_EQ(draws[1].material, trim.get());
  EXPECT_EQ(draws[1].submesh, 1);
  EXPECT_EQ(draws[2].material, mask.get());
  EXPECT_EQ(draws[2].submesh, 1);
  EXPECT_EQ(draws[2].passes, std::vector<int>{2});
  EXPECT_EQ(draws[3].material, fill.get());
  EXPECT_EQ(draws[3].submesh, 1);
}

TEST(RenderFrame, SameMeshAndMaterialDrawAsOneCall) {
  Frame f;
  auto mesh = MeshBuilder::Box();
  auto shared = Material::Create("Lit");
  std::vector<MeshRenderer*> boxes;
  // 20 columns by 15 rows, 0.2 apart: x runs from -2 to 1.8 and y from -1.5 to 1.3, close enough
  // to the centre for all 300 to be in view.
  for (int i = 0; i < 300; ++i) boxes.push_back(f.Box(mesh, {shared}, Vec3((i % 20) * 0.2f - 2, (i / 20) * 0.2f - 1.5f, 0)));
  f.Draw();
  EXPECT_EQ(f.rs.stats().drawCalls, 1);
  EXPECT_EQ(f.rs.stats().instances, 300);

  // An own material instance splits that one renderer off; a disabled one is not drawn.
  boxes[5]->material()->SetColor(Color(1, 0, 0, 1));
  boxes[6]->SetEnabled(false);
  boxes[7]->gameObject()->SetActive(false);
  f.Draw();
  // One call holds the 297 boxes still on the shared material, the other the single box with its
  // own. Boxes 6 and 7 are gone, which leaves 298 instances.
  EXPECT_EQ(f.rs.stats().drawCalls, 2);
  EXPECT_EQ(f.rs.stats().instances, 298);
  EXPECT_TRUE(f.rs.nullBackend()->DrawsOf(boxes[6]).empty());

  // Out of the camera's view, out of its culling mask: not drawn either.
  boxes[8]->transform().SetPosition(Vec3(0, 0, -50));
  boxes[9]->gameObject()->SetLayer(5);
  // Clears bit 5 and leaves the other layers visible, which hides box 9 alone. With box 8 behind
  // the camera that takes 298 down to 296.
  f.camera->cullingMask = ~(1u << 5);
  f.Draw();
  EXPECT_EQ(f.rs.stats().instances, 296);
  EXPECT_FALSE(boxes[8]->isVisible());
  EXPECT_TRUE(boxes[10]->isVisible());
}

TEST(RenderFrame, DrawsWorldThenParticlesAndLinesThenInterfaceThenOverlays) {
  // Things are added out of drawing order on purpose, glass before solid and overlay before
  // interface, so the expected order cannot come from the order of creation.
  Frame f;
  auto glass = Material::Create("Unlit");
  // Decides the place in the frame: the transparent queue is drawn after the opaque one.
  glass->SetRenderQueue(RenderQueue::Transparent);
  f.Box(MeshBuilder::Sphere(), {glass}, Vec3(0, 0, 2));
  f.Box(MeshBuilder::Box(), {Material::Create("Lit")});
  auto* ps = SceneObject::Create("Sparks")->AddComponent<ParticleSystem>();
  // A burst at time 0 means there are particles to draw in the very first frame.
  ps->bursts = {{0, 5}};
  ps->Play();
  auto* line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {1, 1, 0}, {2, 0, 0}});
  f.rs.uiDrawList().AddQuad(UiLayer::Overlay, nullptr, {0, 0, 10, 10}, {0, 0, 1, 1}, Color(1));
  f.rs.uiDrawList().AddQuad(UiLayer::Interface, nullptr, {0, 0, 10, 10}, {0, 0, 1, 1}, Color(1));

  std::vector<std::string> order;
  for (auto& d : f.Draw()) {
    switch (d.kind) {
      case DrawKind::Mesh: order.push_back(d.shader); break;
      case DrawKind::Particles: order.push_back("particles"); break;
      case DrawKind::Lines: order.push_back("lines"); break;
      case DrawKind::Ui: order.push_back(d.layer == UiLayer::Interface ? "interface" : "overlay"); break;
      default: break;
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Lit", "Unlit", "particles", "lines", "interface", "overlay"}));
  EXPECT_TRUE(f.rs.uiDrawList().Batches(UiLayer::Interface).empty()) << "the list is emptied once drawn";
}

TEST(RenderFrame, OverlayPassesDrawInTheirOrderLayerByLayer) {
  Frame f;
  // Passes registered out of order: a late one, an early one, and the system's own (1000).
  UiDrawList late, early;
  // The number alone sets the place: -5 goes before 200, and 200 before the system's own list,
  // although they are added the other way round.
  f.rs.AddOverlayPass(&late, 200);
  f.rs.AddOverlayPass(&early, -5);
  auto quad = [](UiDrawList& list, UiLayer layer, float x) {
    list.AddQuad(layer, nullptr, {x, 0, 1, 1}, {0, 0, 1, 1}, Color(1));
  };
  quad(late, UiLayer::Interface, 2);
  quad(late, UiLayer::Overlay, 2);
  quad(early, UiLayer::Overlay, 1);
  quad(early, UiLayer::Interface, 1);
  quad(f.rs.uiDrawList(), UiLayer::Interface, 3);
  std::vector<std::pair<UiLayer, size_t>> order;
  for (auto& d : f.Draw())
    if (d.kind == DrawKind::Ui) order.push_back({d.layer, d.count});
  using L = UiLayer;
  // Every pass's interface layer, in order, then every pass's overlay layer.
  ASSERT_EQ(order.size(), 5u);
  EXPECT_EQ(order[0].first, L::Interface);
  EXPECT_EQ(order[2].first, L::Interface);
  EXPECT_EQ(order[3].first, L::Overlay);
  EXPECT_EQ(order[4].first, L::Overlay);

  // The passes' own lists are theirs to empty; the system's own is emptied once drawn. A
  // pass that was removed draws no more, and adding one again moves it.
  f.rs.RemoveOverlayPass(&early);
  f.rs.AddOverlayPass(&late, -10);
  f.rs.AddOverlayPass(&late, -10);
  quad(f.rs.uiDrawList(), UiLayer::Interface, 3);
  std::vector<UiLayer> again;
  // The late list still holds both of its quads from the first frame, and the system's list has
  // one new quad: two interface draws and one overlay. A pass added twice must not be drawn twice,
  // or there would be five.
  for (auto& d : f.Draw())
    if (d.kind == DrawKind::Ui) again.push_back(d.layer);
  EXPECT_EQ(again, (std::vector<UiLayer>{L::Interface, L::Interface, L::Overlay}));
  // The system keeps a pointer to a list that lives on this function's stack. Locals go in reverse
  // order, so the list would be destroyed before the runtime inside f.
  f.rs.RemoveOverlayPass(&late);
}

TEST(RenderFrame, TheInterfaceAndTheServicesAreOverlayPassesInThatOrder) {
  Frame f;
  Screen::Set(200, 100, 160);
  // A canvas with one image on the interface's pass, the services' toast on theirs, and a
  // quad on the renderer's own, all on the interface layer but the toast.
  auto* canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
  SceneObject::Create("Image", &canvas->transform())->AddComponent<Image>();
  f.t.rt().GetSystem<Services>().overlay().ShowToast("hello", 1);
  f.rs.uiDrawList().AddQuad(UiLayer::Overlay, nullptr, {0, 0, 4, 4}, {0, 0, 1, 1}, Color(1));
  std::vector<UiLayer> layers;
  for (auto& d : f.Draw())
    if (d.kind == DrawKind::Ui) layers.push_back(d.layer);
  // The toast and the renderer's own quad are both on the overlay layer, so this list cannot tell
  // which came first; the comparisons of the order constants below settle that.
  EXPECT_EQ(layers, (std::vector<UiLayer>{UiLayer::Interface, UiLayer::Overlay, UiLayer::Overlay}));
  EXPECT_LT(UiSystem::kOverlayPassOrder, Services::kOverlayPassOrder);
  EXPECT_LT(Services::kOverlayPassOrder, RenderSystem::kOwnPassOrder);
}

TEST(RenderFrame, SkinnedRendererBlendsBoneWorldTimesBindPose) {
  Frame f;
  auto mesh = MeshBuilder::Box();
  std::vector<BoneWeight> w(mesh->vertexCount());
  // Splits the box across the middle: vertices above y = 0 follow the chest, the others the hip.
  for (size_t i = 0; i < w.size(); ++i) w[i].boneIndex = glm::ivec4(mesh->vertices()[i].y > 0 ? 1 : 0, 0, 0, 0);
  mesh->SetBoneWeights(w);
  // Undoes the chest's rest position, 0.5 up, so that vertices are turned about the chest and not
  // about the origin. The top centre (0, 0.5, 0) goes to (0, 0, 0) and comes back to (0, 0.5, 0),
  // unmoved by the 30 degree bend.
  Mat4 bind1 = glm::translate(Mat4(1), Vec3(0, -0.5f, 0));
  mesh->SetBindposes({Mat4(1), bind1});
  auto* o = SceneObject::Create("Character");
  auto* hip = SceneObject::Create("Hip", &o->transform());
  auto* chest = SceneObject::Create("Chest", &hip->transform());
  chest->transform().SetLocalPosition(Vec3(0, 0.5f, 0));
  chest->transform().SetLocalEulerAngles(Vec3(0, 0, 30));
  auto* skin = o->AddComponent<SkinnedMeshRenderer>();
  skin->sharedMesh = mesh;
  skin->SetBones({&hip->transform(), &chest->transform()});
  skin->SetSharedMaterials({Material::Create("Lit"), Material::Create("Outline/Fill")});
  f.Draw();
  auto draws = f.rs.nullBackend()->DrawsOf(skin);
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_TRUE(draws[0].skinned);
  const auto& palette = f.rs.nullBackend()->bonePalette();
  // Two materials make two draws, but the palette holds each bone once: both draws share it.
  ASSERT_EQ(palette.size(), 2u);
  // The chest's world matrix already includes its parent, the hip, so the hierarchy is not
  // multiplied in again.
  Mat4 expected = chest->transform().localToWorldMatrix() * bind1;
  // glm indexes a matrix by column, so this compares the four columns in turn.
  for (int c = 0; c < 4; ++c) EXPECT_LT(glm::length(palette[1][c] - expected[c]), 1e-5f);
}

TEST(RenderTexture, TemporariesAreReusedBySizeAndFormatThenFreed) {
  Frame f;
  auto a = RenderTexture::GetTemporary(128, 64);
  auto b = RenderTexture::GetTemporary(128, 64);
  // Both are in use at the same time, so equal size must not make them share.
  EXPECT_NE(a, b);
  RenderTexture::ReleaseTemporary(a);
  RenderTexture::ReleaseTemporary(a);  // twice is harmless
  EXPECT_EQ(RenderTexture::GetTemporary(128, 64), a);
  EXPECT_NE(RenderTexture::GetTemporary(128, 64, 0, RenderTextureFormat::ARGBHalf), a);
  EXPECT_NE(RenderTexture::GetTemporary(64, 64), a);
  // Counts textures that are handed out as well: b is still in use here. It is the one released
  // afterwards, so the pool shrinks by exactly one.
  size_t before = f.rs.temporaryPoolSize();
  RenderTexture::ReleaseTemporary(b);
  // Long enough unused for the pool to let go; the frames have to run, since releasing alone only
  // makes the texture available again.
  f.t.Frames(40);
  EXPECT_EQ(f.rs.temporaryPoolSize(), before - 1) << "a texture nobody asked for is freed";
}

TEST(CommandBuffer, DrawsOneRendererWithAChosenMaterialIntoATarget) {
  Frame f;
  auto* r = f.Box(MeshBuilder::Box(), {Material::Create("Lit")});
  auto target = RenderTexture::GetTemporary(32, 32);
  auto paint = Material::Create("Decal");
  CommandBuffer cb;
  cb.SetRenderTarget(target);
  cb.ClearRenderTarget(false, true, Color(0));
  cb.SetViewProjectionMatrices(Mat4(1), glm::ortho(-1.f, 1.f, -1.f, 1.f, 0.1f, 10.f));
  cb.DrawRenderer(r, paint);
  // The ordinary frame goes first, so the command buffer's draw lands at the end of the record and
  // can be read with back().
  f.t.Frames(1);
  Graphics::ExecuteCommandBuffer(cb);
  auto draws = f.rs.nullBackend()->draws();
  // At least one draw from the frame and one from the command buffer; with fewer, back() could be
  // the frame's own draw.
  ASSERT_GE(draws.size(), 2u);
  EXPECT_EQ(draws.back().kind, DrawKind::Mesh);
  // The decal material replaces the renderer's own for this draw, while the record still names the
  // same renderer.
  EXPECT_EQ(draws.back().material, paint.get());
  EXPECT_EQ(draws.back().target, target.get());
  EXPECT_EQ(draws.back().renderers, std::vector<const Renderer*>{r});
  EXPECT_FALSE(Renderer::Screenshot("/nonexistent/shot.png")) << "the null backend has no pixels";
}

}  // namespace
