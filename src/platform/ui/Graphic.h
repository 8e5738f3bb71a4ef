/*
 * Holds the state that drawing and hit testing read from a widget: colour, sprite and fill, text
 * style, and a group's opacity settings. Nothing here draws or lays out. A graphic's place comes
 * from a UiRect on the same object, and without one UiSystem's hit walk passes it by. Each Reflect
 * names its class's fields for the type registry, and derived widgets list only what they add to
 * Graphic.
 */
#pragma once
// A UI element that draws something with a colour: images and texts. Group opacity above it
// multiplies its alpha when drawn. `_raycastTarget` says whether it takes pointer presses.

#include "platform/math/Color.h"
#include "platform/ui/UiRect.h"

#include <string>

namespace tl {

class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool on) { _raycastTarget = on; }

    static void Reflect(TypeBuilder<Graphic>& t) {
        t.Field("_color", &Graphic::_color).Field("_raycastTarget", &Graphic::_raycastTarget);
    }

protected:
    Color _color{1.0f, 1.0f, 1.0f, 1.0f};
    // On by default, so even a decorative graphic with no PointerHandler above it counts as a hit
    // and keeps the press from the 3D scene.
    bool _raycastTarget = true;
};

enum class FillMethod { None = 0, Horizontal = 1, Vertical = 2, Radial360 = 3 };

// The row count is written out and must grow with the enum: a row too many does not compile, a row
// too few leaves an entry with a null name.
template <> struct EnumNames<FillMethod> {
    static constexpr std::array<std::pair<const char*, FillMethod>, 4> values{
        {{"None", FillMethod::None},
         {"Horizontal", FillMethod::Horizontal},
         {"Vertical", FillMethod::Vertical},
         {"Radial360", FillMethod::Radial360}}};
};

class Image : public Graphic {
public:
    const std::string& Sprite() const { return _sprite; }
    void SetSprite(std::string s) { _sprite = std::move(s); }
    float FillAmount() const { return _fillAmount; }
    // Clamps to 0..1: 1.3 is stored as 1, -0.2 as 0. Reflect hands out the field itself, past this
    // clamp, and so states the range again.
    void SetFillAmount(float f) { _fillAmount = f < 0 ? 0 : (f > 1 ? 1 : f); }
    FillMethod GetFillMethod() const { return _fillMethod; }
    int FillOrigin() const { return _fillOrigin; }

    static void Reflect(TypeBuilder<Image>& t) {
        t.Field("_sprite", &Image::_sprite)
            .Field("_fillAmount", &Image::_fillAmount)
            .Range(0, 1)
            .Field("_fillMethod", &Image::_fillMethod)
            .Field("_fillOrigin", &Image::_fillOrigin);
    }

private:
    std::string _sprite; // empty: a plain rectangle
    float _fillAmount = 1.0f;
    FillMethod _fillMethod = FillMethod::None;
    int _fillOrigin = 0;
};

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };

template <> struct EnumNames<TextAlignment> {
    static constexpr std::array<std::pair<const char*, TextAlignment>, 3> values{
        {{"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}}};
};

class Text : public Graphic {
public:
    const std::string& GetText() const { return _text; }
    void SetText(std::string t) { _text = std::move(t); }
    float FontSize() const { return _fontSize; }
    void SetFontSize(float s) { _fontSize = s; }
    TextAlignment Alignment() const { return _alignment; }
    Color OutlineColor() const { return _outlineColor; }
    float OutlineWidth() const { return _outlineWidth; }

    static void Reflect(TypeBuilder<Text>& t) {
        t.Field("_text", &Text::_text)
            .Field("_fontSize", &Text::_fontSize)
            .Min(0)
            .Field("_alignment", &Text::_alignment)
            .Field("_outlineColor", &Text::_outlineColor)
            .Field("_outlineWidth", &Text::_outlineWidth);
    }

private:
    std::string _text;
    float _fontSize = 48.0f;
    TextAlignment _alignment = TextAlignment::Center;
    // Opaque black, yet unseen while the width below is 0.
    Color _outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float _outlineWidth = 0.0f; // in reference units; 0: no outline
};

// Multiplies the alpha of everything below it; `_blocksRaycasts` off lets presses through.
class GroupOpacity : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float a) { _alpha = a; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool on) { _blocksRaycasts = on; }
    bool Interactable() const { return _interactable; }

    static void Reflect(TypeBuilder<GroupOpacity>& t) {
        t.Field("_alpha", &GroupOpacity::_alpha)
            .Field("_blocksRaycasts", &GroupOpacity::_blocksRaycasts)
            .Field("_interactable", &GroupOpacity::_interactable);
    }

private:
    // Nested groups multiply: 0.5 inside 0.5 gives 0.25. Hit testing does not read this, so
    // graphics faded to 0 still take presses while `_blocksRaycasts` is on.
    float _alpha = 1.0f;
    // Off covers the whole subtree: the hit walk carries it down, and a nested group that is on
    // cannot bring presses back.
    bool _blocksRaycasts = true;
    bool _interactable = true;
};

// The product of the group opacities from `object` up to its canvas.
float InheritedAlpha(const SceneObject& object);

} // namespace tl
