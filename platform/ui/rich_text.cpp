/*
 * Scans tagged text once from left to right and cuts it into runs, each with the style in force at
 * that point. An opening tag saves the current style on a stack and a matching closing tag
 * restores it, which is how nesting works. Text is emitted just before each style change and once
 * more at the end, so tags that are not recognised simply stay inside the pending text.
 */
#include "platform/ui/rich_text.h"

#include <cctype>
#include <cstdlib>

namespace engine::ui {

namespace {

// Returns -1 for a character that is not a hex digit, which makes ParseColorValue reject the whole
// value.
int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// On the stack, kind names the tag that closes the entry, while the other fields hold the style to
// return to.
struct Style {
    Color color;
    bool hasColor = false;
    bool bold = false, italic = false;
    float size = 0;
    enum Kind { Color_, Bold, Italic, Size } kind = Color_;
};

// Colours are compared only when one is set, and kind is ignored because it does not affect how a
// run looks.
bool SameStyle(const TextRun& r, const Style& s) {
    return r.hasColor == s.hasColor && (!s.hasColor || r.color == s.color) && r.bold == s.bold &&
           r.italic == s.italic && r.size == s.size;
}

} // namespace

bool ParseColorValue(std::string_view v, Color& out) {
    if (!v.empty() && v.front() == '"' && v.back() == '"' && v.size() >= 2) v = v.substr(1, v.size() - 2);
    if (!v.empty() && v[0] == '#') {
        v.remove_prefix(1);
        if (v.size() != 6 && v.size() != 8 && v.size() != 3 && v.size() != 4) return false;
        int d[8];
        for (size_t i = 0; i < v.size(); ++i)
            if ((d[i] = Hex(v[i])) < 0) return false;
        if (v.size() <= 4) {  // #rgb, #rgba
            // Multiplying by 17 doubles the digit (f becomes 255, 8 becomes 136), so "#f80" gives
            // 1, 0.533, 0 with alpha 1.
            out = {d[0] * 17 / 255.f, d[1] * 17 / 255.f, d[2] * 17 / 255.f, v.size() == 4 ? d[3] * 17 / 255.f : 1.f};
        } else {
            out = {(d[0] * 16 + d[1]) / 255.f, (d[2] * 16 + d[3]) / 255.f, (d[4] * 16 + d[5]) / 255.f,
                   v.size() == 8 ? (d[6] * 16 + d[7]) / 255.f : 1.f};
        }
        return true;
    }
    struct Named { const char* n; unsigned rgb; };
    // Names match exactly, in lower case only.
    static const Named names[] = {{"red", 0xff0000},   {"green", 0x008000}, {"blue", 0x0000ff},
                                  {"white", 0xffffff}, {"black", 0x000000}, {"yellow", 0xffff00},
                                  {"orange", 0xffa500}, {"grey", 0x808080}, {"gray", 0x808080},
                                  {"cyan", 0x00ffff},  {"magenta", 0xff00ff}, {"lime", 0x00ff00},
                                  {"brown", 0xa52a2a}, {"purple", 0x800080}};
    for (auto& n : names)
        if (v == n.n) {
            out = Color::FromHex(n.rgb);
            return true;
        }
    return false;
}

void ParseRichText(std::string_view text, std::vector<TextRun>& out) {
    out.clear();
    std::vector<Style> stack;
    Style cur;
    // Starts a new run only when the style differs from the last one, so "a<b></b>b" gives the
    // single run "ab".
    auto append = [&](std::string_view piece) {
        if (piece.empty()) return;
        if (out.empty() || !SameStyle(out.back(), cur)) {
            TextRun r;
            r.color = cur.color;
            r.hasColor = cur.hasColor;
            r.bold = cur.bold;
            r.italic = cur.italic;
            r.size = cur.size;
            out.push_back(std::move(r));
        }
        out.back().text.append(piece);
    };
    // plain marks the start of the text not yet emitted; the stretch from plain to i is always
    // literal.
    size_t i = 0, plain = 0;
    while (i < text.size()) {
        if (text[i] != '<') { ++i; continue; }
        size_t close = text.find('>', i);
        // Without a further '>' no later tag can be complete, so the rest goes out as plain text
        // after the loop.
        if (close == std::string_view::npos) break;
        std::string_view tag = text.substr(i + 1, close - i - 1);
        bool handled = false;
        Style next = cur;
        if (!tag.empty() && tag[0] == '/') {
            std::string_view name = tag.substr(1);
            Style::Kind kind;
            bool known = true;
            if (name == "color") kind = Style::Color_;
            else if (name == "b") kind = Style::Bold;
            else if (name == "i") kind = Style::Italic;
            else if (name == "size") kind = Style::Size;
            else known = false;
            // Only the innermost open tag can be closed: in "<b><i>x</b>" the "</b>" stays as text
            // and italic remains on.
            if (known && !stack.empty() && stack.back().kind == kind) {
                // Emitted before cur changes, because this text still belongs to the style being
                // closed.
                append(text.substr(plain, i - plain));
                cur = stack.back();
                stack.pop_back();
                handled = true;
            }
        } else if (tag == "b" || tag == "i") {
            next.kind = tag == "b" ? Style::Bold : Style::Italic;
            (tag == "b" ? next.bold : next.italic) = true;
            handled = true;
        } else if (tag.substr(0, 6) == "color=") {
            Color c;
            if (ParseColorValue(tag.substr(6), c)) {
                next.kind = Style::Color_;
                next.color = c;
                next.hasColor = true;
                handled = true;
            }
        } else if (tag.substr(0, 5) == "size=") {
            std::string num(tag.substr(5));
            char* end = nullptr;
            float v = std::strtof(num.c_str(), &end);
            // The whole value must be a number, so "20px" is refused, and zero is refused because
            // it stands for the text's own size.
            if (end && *end == 0 && v > 0) {
                next.kind = Style::Size;
                next.size = v;
                handled = true;
            }
        }
        if (handled && !(tag[0] == '/')) {
            append(text.substr(plain, i - plain));
            Style saved = cur;
            saved.kind = next.kind;  // what closes it
            stack.push_back(saved);
            cur = next;
        }
        if (handled) {
            i = close + 1;
            plain = i;
        } else {
            // Moves past the '<' alone, so a tag starting inside the rejected piece is still
            // found: in "<<b>" the second '<' opens bold.
            ++i;
        }
    }
    append(text.substr(plain));
}

} // namespace engine::ui
