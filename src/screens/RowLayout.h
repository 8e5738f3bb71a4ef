#pragma once
// Places the switched-on children of a widget side by side, centred on it, in sibling order: the
// offered cards of the card panel and the stars of a card. Only the horizontal anchored position
// is written, so a button's press offset (downwards) is left alone.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class RowLayout : public Component {
public:
    // Lays the row out now (it is also laid out after every frame).
    void Arrange();

    static void Reflect(TypeBuilder<RowLayout>& t) { t.Field("_spacing", &RowLayout::_spacing); }

protected:
    void OnAfterFrame() override { Arrange(); }

private:
    float _spacing = 24.0f; // between neighbours, in reference units
};

} // namespace tl
