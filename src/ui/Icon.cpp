#include "ui/Icon.h"

#include "platform/scene/Check.h"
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
        SceneObject* full = _fullIcon.Get();
        SceneObject* empty = _emptyIcon.Get();
        TL_CHECK(full && empty, "_fullIcon or _emptyIcon is not set");
        full->SetActive(true);
        empty->SetActive(false);
        return;
    }
    if (UIElement* appearer = _fullStarAppearer.Get()) {
        appearer->Initialize();
        appearer->Enable(0.0f);
    }
}

} // namespace tl
