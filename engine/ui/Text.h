#pragma once
// A UTF-8 string drawn with a font's glyph atlas: alignment, wrapping, truncation, line
// spacing and rich-text tags (<color=#RRGGBB(AA)>, <b>, <i>, <size=N>, nested). A tag that
// is malformed or never closed is shown as text.
#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/TextAnchor.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };
enum class VerticalWrapMode { Truncate = 0, Overflow = 1 };
enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

// One character of a text after the tags were taken out.
struct StyledChar {
    char32_t cp = 0;
    Color color;
    bool hasColor = false;
    int size = 0;  // 0: the text's own size
    bool bold = false;
    bool italic = false;
};
// Splits rich text into styled characters; with rich off every character is literal.
void ParseRichText(const std::u32string& text, bool rich, std::vector<StyledChar>& out);

class Text : public MaskableGraphic {
    VT_COMPONENT(Text)
public:
    const std::string& text() const { return text_; }
    void set_text(const std::string& t);
    Font* font() const;
    void set_font(Font* f);
    int fontSize() const { return fontSize_; }
    void set_fontSize(int s);
    FontStyle fontStyle() const { return fontStyle_; }
    void set_fontStyle(FontStyle s);
    float lineSpacing() const { return lineSpacing_; }
    void set_lineSpacing(float s);
    bool supportRichText() const { return rich_; }
    void set_supportRichText(bool b);
    TextAnchor alignment() const { return alignment_; }
    void set_alignment(TextAnchor a);
    HorizontalWrapMode horizontalOverflow() const { return hOverflow_; }
    void set_horizontalOverflow(HorizontalWrapMode m);
    VerticalWrapMode verticalOverflow() const { return vOverflow_; }
    void set_verticalOverflow(VerticalWrapMode m);
    // Best fit is accepted from templates but the size stays as set.
    bool resizeTextForBestFit = false;

    // Caret of an input field: drawn before character `index` (-1: none).
    void SetCaret(int index, bool visible);

    Texture2D* mainTexture() const override { return nullptr; }
    bool drawsNothing() const override;
    float preferredWidth() override;
    float preferredHeight() override;
    // Lines laid out by the last mesh build (after truncation).
    int lineCount() const { return lineCount_; }

    void Fields(FieldVisitor& v) override;

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    struct Line {
        int begin, end;  // styled characters [begin, end)
        float width, ascent, height;
    };
    void Layout(float width, bool wrap, std::vector<Line>& lines);
    int SizeOf(const StyledChar& c) const { return c.size > 0 ? c.size : fontSize_; }

    std::string text_;
    Font* font_ = nullptr;
    std::string fontPath_;
    bool fontMissing_ = false;
    int fontSize_ = 14;
    FontStyle fontStyle_ = FontStyle::Normal;
    float lineSpacing_ = 1.0f;
    bool rich_ = true;
    TextAnchor alignment_ = TextAnchor::UpperLeft;
    HorizontalWrapMode hOverflow_ = HorizontalWrapMode::Wrap;
    VerticalWrapMode vOverflow_ = VerticalWrapMode::Truncate;
    int caret_ = -1;
    bool caretVisible_ = false;
    int lineCount_ = 0;
    // Scratch kept between builds.
    std::vector<StyledChar> chars_;
    std::vector<float> advances_;
    std::vector<Line> lines_;
};

}  // namespace engine
