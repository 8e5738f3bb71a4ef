#pragma once
// Shows and hides a widget with an animation between its appeared and disappeared looks: fades,
// scales or slides, on game or real time. Each animation starts from whatever look the widget has,
// takes a duration scaled to the distance still to cover, and tells listeners when it is done.
// The kinds below differ only in what a "look" is.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <memory>

namespace tl {

class AppearController : public Component {
public:
    enum class Timescale { Unscaled = 0, Scaled = 1 };

    void Enable(float delay);
    void Disable(float delay);
    virtual void SetManualAppearStep(float step);
    virtual void Initialize();

    float AppearingDuration() const { return _appearingDuration; }
    float DisappearingDuration() const { return _disappearingDuration; }
    bool IsInitialized() const { return _initialized; }
    bool IsAnimating() const;

    Timescale TimescaleType = Timescale::Scaled;

    static void Reflect(TypeBuilder<AppearController>& t);

protected:
    void OnCreate() override;

    virtual void SetDisappearedState() {}
    // The look, as the appear and disappear routines see it.
    virtual void CaptureStartLook() = 0;
    virtual bool EndsSilently(bool appear) const = 0;  // the start look already is the target
    virtual float RemainingAmount(bool appear) const = 0; // remaining / full amount
    virtual void StepLook(bool appear, float k) = 0;   // start + (target - start) * k
    virtual void SetTargetLook(bool appear) = 0;
    virtual void SetLookAt(float step) = 0;            // manual in-between look, step in [0, 1]

    Routine Waiting(float time);
    float DeltaTime() const;

private:
    Routine Appearing(float delay);
    Routine Disappearing(float delay, bool disableWhenFinish);
    Routine Animate(bool appear, float delay, bool disableWhenFinish);

    CallbackList _onEnabled;
    CallbackList _onDisabled;
    EasingCurve _appearingCurve;
    float _appearingDuration = 0.5f;
    EasingCurve _disappearingCurve;
    float _disappearingDuration = 0.5f;
    bool _disableWhenDisappear = true;

    std::unique_ptr<CustomCoroutine<float>> _appearing;
    std::unique_ptr<CustomCoroutine<float, bool>> _disappearing;
    bool _initialized = false;
};

template <> struct EnumNames<AppearController::Timescale> {
    static constexpr std::array<std::pair<const char*, AppearController::Timescale>, 2> values{
        {{"Unscaled", AppearController::Timescale::Unscaled}, {"Scaled", AppearController::Timescale::Scaled}}};
};

} // namespace tl
