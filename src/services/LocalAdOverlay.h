#pragma once
// A full-screen ad of the local ad-mediation service: a dark screen naming the ad, and a close
// button that appears after a few seconds of real time. Closing tells the service the ad was
// watched and removes the overlay.

#include "platform/outside/AdMediationService.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class Text;

class LocalAdOverlay : public Component {
public:
    void Show(AdKind kind, const AdInfo& info, float closeButtonDelay);
    void Close();
    bool CanClose() const;
    SceneObject* CloseButton() const { return _closeButton.Get(); }

    static void Reflect(TypeBuilder<LocalAdOverlay>& t);

protected:
    void OnCreate() override;

private:
    Routine ShowingCloseButton(float delay);

    Ref<SceneObject> _closeButton;
    Ref<Text> _label;
    bool _closed = false;
};

} // namespace tl
