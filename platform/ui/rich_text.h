#pragma once
// The rich-text tags the interface understands: <color=#rrggbb>, <color=#rrggbbaa>,
// <color=name>, <b>, <i>, <size=n>, each closed by its </tag>. Tags nest.
// A tag that is not understood, or a closing tag without an opening one, stays
// as literal text; a tag left open runs to the end of the text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"

namespace engine::ui {

struct TextRun {
    std::string text;
    Color color;
    bool hasColor = false;  // false: the text's own colour
    bool bold = false;
    bool italic = false;
    float size = 0;         // 0: the text's own size
};

// Splits `text` into runs of one style. Adjacent runs of the same style are merged.
void ParseRichText(std::string_view text, std::vector<TextRun>& out);
// "#ff0000", "#ff000080", "red", ... -> colour; false when not a colour.
bool ParseColorValue(std::string_view value, Color& out);

} // namespace engine::ui
