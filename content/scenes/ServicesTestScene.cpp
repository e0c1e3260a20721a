// A bench for the service stand-ins: buttons that show an interstitial, a rewarded ad (its
// reward counts up on screen) and the banner, and ask for a store review; every tap is logged
// to analytics. Ads come from the ad network stand-in, whose callbacks arrive on its own
// thread and are handed to the main loop before anything in the scene is touched.
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/Analytics.h"
#include "engine/services/Services.h"
#include "engine/services/StoreReview.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace content {

namespace {

using namespace engine;

// Each full-screen ad goes round a cycle: a load hands it to the callback made by Keeper, the main
// loop stores it in its field, a button shows it and clears the field, and its close or failure to
// show calls Reload. The fields are read and written on the main loop, so they carry no lock.
class ServicesTestPanel : public Component {
 public:
  Ref<Text> status;
  Ref<Text> coinsLabel;

  void Start() override {
    Services& s = Services::Get();
    Ref<ServicesTestPanel> self(this);
    AdNetwork& net = s.adNetwork();
    // Worker thread: only hand over; the scene is touched on the main loop.
    net.Initialize([self, &net](const AdNetworkInitStatus&) {
      // The panel may be destroyed before the network answers, so the callback carries a Ref and
      // looks it up again on the main loop.
      net.RunOnMainThread([self] {
        if (auto* p = self.Get()) p->OnInitialised();
      });
    });
    Say("starting the ad network...");
  }

  void ShowInterstitial() {
    Log("interstitial");
    // The field is empty before the first load ends and again from a showing until the reload
    // arrives, so a tap in between only reports.
    if (!interstitial_ || !interstitial_->CanShow()) return Say("no interstitial loaded yet");
    interstitial_->Show("btn_services_interstitial");
    // Clearing the field at once keeps a second tap from showing the same ad again; the listener
    // set in Keeper brings the next one.
    interstitial_.reset();
  }

  void ShowRewarded() {
    Log("rewarded");
    if (!rewarded_ || !rewarded_->CanShow()) return Say("no rewarded ad loaded yet");
    Ref<ServicesTestPanel> self(this);
    AdNetwork& net = Services::Get().adNetwork();
    rewarded_->Show([self, &net](const AdReward& r) {
      // The reward is copied into the inner callback, because the reference it came by need not
      // outlive this call.
      net.RunOnMainThread([self, r] {
        if (auto* p = self.Get()) p->Grant(r);
      });
    }, "btn_services_rewarded");
    rewarded_.reset();
  }

  void ToggleBanner() {
    Log("banner");
    if (!banner_) return Say("no banner yet");
    // The flag starts false and OnInitialised hides the new banner, so the first tap shows it and
    // the second hides it.
    bannerShown_ = !bannerShown_;
    bannerShown_ ? banner_->Show() : banner_->Hide();
    Say(bannerShown_ ? "banner shown" : "banner hidden");
  }

  void AskReview() {
    Log("review");
    Ref<ServicesTestPanel> self(this);
    // A review takes two steps: the request yields a flow object, and only that object can be
    // launched. In both steps an empty error string means success, and the panel is looked up
    // again because it may have gone meanwhile.
    Services::Get().storeReview().RequestFlow([self](ReviewFlow info, std::string error) {
      auto* p = self.Get();
      if (!p) return;
      if (!error.empty()) return p->Say("review: " + error);
      Services::Get().storeReview().LaunchFlow(info, [self](std::string e) {
        if (auto* q = self.Get()) q->Say(e.empty() ? "review done" : "review: " + e);
      });
    });
  }

 private:
  // Runs on the main loop once initialisation has answered; the loads and the banner wait for
  // this, so until then the buttons find nothing to show.
  void OnInitialised() {
    Say("ad network ready");
    LoadInterstitial();
    LoadRewarded();
    AdNetwork& net = Services::Get().adNetwork();
    banner_ = net.CreateBanner(Services::Get().settings().adNetwork.UnitId(AdFormat::Banner),
                               net.AdaptiveBannerSize(BannerSize::kFullWidth), BannerPosition::Top);
    // Hidden before it loads, so that what is on screen agrees with bannerShown_ being false.
    banner_->Hide();
    banner_->LoadAd();
  }

