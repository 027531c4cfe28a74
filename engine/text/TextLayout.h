// TextLayout: a label's text broken into lines and placed in its box, in
// pixels of the font size chosen, origin at the box's top-left corner, y down.
// Glyph runs are drawn as one texture each; icons as vector shapes in their
// own colours.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/math.h"

struct LaidRun {
  std::string text;  // UTF-8, one line, no trailing spaces
  bool bold = false;
  int face = 0;           // FontLibrary's face: the game's font, or the symbol font for emoji
  int baselineShift = 0;  // pixels down, so the face's baseline meets the line's
  bool hasColor = false;  // false: the label's colour
  Color color;
  float x = 0, y = 0;  // top-left of the run's line box, pixels
  int width = 0;       // pixels, as SDL_ttf renders it
  int line = 0;
};

struct LaidIcon {
  int index = 0;
  float x = 0, y = 0;  // top-left of the icon's square, pixels
  float size = 0;      // side of the square (the font's line height), pixels
  int line = 0;
};

struct TextLayout {
  bool hasFont = false;     // false: no font, only icons take room
  int pixelSize = 0;        // font size used, pixels
  float pixelsPerUnit = 1;  // label units to pixels
  float fontSize = 0;       // font size used, label units (auto-size picks it)
  int lineHeight = 0;       // height of one rendered line, pixels
  float lineStep = 0;       // baseline to baseline, pixels
  int lineCount = 0;
  Vector2 boxSize{0, 0};    // the box the text was placed in, pixels (the content when unbounded)
  Vector2 contentSize{0, 0};  // widest line and total height, pixels
  bool fits = true;         // the content is inside the box
  std::vector<float> lineWidths;
  std::vector<LaidRun> runs;
  std::vector<LaidIcon> icons;

  // The content's size in label units.
  Vector2 contentSizeInUnits() const { return contentSize / pixelsPerUnit; }
};
