/*
 * Turns a UTF-8 string, with optional tags, into textured quads. ParseRichText yields one styled
 * character per visible code point, Layout measures these and cuts them into lines, and
 * OnPopulateMesh places the lines by alignment and emits glyphs and caret. Layout refills chars_
 * and advances_ on each call, and a line is just an index range into them, so lines are valid only
 * together with the characters of the same call. The preferred sizes run the same Layout, so they
 * agree with what is drawn.
 */
#include "engine/ui/Text.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Utf8.h"

namespace engine {

VT_REGISTER_COMPONENT(Text)

// ----- rich text -------------------------------------------------------------------------

namespace {
enum class TagKind { None, Bold, Italic, Color, Size };
struct Token {
    bool isTag = false;
    bool closing = false;
    TagKind kind = TagKind::None;
    Color color;
    int size = 0;
    size_t begin = 0, end = 0;  // source range (the whole tag for tags)
    // Set once an opening and a closing tag have found each other; a tag without it is printed as
    // written.
    bool paired = false;
};

bool NamedColor(const std::string& n, Color& c) {
    static const struct {
        const char* name;
        Color c;
    } names[] = {{"red", {1, 0, 0, 1}},        {"green", {0, 0.5f, 0, 1}},   {"lime", {0, 1, 0, 1}},
                 {"blue", {0, 0, 1, 1}},       {"white", {1, 1, 1, 1}},      {"black", {0, 0, 0, 1}},
                 {"yellow", {1, 1, 0, 1}},     {"cyan", {0, 1, 1, 1}},       {"magenta", {1, 0, 1, 1}},
                 {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}}};
    for (auto& e : names)
        if (n == e.name) {
            c = e.c;
            return true;
        }
    return false;
}

// Reads the tag text between '<' and '>'; false when it is not a tag we know.
bool ParseTag(const std::u32string& body, Token& t) {
    // Encoded so that the tag can be compared with plain narrow strings.
    std::string s = EncodeUtf8(body);
    if (s.empty()) return false;
    if (s[0] == '/') {
        t.closing = true;
        s.erase(0, 1);
        if (s == "b") t.kind = TagKind::Bold;
        else if (s == "i") t.kind = TagKind::Italic;
        else if (s == "color") t.kind = TagKind::Color;
        else if (s == "size") t.kind = TagKind::Size;
        else return false;
        return true;
    }
    if (s == "b") {
        t.kind = TagKind::Bold;
        return true;
    }
    if (s == "i") {
        t.kind = TagKind::Italic;
        return true;
    }
    size_t eq = s.find('=');
    if (eq == std::string::npos) return false;
    std::string key = s.substr(0, eq), val = s.substr(eq + 1);
    // Strips one pair of matching quotes. The length test keeps a lone quote from counting as both
    // the first and the last character.
    if (val.size() >= 2 && (val.front() == '"' || val.front() == '\'') && val.back() == val.front())
        val = val.substr(1, val.size() - 2);
    if (key == "color") {
        t.kind = TagKind::Color;
        return Color::TryParseHtml(val, t.color) || NamedColor(val, t.color);
    }
    if (key == "size") {
        // At most four digits and nothing else, so stoi below can neither throw nor return a
        // negative. Zero is refused as well, because size 0 means "no size tag" in the style
        // stack.
        if (val.empty() || val.size() > 4) return false;
        for (char ch : val)
            if (ch < '0' || ch > '9') return false;
        t.kind = TagKind::Size;
        t.size = std::stoi(val);
        return t.size > 0;
    }
    return false;
}
}  // namespace