  // Each load answers on the network's thread; the ad is kept once back on the main loop.
  template <class Keep>
  AdNetwork::FullScreenLoaded Keeper(Keep keep, std::string what) {
    // Builds the callback for one load. The keep argument is a pointer to the member that receives
    // the ad, and what is both the name shown in the status and the key by which Reload picks the
    // format.
    Ref<ServicesTestPanel> self(this);
    AdNetwork* net = &Services::Get().adNetwork();
    return [self, net, keep, what](std::shared_ptr<NetworkFullScreenAd> ad, std::optional<AdError> error) {
      if (ad) {
        // Reload once it has been shown and closed, or could not show.
        NetworkFullScreenAd::Listener l;
        l.onClosed = [self, net, what] {
          net->RunOnMainThread([self, what] {
            if (auto* p = self.Get()) p->Reload(what);
          });
        };
        l.onFailedToShow = [self, net, what](const AdError&) {
          net->RunOnMainThread([self, what] {
            if (auto* p = self.Get()) p->Reload(what);
          });
        };
        // The listener is attached before the ad is handed to the main loop, so no button can show
        // an ad that would not be reloaded afterwards.
        ad->SetListener(l);
      }
      // Everything is captured by value; the shared pointer keeps the ad alive until the main loop
      // runs this.
      net->RunOnMainThread([self, keep, ad, error, what] {
        auto* p = self.Get();
        if (!p) return;
        if (ad) {
          (p->*keep) = ad;
          p->Say(what + " loaded");
        } else {
          // Reads the error without a test, so it relies on the network giving one whenever the ad
          // is null.
          p->Say(what + " failed: " + error->message);
          p->Reload(what);
        }
      });
    };
  }
  void LoadInterstitial() {
    Services::Get().adNetwork().LoadInterstitial(Services::Get().settings().adNetwork.UnitId(AdFormat::Interstitial),
                                                 Keeper(&ServicesTestPanel::interstitial_, "interstitial"));
  }
  void LoadRewarded() {
    Services::Get().adNetwork().LoadRewarded(Services::Get().settings().adNetwork.UnitId(AdFormat::Rewarded),
                                             Keeper(&ServicesTestPanel::rewarded_, "rewarded ad"));
  }
  // The choice rests on the exact text: "interstitial" loads an interstitial and anything else,
  // such as "rewarded ad", loads a rewarded one. Rewording the name passed in LoadInterstitial
  // means changing it here too.
  void Reload(const std::string& what) { what == "interstitial" ? LoadInterstitial() : LoadRewarded(); }

  void Grant(const AdReward& r) {
    // The cast drops any fraction of the amount, and the total lives only as long as this panel.
    coins_ += static_cast<int>(r.amount);
    if (auto* c = coinsLabel.Get()) c->SetText("rewards: " + std::to_string(coins_));
    Say("reward granted");
  }
  void Say(const std::string& text) {
    // Qualified, because the member function Log hides the engine's class of that name inside this
    // class.
    engine::Log::Info("services test: ", text);
    if (auto* s = status.Get()) s->SetText(text);
  }
  void Log(const std::string& type) {
    Services::Get().analytics().LogEvent("btn_click", {{"type", type}, {"screen", "services"}});
  }

  std::shared_ptr<NetworkFullScreenAd> interstitial_, rewarded_;
  std::shared_ptr<NetworkBannerView> banner_;
  bool bannerShown_ = false;
  int coins_ = 0;
};

// Makes a centred white text in a box of 1400 by 80; callers that need another size or style
// change it on the returned text.
Text* Label(Transform* parent, const std::string& name, const std::string& text, Vec2 pos, int size) {
  auto* o = SceneObject::Create(name, parent);
  auto* r = o->AddComponent<RectTransform>();
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetAlignment(TextAnchor::MiddleCenter);
  t->SetColor(Math::ColorFromHex(0xffffff));
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta({1400, 80});
  return t;
}

void AddButton(Transform* parent, const std::string& name, const std::string& caption, Vec2 pos,
               std::function<void()> onClick) {
  auto* o = SceneObject::Create(name, parent);
  auto* r = o->AddComponent<RectTransform>();
  auto* image = o->AddComponent<Image>();
  image->SetColor(Math::ColorFromHex(0x2d6cdf));
  auto* b = o->AddComponent<Button>();
  b->onClick.AddPersistentListener(std::move(onClick));
  r->SetAnchoredPosition(pos);
  r->SetSizeDelta({560, 140});
  // The caption is a child at the button's centre, resized from Label's wide default to the
  // button's own 560 by 140.
  Label(&o->transform(), name + " Label", caption, {0, 0}, 44)->rectTransform()->SetSizeDelta({560, 140});
}

}  // namespace

void RegisterServicesTestScene() {
  Runtime::Current().scenes().Register("ServicesTestScene", [](Scene&) {
    auto* root = SceneObject::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    auto* bg = SceneObject::Create("Background", &root->transform());
    auto* bgRect = bg->AddComponent<RectTransform>();
    bg->AddComponent<Image>()->SetColor(Math::ColorFromHex(0x1b1f24));
    // Anchors on opposite corners with a zero size delta make the backdrop exactly as large as the
    // canvas.
    bgRect->SetAnchors({0, 0}, {1, 1});
    bgRect->SetSizeDelta({0, 0});

    auto* panel = root->AddComponent<ServicesTestPanel>();
    // The button callbacks hold this Ref and test it, so a tap after the panel is gone does
    // nothing.
    Ref<ServicesTestPanel> p(panel);
    Transform* t = &root->transform();
    // Landscape: the four buttons two by two, under the banner's strip; the status below them.
    Label(t, "Title", "Services", {0, 330}, 48)->SetFontStyle(FontStyle::Bold);
    // Centres at 310 either side with a width of 560 leave a gap of 60 between columns (310 - 280
    // = 30 each side); rows at 150 and -30 with a height of 140 leave 40.
    AddButton(t, "Interstitial Button", "Interstitial", {-310, 150}, [p] { if (p) p->ShowInterstitial(); });
    AddButton(t, "Rewarded Button", "Rewarded", {310, 150}, [p] { if (p) p->ShowRewarded(); });
    AddButton(t, "Banner Button", "Banner", {-310, -30}, [p] { if (p) p->ToggleBanner(); });
    AddButton(t, "Review Button", "Review", {310, -30}, [p] { if (p) p->AskReview(); });
    panel->status = Label(t, "Status", "", {0, -220}, 36);
    panel->coinsLabel = Label(t, "Rewards", "rewards: 0", {0, -310}, 36);
  });
}

}  // namespace content
