/*
 * Holds one editable string and turns keyboard input into edits of it. Update passes typed
 * characters to Insert, which asks Accepts, and handles erasing and caret keys itself. Edits end
 * in Changed, which redraws through Show and then tells onValueChanged. text_ is UTF-8 while
 * caret_ counts code points, so edits decode, change and encode again. Focus starts in
 * ActivateInputField and ends in DeactivateInputField, which fires onEndEdit.
 */
#include "engine/ui/InputField.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/input/Input.h"

namespace engine {

VT_REGISTER_COMPONENT(InputField)

namespace {
// Cuts by code points, so a multi-byte character is not split; a limit of 0 or less means no cut.
std::u32string Limit(std::u32string s, int limit) {
    if (limit > 0 && int(s.size()) > limit) s.resize(size_t(limit));
    return s;
}
}  // namespace

void InputField::set_text(const std::string& t) {
    std::string v = EncodeUtf8(Limit(DecodeUtf8(t), characterLimit));
    // Compared after the cut: with a limit of 3 and text "abc", setting "abcd" changes nothing and
    // sends no event.
    if (v == text_) return;
    text_ = v;
    caret_ = std::min(caret_, int(DecodeUtf8(text_).size()));
    Changed(true);
}

void InputField::SetTextWithoutNotify(const std::string& t) {
    text_ = EncodeUtf8(Limit(DecodeUtf8(t), characterLimit));
    caret_ = std::min(caret_, int(DecodeUtf8(text_).size()));
    Changed(false);
}

void InputField::set_textComponent(Text* t) {
    textComponent_ = t;
    if (t) t->set_supportRichText(false);  // typed tags stay text
    Show();
}
void InputField::set_placeholder(Graphic* g) {
    placeholder_ = g;
    Show();
}
void InputField::set_caretPosition(int p) {
    caret_ = std::clamp(p, 0, int(DecodeUtf8(text_).size()));
    blinkStart_ = Time::unscaledTime();
    Show();
}

void InputField::ActivateInputField() {
    if (!isActiveAndEnabled() || !IsInteractable() || readOnly) return;
    if (!focused_) {
        // Set before the selection changes, so a call coming back through OnSelect does not run
        // this block twice.
        focused_ = true;
        caret_ = int(DecodeUtf8(text_).size());
        blinkStart_ = Time::unscaledTime();
    }
    if (EventSystem::current()->currentSelectedGameObject() != gameObject())
        EventSystem::current()->SetSelectedGameObject(gameObject());
    Show();
}

void InputField::DeactivateInputField() {
    // Submit, deselect and disable can all lead here; this check makes onEndEdit fire once per
    // edit.
    if (!focused_) return;
    focused_ = false;
    Show();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) { ActivateInputField(); }
void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}
void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

bool InputField::Accepts(const std::u32string& cur, int at, char32_t c) const {
    if (c < 0x20 || c == 0x7F) return false;
    if (characterLimit > 0 && int(cur.size()) >= characterLimit) return false;
    auto digit = [](char32_t x) { return x >= U'0' && x <= U'9'; };
    switch (contentType) {
        case ContentType::IntegerNumber:
            // A digit may not go in front of a minus sign: in "-5", '3' is refused at caret 0 but
            // gives "-35" at caret 1.
            if (digit(c)) return !(at == 0 && !cur.empty() && cur[0] == U'-');
            return c == U'-' && at == 0 && (cur.empty() || cur[0] != U'-');
        case ContentType::DecimalNumber:
            if (digit(c)) return !(at == 0 && !cur.empty() && cur[0] == U'-');
            if (c == U'-') return at == 0 && (cur.empty() || cur[0] != U'-');
            return c == U'.' && cur.find(U'.') == std::u32string::npos;
        case ContentType::Pin: return digit(c);
        case ContentType::Alphanumeric:
            return digit(c) || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
        default: return true;
    }
}

void InputField::Insert(char32_t c) {
    std::u32string s = DecodeUtf8(text_);
    // Fields can replace text_ without moving caret_, so the caret is brought into range before it
    // serves as an insert position.
    caret_ = std::clamp(caret_, 0, int(s.size()));
    // Accepts refuses characters below 0x20, newline included, so this case goes round it and has
    // to check the limit itself.
    if (c == U'\n' && lineType == LineType::MultiLineNewline) {
        if (characterLimit > 0 && int(s.size()) >= characterLimit) return;
    } else if (!Accepts(s, caret_, c)) {
        return;
    }
    s.insert(s.begin() + caret_, c);
    ++caret_;
    text_ = EncodeUtf8(s);
    Changed(true);
}