// Works in three passes: split the text into tags and single characters, pair the tags, then emit
// the characters with the style in force. Plain mode copies the text with default styles.
void ParseRichText(const std::u32string& text, bool rich, std::vector<StyledChar>& out) {
    out.clear();
    if (!rich) {
        for (char32_t c : text) {
            StyledChar sc;
            sc.cp = c;
            out.push_back(sc);
        }
        return;
    }
    // Kept between calls to reuse its memory, so it must be emptied first.
    static thread_local std::vector<Token> tokens;
    tokens.clear();
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == U'<') {
            // The search also stops at another '<', so in "a < <b>x</b>" the stray sign does not
            // swallow the real tag. Whatever is no known tag falls through, and its '<' becomes an
            // ordinary character.
            size_t j = i + 1;
            while (j < text.size() && text[j] != U'>' && text[j] != U'<') ++j;
            if (j < text.size() && text[j] == U'>') {
                Token t;
                if (ParseTag(text.substr(i + 1, j - i - 1), t)) {
                    t.isTag = true;
                    t.begin = i;
                    t.end = j + 1;
                    tokens.push_back(t);
                    i = j + 1;
                    continue;
                }
            }
        }
        Token t;
        t.begin = i;
        t.end = i + 1;
        tokens.push_back(t);
        ++i;
    }
    // Pair opening and closing tags; anything unpaired stays text.
    std::vector<size_t> open;
    // A closing tag matches only the innermost open one. In "<b><i>x</b></i>" the </b> meets an
    // open <i> and stays text, then </i> pairs with <i>, so x is italic and both bold tags are
    // printed.
    for (size_t k = 0; k < tokens.size(); ++k) {
        Token& t = tokens[k];
        if (!t.isTag) continue;
        if (!t.closing) {
            open.push_back(k);
        } else if (!open.empty() && tokens[open.back()].kind == t.kind) {
            tokens[open.back()].paired = true;
            t.paired = true;
            open.pop_back();
        }
    }
    struct Style {
        Color color;
        bool hasColor;
        int size;
        bool bold, italic;
    };
    // The bottom entry is the style outside all tags and is not popped; without a colour or size
    // of its own, it leaves both to the component.
    std::vector<Style> stack{{Color::White(), false, 0, false, false}};
    for (const Token& t : tokens) {
        if (t.isTag && t.paired) {
            if (t.closing) {
                if (stack.size() > 1) stack.pop_back();
                continue;
            }
            // Starts from a copy of the enclosing style, so nested tags add up and popping
            // restores the outer one.
            Style s = stack.back();
            if (t.kind == TagKind::Bold) s.bold = true;
            if (t.kind == TagKind::Italic) s.italic = true;
            if (t.kind == TagKind::Color) {
                s.color = t.color;
                s.hasColor = true;
            }
            if (t.kind == TagKind::Size) s.size = t.size;
            stack.push_back(s);
            continue;
        }
        const Style& s = stack.back();
        // An unpaired tag comes through here too, and its whole source range is printed.
        for (size_t k = t.begin; k < t.end; ++k) out.push_back({text[k], s.color, s.hasColor, s.size, s.bold, s.italic});
    }
}

// ----- component -------------------------------------------------------------------------

void Text::set_text(const std::string& t) {
    if (t == text_) return;
    text_ = t;
    SetAllDirty();
}
Font* Text::font() const {
    // A font named by path but not loaded gives null instead of the default, so the text is not
    // drawn in the wrong font.
    if (font_) return font_;
    if (!fontPath_.empty()) return nullptr;
    return Font::Default();
}
void Text::set_font(Font* f) {
    font_ = f;
    // Forgetting the path lets a null font mean the default again.
    fontPath_.clear();
    fontMissing_ = false;
    SetAllDirty();
}
void Text::set_fontSize(int s) {
    s = std::clamp(s, 0, 512);
    if (s == fontSize_) return;
    fontSize_ = s;
    SetAllDirty();
}
void Text::set_fontStyle(FontStyle s) {
    if (s == fontStyle_) return;
    fontStyle_ = s;
    // Layout does not read the style, so the measured sizes stay valid and only the mesh is
    // rebuilt.
    SetVerticesDirty();
}
void Text::set_lineSpacing(float s) {
    if (!std::isfinite(s) || s == lineSpacing_) return;
    lineSpacing_ = s;
    SetAllDirty();
}
void Text::set_supportRichText(bool b) {
    if (b == rich_) return;
    rich_ = b;
    SetAllDirty();
}
void Text::set_alignment(TextAnchor a) {
    if (a == alignment_) return;
    alignment_ = a;
    SetVerticesDirty();
}
void Text::set_horizontalOverflow(HorizontalWrapMode m) {
    if (m == hOverflow_) return;
    hOverflow_ = m;
    SetAllDirty();
}
void Text::set_verticalOverflow(VerticalWrapMode m) {
    if (m == vOverflow_) return;
    vOverflow_ = m;
    SetAllDirty();
}
void Text::SetCaret(int index, bool visible) {
    if (index == caret_ && visible == caretVisible_) return;
    caret_ = index;
    caretVisible_ = visible;
    SetVerticesDirty();
}

