/*
 * Draws a text label in the world at a size that suits the screen, whatever the object's scale or
 * the camera's zoom. BuildDrawCommands works out how many pixels one label unit covers, rounds
 * that to a pixel size worth reusing, asks the current TextSystem for a layout at that density,
 * and hands it back to be drawn with a transform that undoes the density. Without a current
 * TextSystem nothing is drawn and the preferred size is zero.
 */
#include "platform/text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Affine2.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderView.h"
#include "engine/text/TextSystem.h"
#include "platform/runtime/registry.h"

namespace {
// For sizes asked for outside a frame (preferredSize): a world unit as 100 pixels.
constexpr float kReferencePixelsPerUnit = 100.0f;

// Pixel size for a world label: exact while small, in steps of about 3% when
// large, so a camera zoom does not render the label afresh at every size.
int QuantizedPixelSize(float px) {
  // Written as a negated comparison so that NaN, as well as zero and negative sizes, takes the
  // minimum.
  if (!(px > 0) || !std::isfinite(px)) return FontLibrary::kMinPixelSize;
  int p = static_cast<int>(std::lround(px));
  if (p > 32) {
    // The step grows with the size: 100 gives a step of 3 and (100 + 1) / 3 * 3 = 99. Up to 63 the
    // step is 1 and the size stays as it is.
    const int step = std::max(1, p / 32);
    p = (p + step / 2) / step * step;
  }
  return std::clamp(p, FontLibrary::kMinPixelSize, FontLibrary::kMaxPixelSize);
}
}  // namespace

void TextMesh::Reflect(ClassBuilder<TextMesh>& b) {
  b.Base<Renderer>()
      .Property("text", &TextMesh::text, &TextMesh::SetText)
      .Property("fontSize", &TextMesh::fontSize, &TextMesh::SetFontSize)
      .Property("color", &TextMesh::color, &TextMesh::SetColor)
      .Property("alignment", &TextMesh::alignment, &TextMesh::SetAlignment)
      .Property("boxSize", &TextMesh::boxSize, &TextMesh::SetBoxSize)
      .Property(
          "wrap", [](const TextMesh& t) { return t._style.wrap; }, [](TextMesh& t, bool v) { t._style.wrap = v; })
      .Property(
          "autoSize", [](const TextMesh& t) { return t._style.autoSize; },
          [](TextMesh& t, bool v) { t._style.autoSize = v; })
      .Property(
          "minSize", [](const TextMesh& t) { return t._style.minSize; },
          [](TextMesh& t, float v) { t._style.minSize = std::max(v, 0.0f); })
      .Property(
          "maxSize", [](const TextMesh& t) { return t._style.maxSize; },
          [](TextMesh& t, float v) { t._style.maxSize = std::max(v, 0.0f); })
      .Property(
          "bold", [](const TextMesh& t) { return t._style.bold; }, [](TextMesh& t, bool v) { t._style.bold = v; })
      .Property(
          "richText", [](const TextMesh& t) { return t._style.richText; },
          [](TextMesh& t, bool v) { t._style.richText = v; })
      .Property(
          "lineSpacing", [](const TextMesh& t) { return t._style.lineSpacing; },
          [](TextMesh& t, float v) { t._style.lineSpacing = v > 0 ? v : 1.0f; })
      .Operation("SetText", &TextMesh::SetText);
}

TextMesh::TextMesh() {
  _style.fontSize = 0.5f;
  _style.minSize = 0.1f;
  _style.maxSize = 1.0f;
  _style.alignment = TextAnchor::MiddleCenter;
}

// Negative sides become 0, which the layout treats as unbounded.
void TextMesh::SetBoxSize(Vector2 size) { _boxSize = {std::max(size.x, 0.0f), std::max(size.y, 0.0f)}; }

Vector2 TextMesh::preferredSize() const {
  TextSystem* ts = TextSystem::Current();
  if (!ts) return {0, 0};
  return ts->Layout(_text, _style, _boxSize, kReferencePixelsPerUnit).contentSizeInUnits();
}

void TextMesh::BuildDrawCommands(DrawList& list, const RenderView& view) {
  TextSystem* ts = TextSystem::Current();
  if (!ts || _text.empty()) return;
  const Affine2 object = Affine2::FromMatrix(transform()->localToWorldMatrix());
  const float scale = object.MeanScale();
  if (scale <= 0) return;
  // Pixels per label unit as the label shows on screen.
  const float wantedPpu = scale / list.worldUnitsPerPixel();
  // With autoSize on, the largest size the text may take sets the density. The floor keeps the
  // division below away from zero.
  const float reference = _style.autoSize ? std::max(_style.maxSize, 1e-3f) : std::max(_style.fontSize, 1e-3f);
  // Dividing the rounded size by the reference makes the reference size come out as a whole number
  // of pixels. A reference of 0.5 at 200 pixels per unit wants 100 pixels, gets 99, and so uses a
  // density of 198.
  const float ppu = QuantizedPixelSize(reference * wantedPpu) / reference;
  const TextLayout& layout = ts->Layout(_text, _style, _boxSize, ppu);

  // Top-left corner of the box in local units.
  const Vector2 boxUnits = layout.boxSize / ppu;
  Vector2 topLeft;
  // A box with at least one bounded side is centred on the object's origin. With no box, the
  // alignment decides which point of the text lies at the origin.
  if (_boxSize.x > 0 || _boxSize.y > 0) {
    topLeft = {-boxUnits.x * 0.5f, boxUnits.y * 0.5f};
  } else {
    topLeft = {-boxUnits.x * TextAnchorColumn(_style.alignment), boxUnits.y * TextAnchorRow(_style.alignment)};
  }
  // Half the diagonal serves as the extent on both axes, so turning the label does not change the
  // result of the visibility test.
  if (!view.Overlaps(object.Apply(topLeft + Vector2(boxUnits.x, -boxUnits.y) * 0.5f),
                     Vector2(glm::length(boxUnits) * 0.5f * scale + 1e-3f)))
    return;
  TextDrawCall call;
  call.space = DrawSpace::World;
  call.sortingLayer = sortingLayerIndex();
  call.orderInLayer = orderInLayer();
  // Read from right to left: pixels shrink to label units with y flipped to point up, move to the
  // box's corner, then follow the object into the world.
  call.toSpace = object * Affine2::Translation(topLeft) * Affine2::Scale({1.0f / ppu, -1.0f / ppu});
  call.color = _style.color;
  ts->Draw(list, layout, call);
}
