/*
 * Gives a text's size in label units by laying it out at scale 1, or zero without a current
 * TextSystem.
 */
#include "engine/text/TextSystem.h"
#include "platform/text.h"

namespace TextMeasure {

Vector2 Measure(std::string_view text, const TextStyle& style, float maxWidth) {
  TextSystem* ts = TextSystem::Current();
  if (!ts) return {0, 0};
  return ts->Layout(text, style, {maxWidth > 0 ? maxWidth : 0.0f, 0.0f}, 1.0f).contentSizeInUnits();
}

}  // namespace TextMeasure
