/*
 * Measures and draws a label through the current TextSystem. Layout takes the style, a box in
 * canvas units and the pixel density, and the same text can be laid out against different boxes
 * for width, height or drawing. Without a TextSystem the measurements fall back to simple values
 * and nothing is drawn.
 */
#include "platform/runtime/ui/Text.h"

#include <algorithm>

#include "engine/render/DrawList.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/UiDrawContext.h"
#include "platform/runtime/gameobject.h"
#include "platform/runtime/registry.h"
#include "platform/runtime/ui/Canvas.h"
#include "platform/runtime/ui/RectTransform.h"

void Text::Reflect(ClassBuilder<Text>& b) {
  b.Base<Graphic>()
      .Property("text", &Text::text, &Text::SetText)
      .Property("fontSize", &Text::fontSize, &Text::SetFontSize)
      .Property("alignment", &Text::alignment, &Text::SetAlignment)
      .Property("wrap", &Text::wrap, &Text::SetWrap)
      .Property("autoSize", &Text::autoSize, &Text::SetAutoSize)
      .Property("minSize", &Text::minSize, &Text::SetMinSize)
      .Property("maxSize", &Text::maxSize, &Text::SetMaxSize)
      .Property("bold", &Text::bold, &Text::SetBold)
      .Property("richText", &Text::richText, &Text::SetRichText)
      .Property("lineSpacing", &Text::lineSpacing, &Text::SetLineSpacing)
      .Operation("SetText", &Text::SetText);
}

Text::Text() {
  // Labels rarely take presses; the control under them should.
  SetRaycastTarget(false);
  _style.alignment = TextAnchor::MiddleCenter;
}

namespace {
// The label's box and the canvas's pixel density.
struct Frame {
  Vector2 box{0, 0};
  float scale = 1;
};
// Without a RectTransform the box is empty, and outside a canvas the density stays 1.
Frame FrameOf(const Text& t) {
  Frame f;
  if (RectTransform* rt = t.rectTransform()) {
    f.box = rt->rect().size();
    if (Canvas* c = rt->canvas()) f.scale = c->scale();
  }
  return f;
}
}  // namespace

float Text::preferredWidth() const {
  TextSystem* ts = TextSystem::Current();
  if (!ts) return 0;
  TextStyle one = _style;
  // The width is wanted at the style's own font size, not at one fitted to the empty box passed
  // below.
  one.autoSize = false;
  return ts->Layout(_text, one, {0, 0}, FrameOf(*this).scale).contentSizeInUnits().x;
}

// The height is measured at the box's current width, so set the width before relying on it.
float Text::preferredHeight() const {
  TextSystem* ts = TextSystem::Current();
  if (!ts) return 0;
  const Frame f = FrameOf(*this);
  return ts->Layout(_text, _style, {f.box.x, 0}, f.scale).contentSizeInUnits().y;
}

float Text::shownFontSize() const {
  TextSystem* ts = TextSystem::Current();
  if (!ts) return _style.fontSize;
  const Frame f = FrameOf(*this);
  return ts->Layout(_text, _style, f.box, f.scale).fontSize;
}

void Text::BuildUiCommands(DrawList& list, const UiDrawContext& ctx) {
  TextSystem* ts = TextSystem::Current();
  if (!ts || _text.empty()) return;
  const Color c = drawnColor();
  if (c.a <= 0) return;
  // The floor keeps the divisions by ppu below finite when the canvas scale is zero.
  const float ppu = std::max(ctx.canvasScale, 1e-3f);
  const TextLayout& layout = ts->Layout(_text, _style, ctx.rect.size(), ppu);
  TextDrawCall call;
  call.space = DrawSpace::Screen;
  call.sortingLayer = ctx.sortingLayer;
  call.orderInLayer = ctx.orderInLayer;
  // Read from right to left: layout pixels become units with y flipped, then move to the
  // rectangle's top-left corner, then go to the screen. With ppu 2 and a rectangle at (-50, -10)
  // sized 100 by 20, layout point (20, 10) becomes (10, -5) and then (-40, 5).
  call.toSpace = ctx.localToScreen * Affine2::Translation({ctx.rect.x, ctx.rect.y + ctx.rect.height}) *
                 Affine2::Scale({1.0f / ppu, -1.0f / ppu});
  call.color = c;
  ts->Draw(list, layout, call);
}
