/*
 * Spreads a string over the text slots, one code point each, and uses oldText to pulse only the
 * digits that changed: from "1.23k" to "1.24k" just the fourth slot moves.
 */
#include "framework/ui/TextMgr.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Utf8.h"
#include "engine/tween/Tween.h"

using namespace engine;

VT_REGISTER_COMPONENT(TextMgr)

void TextMgr::Start() { FindSlots(); }

void TextMgr::FindSlots() {
    if (found_) return;
    found_ = true;
    for (int i = 0; i < kSlots; ++i) {
        Transform* t = transform()->Find("Text" + std::to_string(i + 1));
        textArr[size_t(i)] = t ? t->gameObject()->GetComponent<Text>() : nullptr;
    }
}

void TextMgr::SetText(const std::string& tex) {
    FindSlots();  // a caller may write before the first frame
    const std::u32string chars = DecodeUtf8(tex);
    for (size_t i = 0; i < size_t(kSlots); ++i) {
        Text* slot = textArr[i].get();
        if (!slot) continue;
        if (i >= chars.size()) {
            // oldText stays as it was, so a slot that comes back with the same character does not
            // pulse.
            slot->gameObject()->SetActive(false);
            continue;
        }
        const char32_t c = chars[i];
        std::string one;
        AppendUtf8(one, c);
        slot->set_text(one);
        slot->gameObject()->SetActive(true);
        if (c != oldText[i] && c != U'.' && c != U'b' && c != U'k' && c != U'm') {
            Transform* t = slot->transform();
            // A pulse cut off midway would otherwise start at, say, 1.1 and swing back to that
            // size.
            Tweens::Kill(t);
            t->set_localScale(Vector3(1.0f));
            Tweens::Scale(t, 1.2f, 0.2f).SetLoops(2, LoopType::Yoyo);
        }
        oldText[i] = c;
    }
}
