#pragma once
// A frame-rate readout for testing: shows the rate of the last frame every `_refreshRate`
// seconds of real time, and optionally caps the application's frame rate. It switches itself off
// when its label is not shown.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class Text;

class FPS_Counter : public Component {
public:
    static void Reflect(TypeBuilder<FPS_Counter>& t);

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void ApplyFrameLimit() const;

    Ref<Text> _frameRateText; // optional: without a shown label the counter switches itself off
    float _refreshRate = 0.5f;
    bool _useFrameLimit = false;
    int _frameLimit = 60;
    double _timer = 0.0;
};

} // namespace tl
