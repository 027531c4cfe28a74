/*
 * Draws a UI image as a box, rounded box, ellipse or icon, optionally filled only in part. A whole
 * shape goes directly to the matching Shapes call, while a partial fill builds the shape's
 * outline, cuts it with ImageFill and fills the remaining polygon. The outline stroke comes last,
 * on top of the fill. Icons take a separate path through the current TextSystem's icon sheet and
 * leave before gradient, partial fill and stroke are considered.
 */
#include "platform/runtime/ui/Image.h"

#include "engine/render/DrawList.h"
#include "engine/render/Shapes.h"
#include "engine/text/TextSystem.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/UiDrawContext.h"
#include "platform/runtime/registry.h"

namespace {
// Radial fill origins, clockwise from the top: top, right, bottom, left (degrees).
constexpr float kRadialStart[4] = {90, 0, 270, 180};
}  // namespace

void Image::Reflect(ClassBuilder<Image>& b) {
  b.Base<Graphic>()
      .Property("shape", &Image::shape, &Image::SetShape)
      .Property("cornerRadius", &Image::cornerRadius, &Image::SetCornerRadius)
      .Property("icon", &Image::icon, &Image::SetIcon)
      .Property("useGradient", &Image::useGradient, &Image::SetUseGradient)
      .Property("gradientTop", &Image::gradientTop, &Image::SetGradientTop)
      .Property("gradientBottom", &Image::gradientBottom, &Image::SetGradientBottom)
      .Property("outlineWidth", &Image::outlineWidth, &Image::SetOutlineWidth)
      .Property("outlineColor", &Image::outlineColor, &Image::SetOutlineColor)
      .Property("fillMethod", &Image::fillMethod, &Image::SetFillMethod)
      .Property("fillAmount", &Image::fillAmount, &Image::SetFillAmount)
      .Property("fillOrigin", &Image::fillOrigin, &Image::SetFillOrigin)
      .Property("fillClockwise", &Image::fillClockwise, &Image::SetFillClockwise);
}

void Image::BuildUiCommands(DrawList& list, const UiDrawContext& ctx) {
  const Rect& r = ctx.rect;
  // The negated test skips rects with an empty side and also those with a NaN size.
  if (!(r.width > 0 && r.height > 0)) return;
  const Color c = drawnColor();
  if (c.a <= 0) return;
  const bool filled = _fillMethod != FillMethod::None;
  // An empty fill hides the whole image, its outline and icon included.
  if (filled && _fillAmount <= 0) return;
  list.Begin(DrawSpace::Screen, ctx.sortingLayer, ctx.orderInLayer);
  list.SetTransform(ctx.localToScreen);
  const Vector2 center = r.center(), size = r.size();

  if (_shape == ImageShape::Icon) {
    TextSystem* ts = TextSystem::Current();
    if (!ts) return;
    // The icon is drawn as a centred square on the shorter side, so a wide or tall rect does not
    // stretch it.
    const float side = std::min(size.x, size.y);
    ts->icons().Draw(list, _icon, ctx.localToScreen * Affine2::Translation(center) * Affine2::Scale({side, side}), c);
    return;
  }

  // The gradient colours are multiplied by the drawn colour, so tint and fading affect them as
  // well.
  const Paint paint = _useGradient ? Paint(_gradientTop * c, _gradientBottom * c) : Paint(c);
  // A fill amount of 1 or more needs no cutting and takes the same path as an image without a fill
  // method.
  if (!filled || _fillAmount >= 1) {
    switch (_shape) {
      case ImageShape::Box: Shapes::FillBox(list, center, size, paint); break;
      case ImageShape::RoundedBox: Shapes::FillRoundedBox(list, center, size, _cornerRadius, paint); break;
      case ImageShape::Ellipse: Shapes::FillEllipse(list, center, size * 0.5f, paint); break;
      case ImageShape::Icon: break;
    }
  } else {
    // The size of a screen pixel in local units is passed to the path builders for the curved
    // outlines.
    const float pixel = Shapes::LocalPixel(list);
    std::vector<Vector2> outline;
    switch (_shape) {
      case ImageShape::RoundedBox: outline = Shapes::RoundedBoxPath(center, size, _cornerRadius, pixel); break;
      case ImageShape::Ellipse: outline = Shapes::EllipsePath(center, size * 0.5f, pixel); break;
      default: outline = Shapes::BoxPath(center, size); break;
    }
    std::vector<Vector2> part;
    const float a = _fillAmount;
    switch (_fillMethod) {
      case FillMethod::Horizontal:
        // Origin 1 fills from the right. The clip keeps points below a limit, so the test is
        // mirrored: with x from 0 to 100 and an amount of 0.25, -x <= -75 keeps x from 75 up.
        // Other origins keep x up to 25.
        part = _fillOrigin == 1 ? ImageFill::ClipHalfPlane(outline, {-1, 0}, -(r.x + r.width * (1 - a)))
                                : ImageFill::ClipHalfPlane(outline, {1, 0}, r.x + r.width * a);
        break;
      case FillMethod::Vertical:
        // The same scheme along y: origin 1 keeps the end with the larger y, other origins the end
        // with the smaller y.
        part = _fillOrigin == 1 ? ImageFill::ClipHalfPlane(outline, {0, -1}, -(r.y + r.height * (1 - a)))
                                : ImageFill::ClipHalfPlane(outline, {0, 1}, r.y + r.height * a);
        break;
      case FillMethod::Radial360: {
        // The remainder keeps origins of 4 and above inside the table, so 5 starts at the right
        // like 1.
        part = ImageFill::Radial(outline, center, a, kRadialStart[_fillOrigin % 4], _fillClockwise);
        break;
      }
      case FillMethod::None: break;
    }
    Shapes::FillPolygon(list, part, paint);
  }
  // The stroke follows the complete shape even when the fill is partial, so the unfilled part
  // keeps its border.
  if (_outlineWidth > 0) {
    switch (_shape) {
      case ImageShape::Box: Shapes::StrokeBox(list, center, size, _outlineWidth, _outlineColor * c); break;
      case ImageShape::RoundedBox:
        Shapes::StrokeRoundedBox(list, center, size, _cornerRadius, _outlineWidth, _outlineColor * c);
        break;
      case ImageShape::Ellipse: Shapes::StrokeEllipse(list, center, size * 0.5f, _outlineWidth, _outlineColor * c); break;
      case ImageShape::Icon: break;
    }
  }
}
