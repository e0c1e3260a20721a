/*
 * Builds interface elements in layers: Element makes a named child with a position and size, and
 * the text, image and stretched helpers add to what it returns. Elements start with the default
 * anchors, and a caller that wants others changes them afterwards through PinTo or directly. The
 * returned pointers are for further setup; the objects themselves belong to the scene hierarchy.
 */
#include "content/scenes/UiBuild.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/CanvasScaler.h"

namespace content::ui {

using namespace engine;

RectTransform* MakeCanvas(const std::string& name, int sortingOrder) {
  auto* o = SceneObject::Create(name);
  auto* canvas = o->AddComponent<Canvas>();
  canvas->sortingOrder = sortingOrder;
  o->AddComponent<CanvasScaler>();  // landscape reference 1920x1080, match 0.5
  return canvas->rectTransform();
}

RectTransform* Element(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size) {
  auto* rt = SceneObject::Create(name, &parent->transform())->AddComponent<RectTransform>();
  rt->SetAnchoredPosition(pos);
  rt->SetSizeDelta(size);
  return rt;
}

RectTransform* PinTo(RectTransform* rt, Vec2 corner) {
  rt->SetAnchors(corner, corner);
  rt->SetPivot(corner);
  return rt;
}

RectTransform* Stretched(const std::string& name, RectTransform* parent, float inset) {
  // With the anchors on the parent's corners, the size delta is added to the parent's size, so an
  // inset of 6 gives -12 on each axis, which is 6 units on every side.
  RectTransform* rt = Element(name, parent, {0, 0}, {-2 * inset, -2 * inset});
  rt->SetAnchors({0, 0}, {1, 1});
  return rt;
}

Text* Label(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const std::string& text, int px,
            bool bold) {
  auto* t = Element(name, parent, pos, size)->gameObject()->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(px);
  t->SetFontStyle(bold ? FontStyle::Bold : FontStyle::Normal);
  t->SetAlignment(TextAnchor::MiddleCenter);
  // Text lets pointer hits through, so a caption does not take the tap meant for what lies under
  // it.
  t->raycastTarget = false;
  return t;
}

Image* Panel(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const Color& color) {
  auto* image = Element(name, parent, pos, size)->gameObject()->AddComponent<Image>();
  image->SetColor(color);
  return image;
}

Image* ProgressBar(const std::string& name, RectTransform* parent, Vec2 pos, Vec2 size, const Color& fillColor) {
  Image* track = Panel(name, parent, pos, size, Math::ColorFromHex(0x202020, 0.8f));
  track->raycastTarget = false;
  // The inset leaves a rim of track visible: a bar of 760 by 40 holds a fill area of 748 by 28.
  auto* fill = Stretched("Fill", track->rectTransform(), 6)->gameObject()->AddComponent<Image>();
  fill->SetColor(fillColor);
  fill->SetType(Image::Type::Filled);
  fill->SetFillMethod(Image::FillMethod::Horizontal);
  // Starts empty; the caller moves the bar by setting the fill amount on the returned image, from
  // 0 to 1.
  fill->SetFillAmount(0);
  fill->raycastTarget = false;
  return fill;
}

void MainCamera(const Color& background) {
  auto* o = SceneObject::Create("Main Camera");
  o->tag = "MainCamera";
  o->transform().SetPosition({0, 2, -12});
  auto* camera = o->AddComponent<Camera>();
  camera->backgroundColor = background;
  auto* light = SceneObject::Create("Directional Light");
  light->transform().SetRotation(Math::Euler(50, 30, 0));
  light->AddComponent<Light>();
}

}  // namespace content::ui