bool Text::drawsNothing() const {
    // Fields has already logged this case, so it returns without a second message.
    if (fontMissing_) return true;
    if (!font()) {
        LogMissingOnce("Text font", "the default font");
        return true;
    }
    return false;
}

namespace {
// Fullwidth digits and letters hold together like Latin words, while fullwidth punctuation such as
// the comma at FF0C allows a break.
bool Breakable(char32_t c) {
    // Ideographs and their punctuation may break anywhere.
    return c >= 0x2E80 && !(c >= 0xFF01 && c <= 0xFF5E && ((c >= 0xFF10 && c <= 0xFF19) || (c >= 0xFF21 && c <= 0xFF5A)));
}
}  // namespace

void Text::Layout(float width, bool wrap, std::vector<Line>& lines) {
    lines.clear();
    Font* f = font();
    ParseRichText(DecodeUtf8(text_), rich_, chars_);
    // Sized even without a font, so the two arrays match; line ends keep the advance 0.
    advances_.assign(chars_.size(), 0.0f);
    if (!f) return;
    for (size_t i = 0; i < chars_.size(); ++i) {
        char32_t c = chars_[i].cp;
        if (c == U'\n' || c == U'\r') continue;
        advances_[i] = f->GetGlyph(c == U'\t' ? U' ' : c, std::max(1, SizeOf(chars_[i]))).advance;
    }
    auto finish = [&](int b, int e) {
        Line ln{b, e, 0.0f, 0.0f, 0.0f};
        // Starting from the component's size gives an empty line its height. A larger size tag
        // raises the whole line, a smaller one does not lower it.
        int sz = fontSize_;
        for (int k = b; k < e; ++k) {
            ln.width += advances_[size_t(k)];
            sz = std::max(sz, SizeOf(chars_[size_t(k)]));
        }
        // Trailing spaces take no room at the line's end.
        for (int k = e - 1; k >= b && chars_[size_t(k)].cp == U' '; --k) ln.width -= advances_[size_t(k)];
        ln.ascent = f->Ascent(std::max(1, sz));
        ln.height = f->LineHeight(std::max(1, sz)) * lineSpacing_;
        lines.push_back(ln);
    };
    int n = int(chars_.size());
    int start = 0;
    float w = 0.0f;
    int lastBreak = -1;  // a line may end before this index
    for (int i = 0; i < n; ++i) {
        char32_t c = chars_[size_t(i)].cp;
        if (c == U'\n') {
            // The line break belongs to neither line, so "a\n\nb" gives three lines with an empty
            // one in the middle.
            finish(start, i);
            start = i + 1;
            w = 0.0f;
            lastBreak = -1;
            continue;
        }
        if (c == U'\r') continue;
        float a = advances_[size_t(i)];
        // With i > start each line takes at least one character, so a width narrower than a glyph
        // cannot stall the loop. Spaces may hang over the edge, and the small margin absorbs
        // rounding.
        if (wrap && i > start && w + a > width + 1e-3f && c != U' ') {
            // Cuts at the last allowed break, or in mid-word if there was none. With a width of 50
            // and 10 per character, "abc defg" overflows at e: the cut falls before d, and the new
            // line begins with d already counted as 10.
            int cut = lastBreak > start ? lastBreak : i;
            finish(start, cut);
            start = cut;
            while (start < n && chars_[size_t(start)].cp == U' ') ++start;
            w = 0.0f;
            for (int k = start; k < i; ++k) w += advances_[size_t(k)];
            lastBreak = -1;
        }
        w += a;
        if (c == U' ') lastBreak = i + 1;
        else if (Breakable(c)) lastBreak = i + 1;
        // An ideograph may also be parted from the character before it, so the break is noted one
        // step ahead.
        if (i + 1 < n && Breakable(chars_[size_t(i + 1)].cp)) lastBreak = i + 1;
    }
    // Added even when nothing is left, so empty text still has one line and a final line break
    // opens another.
    finish(start, n);
}

