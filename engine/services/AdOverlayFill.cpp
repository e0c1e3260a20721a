// Kept apart from AdOverlay.cpp so the overlay's logic links without the renderer.
#include "engine/core/Screen.h"
#include "engine/render/UiDrawList.h"
#include "engine/services/AdOverlay.h"

namespace engine {

void AdOverlay::Fill(UiDrawList& list) const {
  for (const OverlayShape& s : Shapes(Screen::width(), Screen::height()))
    list.AddQuad(UiLayer::Overlay, nullptr, s.rect, Vec4(0, 0, 1, 1), s.color);
}

}  // namespace engine
