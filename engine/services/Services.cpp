#include "engine/services/Services.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/services/AdMediation.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/InGameAds.h"
#include "engine/services/RemoteConfig.h"
#include "engine/services/ServiceRecordFile.h"
#include "engine/services/ServiceTimeline.h"
#include "engine/services/StoreReview.h"
#include "engine/tasks/MainThreadExecutor.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Services::Services()
    : runtime_(&Runtime::Current()),
      startTime_(runtime_->time().unscaledTime),
      utcStart_(std::chrono::system_clock::now()),
      random_(settings_.seed),
      timeline_(std::make_unique<ServiceTimeline>()),
      records_(std::make_unique<ServiceRecordFile>()),
      overlay_(std::make_unique<AdOverlay>()) {
  analytics_ = std::make_unique<Analytics>(*this);
  attribution_ = std::make_unique<Attribution>(*this);
  remoteConfig_ = std::make_unique<RemoteConfig>(*this);
  storeReview_ = std::make_unique<StoreReview>(*this);
  adNetwork_ = std::make_unique<AdNetwork>(*this);
  mediation_ = std::make_unique<AdMediation>(*this);
  inGameAds_ = std::make_unique<InGameAds>(*this);
  analytics_->SetSecrets(settings_.SecretValues());
  runtime_->GetSystem<RenderSystem>().AddOverlayPass(&drawList_, kOverlayPassOrder);
  // The game's sound stops while a full-screen ad plays, as it would behind a real one.
  // Sound that was already paused stays paused when the ad goes.
  overlay_->fullScreenChanged.Add([this](bool on) {
    auto* audio = runtime_->FindSystem<AudioSystem>();
    if (!audio) return;
    if (on) {
      audioWasPaused_ = audio->paused();
      if (!audioWasPaused_) audio->PauseAll(true);
    } else if (!audioWasPaused_) {
      audio->PauseAll(false);
    }
  });
}

Services::~Services() {
  // The callback thread goes first: nothing of it may run while the rest is torn down.
  adNetwork_.reset();
  if (auto* rs = runtime_->FindSystem<RenderSystem>()) rs->RemoveOverlayPass(&drawList_);
  timeline_->Clear();
  // Other systems may already be gone: nothing hears the overlay close now.
  overlay_->fullScreenChanged.Clear();
  overlay_->Reset();
}

Services& Services::Get() { return Runtime::Current().GetSystem<Services>(); }

MainThreadExecutor& Services::mainThread() { return runtime_->mainThread(); }

void Services::Configure(ServiceSettings settings, std::filesystem::path dataDir, bool headless) {
  settings_ = std::move(settings);
  dataDir_ = std::move(dataDir);
  headless_ = headless;
  random_.seed(settings_.seed);
  analytics_->SetSecrets(settings_.SecretValues());
  records_->Open(dataDir_.empty() ? std::filesystem::path() : dataDir_ / "analytics.jsonl");
}

std::chrono::system_clock::time_point Services::UtcNow() const {
  return utcStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(Now()));
}

bool Services::IsBlockingInput() const { return overlay_->IsBlockingInput(); }

bool Services::PointerDown(Vec2 pos) { return overlay_->PointerDown(pos, Screen::width(), Screen::height()); }

void Services::OnBeginFrame() {
  const double now = runtime_->time().unscaledTime - startTime_;
  now_.store(now);
  const double dt = runtime_->time().unscaledDeltaTime;
  // A tap on an ad is the ad's; while a full-screen ad shows (and in the frame it closes)
  // no press reaches the game or its interface.
  auto* input = runtime_->FindSystem<Input>();
  const bool wasShowing = overlay_->IsShowingFullScreen();
  bool tookTap = false;
  if (input && input->ButtonDown(0)) tookTap = PointerDown(input->PointerPosition());
  if (!paused_) overlay_->Advance(dt, AutoClose());
  timeline_->RunDue(now);
  if (!paused_) inGameAds_->Tick(dt);
  adNetwork_->Pump();
  // The ad network's callbacks have just handed their work over; run it in this frame.
  runtime_->mainThread().Drain();
  if (input) input->SetPointerBlocked(wasShowing || tookTap || overlay_->IsShowingFullScreen());
}

void Services::OnRender() {
  drawList_.Clear();
  auto* ui = runtime_->FindSystem<UiSystem>();
  overlay_->Fill(drawList_, ui ? &ui->DefaultFont() : nullptr);
}

void Services::OnApplicationPause(bool paused) {
  paused_ = paused;
  applicationPause.Raise(paused);
}

}  // namespace engine