float Text::preferredWidth() {
    if (drawsNothing()) return 0.0f;
    std::vector<Line> lines;
    Layout(INFINITY, false, lines);
    float w = 0;
    for (auto& l : lines) w = std::max(w, l.width);
    return w;
}

float Text::preferredHeight() {
    if (drawsNothing()) return 0.0f;
    RectTransform* rt = rectTransform();
    // The height depends on the current width, so the width must be settled before this is asked.
    float width = rt ? rt->rect().width : INFINITY;
    std::vector<Line> lines;
    Layout(width, hOverflow_ == HorizontalWrapMode::Wrap, lines);
    float h = 0;
    for (auto& l : lines) h += l.height;
    return h;
}

void Text::OnPopulateMesh(VertexHelper& vh) {
    // Reset first, so the early return below reports no lines instead of an old count.
    lineCount_ = 0;
    RectTransform* rt = rectTransform();
    Font* f = font();
    if (!rt || !f || fontSize_ <= 0) return;
    Rect r = rt->rect();
    Layout(r.width, hOverflow_ == HorizontalWrapMode::Wrap, lines_);
    if (vOverflow_ == VerticalWrapMode::Truncate) {
        float h = 0;
        size_t keep = 0;
        for (; keep < lines_.size(); ++keep) {
            // Lines are dropped whole: in a box 50 high, two lines of 20 fit and the third,
            // reaching 60, ends the list. The list may become empty.
            if (h + lines_[keep].height > r.height + 1e-3f) break;
            h += lines_[keep].height;
        }
        lines_.resize(keep);
    }
    lineCount_ = int(lines_.size());
    float blockH = 0;
    for (auto& l : lines_) blockH += l.height;
    int a = int(alignment_);
    // The anchors run row by row from the upper left, so 5 gives column 2, row 1: middle right.
    int col = a % 3, row = a / 3;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockH * 0.5f : r.yMin() + blockH;
    bool italicAll = fontStyle_ == FontStyle::Italic || fontStyle_ == FontStyle::BoldAndItalic;
    Texture2D* page = nullptr;
    bool pageSet = false;
    float caretX = r.xMin(), caretY = top, caretH = f->LineHeight(std::max(1, fontSize_));
    bool caretFound = false;
    float y = top;
    for (const Line& ln : lines_) {
        float x = col == 0 ? r.xMin() : col == 1 ? r.center().x - ln.width * 0.5f : r.xMax() - ln.width;
        float base = y - ln.ascent;
        for (int k = ln.begin; k < ln.end; ++k) {
            const StyledChar& sc = chars_[size_t(k)];
            // Tested before the skip below, so a caret standing on a carriage return is still
            // found.
            if (k == caret_) {
                caretX = x;
                caretY = y;
                caretH = ln.height;
                caretFound = true;
            }
            if (sc.cp == U'\r') continue;
            int size = std::max(1, SizeOf(sc));
            const Glyph& g = f->GetGlyph(sc.cp == U'\t' ? U' ' : sc.cp, size);
            // A glyph without a picture, such as a space, adds no quad but still moves x on.
            if (g.page && g.uv.width > 0) {
                // Glyphs may lie on different atlas pages, and the texture is switched only when
                // the page changes.
                if (!pageSet || page != g.page) {
                    vh.SetTexture(g.page);
                    page = g.page;
                    pageSet = true;
                }
                // A colour tag replaces the colour but its alpha is multiplied by the component's,
                // so fading the text fades tagged parts too: 0.5 in the tag and 0.4 on the
                // component give 0.2.
                Color c = sc.hasColor ? Color(sc.color.r, sc.color.g, sc.color.b, sc.color.a * color_.a) : color_;
                float x0 = x + g.minX, x1 = x + g.maxX, y0 = base + g.minY, y1 = base + g.maxY;
                float shear = (italicAll || sc.italic) ? 0.2f : 0.0f;
                // The slant is measured from the baseline: a corner 10 above it moves 2 to the
                // right, one below it moves left, and the baseline stays put.
                Vector3 p[4] = {{x0 + (y0 - base) * shear, y0, 0},
                                {x0 + (y1 - base) * shear, y1, 0},
                                {x1 + (y1 - base) * shear, y1, 0},
                                {x1 + (y0 - base) * shear, y0, 0}};
                Vector2 uv[4] = {{g.uv.xMin(), g.uv.yMin()}, {g.uv.xMin(), g.uv.yMax()}, {g.uv.xMax(), g.uv.yMax()},
                                 {g.uv.xMax(), g.uv.yMin()}};
                vh.AddQuad(p, uv, c);
            }
            x += advances_[size_t(k)];
        }
        // A caret at or behind the end of the text meets no character in the loop, so it goes
        // after the last one.
        if (!caretFound && caret_ >= ln.begin && caret_ >= ln.end && &ln == &lines_.back()) {
            caretX = x;
            caretY = y;
            caretH = ln.height;
            caretFound = true;
        }
        y -= ln.height;
    }
    if (caretVisible_ && caret_ >= 0) {
        // Truncation can leave no line to hold the caret; it then stands where the alignment would
        // put an empty one.
        if (!caretFound && lines_.empty()) {
            caretX = col == 0 ? r.xMin() : col == 1 ? r.center().x : r.xMax();
            caretY = row == 0 ? r.yMax() : row == 1 ? r.center().y + caretH * 0.5f : r.yMin() + caretH;
        }
        // The caret is a plain rectangle, so the glyph page is released first; coming last, it is
        // drawn after the letters.
        vh.SetTexture(nullptr);
        vh.AddRect(caretX, caretY - caretH, caretX + 2.0f, caretY, 0, 0, 1, 1, color_);
    }
}

