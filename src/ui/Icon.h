#pragma once
// A marker with two looks, full and empty: the upgrade stars of the trap and shop cards and the
// post status icons. The full look either replaces the empty one at once or animates in over it.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class SceneObject;
class UIElement;

class Icon : public Component {
public:
    // With `instant` the full look is switched on and the empty one off; otherwise the full look
    // animates in through its appearer and the empty look stays on beneath it.
    void EnableFullSprite(bool instant);

    static void Reflect(TypeBuilder<Icon>& t);

private:
    Ref<SceneObject> _fullIcon;
    Ref<SceneObject> _emptyIcon;
    Ref<UIElement> _fullStarAppearer;
};

} // namespace tl