void InputField::Changed(bool notify) {
    // Restarting the period puts the caret in its lit half right after an edit.
    blinkStart_ = Time::unscaledTime();
    Show();
    if (notify) onValueChanged.Invoke(text_);
}

void InputField::Show() {
    if (Text* t = textComponent_.get()) {
        std::string shown = text_;
        if (contentType == ContentType::Password || contentType == ContentType::Pin) {
            // One asterisk per code point, not per byte, keeps caret_ valid in the masked text:
            // "é" takes two bytes but shows one asterisk.
            if (contentType == ContentType::Password) shown.assign(DecodeUtf8(text_).size(), '*');
        }
        t->set_text(shown);
        float period = caretBlinkRate > 0 ? 1.0f / caretBlinkRate : 0.0f;
        // Lit for the first half of each period: a rate of 0.85 gives about 1.18 s, so 0.59 s on.
        // A rate of 0 or less gives a steady caret.
        bool on = period <= 0 || std::fmod(Time::unscaledTime() - blinkStart_, period) < period * 0.5f;
        t->SetCaret(focused_ ? caret_ : -1, focused_ && on);
    }
    // Focus alone hides the placeholder, even while the text is still empty.
    if (Graphic* p = placeholder_.get()) p->set_enabled(text_.empty() && !focused_);
}

void InputField::Update() {
    Selectable::Update();
    if (!focused_) return;
    // Losing the selection or interactability ends the edit before this frame's input is read.
    if (EventSystem::current()->currentSelectedGameObject() != gameObject() || !IsInteractable()) {
        DeactivateInputField();
        return;
    }
    bool submit = Input::GetKeyDown(KeyCode::Return);
    for (char32_t c : DecodeUtf8(Input::inputString())) {
        if (c == U'\b') {
            std::u32string s = DecodeUtf8(text_);
            if (caret_ > 0 && caret_ <= int(s.size())) {
                s.erase(s.begin() + (caret_ - 1));
                --caret_;
                text_ = EncodeUtf8(s);
                Changed(true);
            }
        } else if (c == U'\n' || c == U'\r') {
            if (lineType == LineType::MultiLineNewline) Insert(U'\n');
            else submit = true;
        } else {
            Insert(c);
        }
    }
    // Decoded afresh because the loop above may have changed text_.
    std::u32string s = DecodeUtf8(text_);
    if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0 && caret_ <= int(s.size())) {
        s.erase(s.begin() + (caret_ - 1));
        --caret_;
        text_ = EncodeUtf8(s);
        Changed(true);
    }
    if (Input::GetKeyDown(KeyCode::Delete) && caret_ < int(s.size())) {
        s.erase(s.begin() + caret_);
        text_ = EncodeUtf8(s);
        Changed(true);
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow)) set_caretPosition(caret_ - 1);
    if (Input::GetKeyDown(KeyCode::RightArrow)) set_caretPosition(caret_ + 1);
    // The key check sets submit for any line type, so the one where Return is a line break is
    // excluded here. Focus is dropped before the selection is cleared, so an OnDeselect that
    // follows finds nothing left to end.
    if (submit && lineType != LineType::MultiLineNewline) {
        DeactivateInputField();
        if (EventSystem::current()->currentSelectedGameObject() == gameObject())
            EventSystem::current()->SetSelectedGameObject(nullptr);
        return;
    }
    Show();  // the caret blinks
}

void InputField::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    v.Field("text", text_);
    v.Field("textComponent", textComponent_);
    v.Field("placeholder", placeholder_);
    v.Field("characterLimit", characterLimit);
    if (characterLimit < 0) characterLimit = 0;
    int ct = int(contentType), lt = int(lineType);
    v.Field("contentType", ct);
    v.Field("lineType", lt);
    contentType = ct >= 0 && ct <= 8 ? ContentType(ct) : ContentType::Standard;
    lineType = lt >= 0 && lt <= 2 ? LineType(lt) : LineType::SingleLine;
    v.Field("readOnly", readOnly);
    v.Field("caretBlinkRate", caretBlinkRate);
    // The text is visited before characterLimit, so it can be cut only here, once the limit is
    // known.
    text_ = EncodeUtf8(Limit(DecodeUtf8(text_), characterLimit));
}

void InputField::Awake() {
    Selectable::Awake();
    // Fields can fill textComponent_ without going through set_textComponent, so rich text is
    // turned off here as well.
    if (Text* t = textComponent_.get()) t->set_supportRichText(false);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    if (focused_) DeactivateInputField();
}

}  // namespace engine