void Text::Fields(FieldVisitor& v) {
    MaskableGraphic::Fields(v);
    v.Field("text", text_);
    v.Field("font", fontPath_);
    v.Asset("font", font_);
    // A path with no font behind it marks the text as missing, which makes font() return null.
    fontMissing_ = !fontPath_.empty() && !font_;
    if (fontMissing_) LogMissingOnce("Text font", fontPath_);
    v.Field("fontSize", fontSize_);
    fontSize_ = std::clamp(fontSize_, 0, 512);
    int st = int(fontStyle_), al = int(alignment_), ho = int(hOverflow_), vo = int(vOverflow_);
    v.Field("fontStyle", st);
    v.Field("alignment", al);
    v.Field("horizontalOverflow", ho);
    v.Field("verticalOverflow", vo);
    // Numbers outside the enumerations fall back to defaults before they are cast, since the
    // alignment is later used for arithmetic.
    fontStyle_ = st >= 0 && st <= 3 ? FontStyle(st) : FontStyle::Normal;
    alignment_ = al >= 0 && al <= 8 ? TextAnchor(al) : TextAnchor::UpperLeft;
    hOverflow_ = ho == 1 ? HorizontalWrapMode::Overflow : HorizontalWrapMode::Wrap;
    vOverflow_ = vo == 1 ? VerticalWrapMode::Overflow : VerticalWrapMode::Truncate;
    v.Field("lineSpacing", lineSpacing_);
    if (!std::isfinite(lineSpacing_)) lineSpacing_ = 1.0f;
    v.Field("supportRichText", rich_);
    v.Field("resizeTextForBestFit", resizeTextForBestFit);
    // The fields were written past the setters, so the layout and mesh are marked stale here.
    SetAllDirty();
}

}  // namespace engine
