/*
 * Shows the full look of a marker, either by switching the two objects directly or by handing the
 * work to the appearer.
 */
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
        .Field("_fullStarAppearer", &Icon::_fullStarAppearer)
        .Required();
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
    // This path leaves `_fullIcon` and `_emptyIcon` untouched; the appearer is initialized before
    // it is enabled, on every call.
    UIElement* appearer = _fullStarAppearer.Get();
    TL_CHECK(appearer, "_fullStarAppearer is not set");
    appearer->Initialize();
    appearer->Enable(0.0f);
}

} // namespace tl
