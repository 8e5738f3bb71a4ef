#include "ui/Icon.h"

#include "platform/scene/SceneObject.h"
#include "ui/AppearKinds.h"

namespace tl {

void Icon::Reflect(TypeBuilder<Icon>& t) {
    t.Field("_fullIcon", &Icon::_fullIcon)
        .Required()
        .Field("_emptyIcon", &Icon::_emptyIcon)
        .Required()
        .Field("_fullStarAppearer", &Icon::_fullStarAppearer);
}

void Icon::EnableFullSprite(bool instant) {
    if (instant) {
        if (SceneObject* full = _fullIcon.Get()) full->SetActive(true);
        if (SceneObject* empty = _emptyIcon.Get()) empty->SetActive(false);
        return;
    }
    if (UIElement* appearer = _fullStarAppearer.Get()) {
        appearer->Initialize();
        appearer->Enable(0.0f);
    }
}

} // namespace tl
