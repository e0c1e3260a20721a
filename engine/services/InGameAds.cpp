/*
 * Runs in-game placement ads from one launch record at a time. Start stores the record, whose
 * callbacks the later steps call; while not started, Tick and OpenBrowser do nothing. Tick takes
 * the eye from the looper it finds in the scene, not from camera_, adds viewing time to the
 * placements and reports their impressions.
 */
#include "engine/services/InGameAds.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/services/InGameAdLooper.h"
#include "engine/services/InGameAdPlacement.h"
#include "engine/services/ServiceTimeline.h"
#include "engine/services/Services.h"

namespace engine {

bool InGameAds::Start(InGameLaunchRecord record) {
  if (started_) {
    Log::Error("in-game ads: already started");
    return false;
  }
  if (record.apiKey.empty()) {
    Log::Error("in-game ads: no app key in the launch record; not starting");
    return false;
  }
  record_ = std::move(record);
  started_ = true;
  return true;
}

void InGameAds::Stop() {
  started_ = false;
  browserOpen_ = false;
  // A close timer scheduled before Stop then holds an old serial and does nothing, even if a
  // restart has opened a new browser meanwhile.
  ++browserSerial_;
  record_ = InGameLaunchRecord{};
}

void InGameAds::SetMainCamera(SceneObject* camera) {
  if (SceneObject* previous = camera_.Get(); previous && previous != camera) {
    if (auto* l = previous->GetComponent<InGameAdLooper>()) Destroy(l);
    if (auto* v = previous->GetComponent<InGameAdViewabilityCheck>()) Destroy(v);
  }
  camera_ = camera;
  if (camera && !camera->GetComponent<InGameAdLooper>()) camera->AddComponent<InGameAdLooper>();
}

void InGameAds::OpenBrowser() {
  if (!started_ || browserOpen_) return;
  browserOpen_ = true;
  if (record_.onBrowserOpened) record_.onBrowserOpened();
  unsigned long long serial = ++browserSerial_;
  services_.timeline().Schedule(services_.settings().inGame.browserSeconds, [this, serial] {
    if (serial != browserSerial_ || !browserOpen_) return;
    browserOpen_ = false;
    if (record_.onBrowserClosed) record_.onBrowserClosed();
  });
}

void InGameAds::Tick(double dt) {
  if (!started_ || dt <= 0) return;
  auto* looper = FindObjectOfType<InGameAdLooper>();
  if (!looper || !looper->isActiveAndEnabled()) return;
  const Vec3 eye = looper->transform().position();
  const Vec3 forward = looper->transform().forward();
  const double need = services_.settings().inGame.impressionSeconds;
  for (InGameAdPlacement* p : FindObjectsOfType<InGameAdPlacement>()) {
    if (!p->isActiveAndEnabled()) continue;
    Vec3 to = p->transform().position() - eye;
    float distance = glm::length(to);
    // In front means the half-space ahead of the eye, not the camera's actual frame; at almost
    // zero distance the direction is meaningless, so the placement counts.
    bool inView = distance <= p->viewDistance && (distance < 1e-4f || glm::dot(to, forward) > 0);
    if (!inView) continue;
    p->viewedSeconds += dt;
    if (p->viewedSeconds + 1e-9 < need) continue;
    // The surplus carries over: with need 1, 0.9 s viewed plus a 0.3 s step leaves 0.2. One step
    // counts at most one impression per placement.
    p->viewedSeconds -= need;
    ++p->impressions;
    if (record_.onAdViewed) record_.onAdViewed();
    if (record_.onAdPaid) record_.onAdPaid(services_.settings().inGame.price);
  }
}

}  // namespace engine
