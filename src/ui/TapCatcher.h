#pragma once
// A see-through tap area: a click anywhere on its rectangle invokes `_onTapped`, and the press
// still reaches the 3D scene, so a tap beside a panel both closes it and acts on the level.

#include "platform/scene/CallbackList.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/PointerHandler.h"

namespace tl {

class TapCatcher : public PointerHandler {
public:
    void OnPointerClick(const PointerEvent& e) override;
    bool LetsPressThrough() const override { return true; }

    static void Reflect(TypeBuilder<TapCatcher>& t);

private:
    CallbackList _onTapped;
};

} // namespace tl
