/*
 * Draws immediate-mode labels by laying out glyph quads and appending them to the interface
 * system's list, using the style kept there.
 */
#include "engine/ui/Gui.h"

#include <vector>

#include "engine/core/Runtime.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

namespace engine {

GuiStyle& Gui::style() { return Runtime::Current().GetSystem<UiSystem>().guiStyle; }

void Gui::Label(const GuiRect& r, const std::string& text) {
  auto& ui = Runtime::Current().GetSystem<UiSystem>();
  if (!ui.inGui() || text.empty()) return;
  Font& f = ui.DefaultFont();
  // Flips y to a bottom-left origin: on a screen 600 high, y 10 with height 20 becomes 570.
  UiRect screen{r.x, static_cast<float>(Screen::height()) - r.y - r.height, r.width, r.height};
  std::vector<UiVertex> quads;
  const GuiStyle& s = ui.guiStyle;
  TextLayout::AppendQuads(quads, f, text, s.fontSize, screen, s.alignment, true, 1, s.color, 1);
  if (!quads.empty()) ui.guiList().AddTriangles(UiLayer::Interface, f.atlas(), quads.data(), quads.size());
}

}  // namespace engine
