#include "UI/UIButtonTypeObject.h"

#include "UI/UIPlay.h"
#include "frame/GameUtility.h"
#include "frame/ads/AdsUtility.h"
#include "frame/telemetry/FirebaseManager.h"

void UIButtonTypeObject::OnClick() {
  if (!isArrowBtn)
    if (FirebaseManager* fb = FirebaseManager::instance.Get()) fb->LogEventClick(TypeObjectName(type), GameUtility::GAME);
  const std::string placement = "btn_typeobject_" + (isArrowBtn ? std::string("arrow") : TypeObjectName(type));
  // The ad may outlive this button (a scene change while it shows): resolve both again after it.
  engine::Ref<UIButtonTypeObject> self(this);
  AdsUtility::ShowInterstitialAds(placement, [self] {
    UIPlay* play = UIPlay::instance.Get();
    if (!self || !play) return;
    if (self->isScrollBtn) {
      play->ScrollToggle();
      return;
    }
    const bool listIn = play->targetPos.x >= 0;
    if (play->selectedBtn.Get() == self.Get() && listIn && !play->IsControlling()) return;
    play->SetUpSpawnObjectUI(self.Get());
  });
}

void UIButtonTypeObject::OnSelect() {
  UIPlay* play = UIPlay::instance.Get();
  if (icon && selectedIcon) icon->SetSprite(selectedIcon);
  if (auto* image = GetComponent<engine::Image>(); image && play) image->SetSprite(play->selectedObjectSprite);
}

void UIButtonTypeObject::OnDeselect() {
  UIPlay* play = UIPlay::instance.Get();
  if (icon && unselectIcon) icon->SetSprite(unselectIcon);
  if (auto* image = GetComponent<engine::Image>(); image && play) image->SetSprite(play->unSelectObjectSprite);
}
