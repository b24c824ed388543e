#pragma once
// Base of the controls: interactable flag (also switched off by canvas groups above), the
// pressed / disabled look (colour tint of the target graphic, sprite swap, or a press scale),
// and selection by the event system when pressed.
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Sprite;

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color pressedColor{0.7843137f, 0.7843137f, 0.7843137f, 1};
    Color selectedColor{0.9607843f, 0.9607843f, 0.9607843f, 1};
    Color disabledColor{0.7843137f, 0.7843137f, 0.7843137f, 0.5019608f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f;
};

struct SpriteState {
    Sprite* highlightedSprite = nullptr;
    Sprite* pressedSprite = nullptr;
    Sprite* selectedSprite = nullptr;
    Sprite* disabledSprite = nullptr;
};

class Selectable : public MonoBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
    VT_COMPONENT(Selectable)
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2, Animation = 3, Scale = 4 };
    enum class State { Normal, Highlighted, Pressed, Selected, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    SpriteState spriteState;
    Vector3 pressedScale{0.9f, 0.9f, 1.0f};  // for the scale transition

    bool interactable() const { return interactable_; }
    void set_interactable(bool b);
    // Interactable and not switched off by a canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return isActiveAndEnabled() && isPointerDown_ && isPointerInside_; }
    Graphic* targetGraphic() const { return targetGraphic_.get(); }
    void set_targetGraphic(Graphic* g);
    State currentState() const;
    void Select();

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;
    void OnSelect() override;
    void OnDeselect() override;

    void Fields(FieldVisitor& v) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    void ApplyState(bool force);

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool isPointerDown_ = false;
    bool isPointerInside_ = false;
    bool hasSelection_ = false;
    int appliedState_ = -1;
    Sprite* normalSprite_ = nullptr;
    bool scaled_ = false;
    Vector3 restScale_{1.0f};
};

}  // namespace engine
