#include "sandbox/objects/BloodDecal.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture2D.h"
#include "sandbox/GameController.h"

using engine::Mat4;
using engine::Vec3;

Mat4 BloodDecal::ProjectorView(const Vec3& hitPosition, const Vec3& normal) {
  // The look rotation picks another up hint when the normal is parallel to the world's up.
  engine::Quat rotation = engine::Math::LookRotation(-normal, Vec3(0, 1, 0));
  // The projector looks along its +z while the projection looks down -z, as a camera does.
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(engine::Math::TRS(hitPosition, rotation, Vec3(1)));
}

Mat4 BloodDecal::ProjectorProjection(float size) { return glm::ortho(-size, size, -size, size, 0.01f, 100.0f); }

void BloodDecal::OnEnable() { Arm(); }

void BloodDecal::OnDestroy() { ReleaseTextures(); }

void BloodDecal::ReleaseTextures() {
  if (mainTexture) engine::RenderTexture::ReleaseTemporary(mainTexture);
  if (tempTexture) engine::RenderTexture::ReleaseTemporary(tempTexture);
  mainTexture = nullptr;
  tempTexture = nullptr;
}

void BloodDecal::Arm() {
  ReleaseTextures();
  material = nullptr;
  renderer = GetComponentInChildren<engine::Renderer>(true);
  if (!renderer) return;
  // Taken once: later the renderer shows the painted copy, not the template's skin.
  if (!temp) temp = renderer->sharedMaterial();
  std::shared_ptr<engine::Texture2D> skin = temp ? temp->mainTexture() : nullptr;
  if (!skin) {
    engine::Log::Error("BloodDecal on '", gameObject()->name, "': the skin material has no \"_MainTex\"");
    return;
  }
  GameController* gc = GameController::instance.Get();
  ConfigSO* config = gc ? gc->config.get() : nullptr;
  if (!config || config->bloodMaterials.empty() || !config->bloodMaterials.front()) {
    engine::Log::Error("BloodDecal on '", gameObject()->name, "': the configuration's \"bloodMaterials\" is empty");
    return;
  }
  const int w = skin->width();
  mainTexture = engine::RenderTexture::GetTemporary(w, w, 0, engine::RenderTextureFormat::ARGB32);
  tempTexture = engine::RenderTexture::GetTemporary(w, w, 0, engine::RenderTextureFormat::ARGB32);
  mainTexture->filterMode = engine::FilterMode::Point;
  tempTexture->filterMode = engine::FilterMode::Point;
  engine::Graphics::Blit(skin, mainTexture);
  engine::Graphics::Blit(skin, tempTexture);
  // A fresh instance of the skin shows the painted texture; the shared material stays clean.
  renderer->SetSharedMaterial(temp);
  renderer->material()->SetTexture("_MainTex", mainTexture);
  material = config->bloodMaterials.front()->Clone();
  commandBuffer.name = "blood decal";
  commandBuffer.Clear();
}

void BloodDecal::AddBloodDecal(const Vec3& hitPosition, const Vec3& direction, float size) {
  if (!material || !renderer || !mainTexture) return;
  const Mat4 view = ProjectorView(hitPosition, direction);
  const Mat4 projection = ProjectorProjection(size);
  material->SetMatrix("_DecalView", view);
  material->SetMatrix("_DecalProj", projection);
  commandBuffer.Clear();
  commandBuffer.SetRenderTarget(mainTexture);
  commandBuffer.SetViewProjectionMatrices(view, projection);
  commandBuffer.DrawRenderer(renderer.Get(), material);
  engine::Graphics::ExecuteCommandBuffer(commandBuffer);
  engine::Graphics::CopyTexture(mainTexture, tempTexture);
}

void BloodDecal::Clear() {
  if (mainTexture && tempTexture) {
    // A buffer of its own: the screen's target is untouched once it has run.
    engine::CommandBuffer wipe;
    wipe.SetRenderTarget(mainTexture);
    wipe.ClearRenderTarget(true, true, engine::Color(0));
    wipe.SetRenderTarget(tempTexture);
    wipe.ClearRenderTarget(true, true, engine::Color(0));
    engine::Graphics::ExecuteCommandBuffer(wipe);
  }
  if (renderer && temp) renderer->SetSharedMaterial(temp);
  material = nullptr;
}
