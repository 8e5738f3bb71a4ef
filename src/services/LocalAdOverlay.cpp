/*
 * Shows a local ad and keeps the player from closing it until a delay has passed. Show fills the
 * label, hides the close button and starts a routine that brings the button back; a click then
 * reaches Close through the reflected method name.
 */
#include "services/LocalAdOverlay.h"

#include "platform/outside/LocalAdMediation.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Check.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "ui/CustomButton.h"

#include <nlohmann/json.hpp>

namespace tl {

void LocalAdOverlay::Reflect(TypeBuilder<LocalAdOverlay>& t) {
    t.Field("_closeButton", &LocalAdOverlay::_closeButton)
        .Required()
        .Field("_label", &LocalAdOverlay::_label)
        .Required()
        .Method("Close", &LocalAdOverlay::Close);
}

void LocalAdOverlay::OnCreate() {
    SceneObject* close = _closeButton.Get();
    TL_CHECK(close, "_closeButton is not set");
    if (CustomButton* button = close->Get<CustomButton>())
        if (const MethodInfo* m = Type() ? Type()->FindMethod("Close") : nullptr)
            button->PointerClick().Add(*this, *m);
}

void LocalAdOverlay::Show(AdKind kind, const AdInfo& info, float closeButtonDelay) {
    if (Text* label = _label.Get())
        label->SetText(std::string(kind == AdKind::Rewarded ? "REWARDED AD" : "AD") + "\n" +
                       info.networkName);
    // Hidden before the routine starts, so CanClose answers false during the delay.
    if (SceneObject* close = _closeButton.Get()) close->SetActive(false);
    GetEngine().Events().Emit("ad_shown", {{"format", info.format}});
    StartRoutine(ShowingCloseButton(closeButtonDelay));
}

Routine LocalAdOverlay::ShowingCloseButton(float delay) {
    co_await RealSeconds{delay};
    // Resolved after the wait rather than before it, so no raw pointer is held across the
    // suspension.
    SceneObject* close = _closeButton.Get();
    TL_CHECK_CO(close, "_closeButton is not set");
    close->SetActive(true);
}

bool LocalAdOverlay::CanClose() const {
    const SceneObject* close = _closeButton.Get();
    return close && close->ActiveInHierarchy();
}

void LocalAdOverlay::Close() {
    if (_closed) return;
    // Set first, so a second click or a call made during the teardown does not report the closing
    // twice.
    _closed = true;
    GetEngine().Events().Emit("ad_closed");
    GetScene().Destroy(Object());
    // The cast gives null when another mediation service, or none, is installed; the overlay is
    // then removed without a report.
    if (auto* local = dynamic_cast<LocalAdMediation*>(Platform::Current().Services().adMediation.get()))
        local->CloseShownAd(true);
}

} // namespace tl
