#pragma once
// Shows and hides a widget with an animation between its appeared and disappeared looks: fades,
// scales or slides, on game or real time. Each animation starts from whatever look the widget has,
// takes a duration scaled to the distance still to cover, and tells listeners when it is done.
// The kinds differ only in what a "look" is; InterpolatingAppearController below is what they share.

#include "core/CustomCoroutine.h"
#include "platform/math/EasingCurve.h"
#include "platform/scene/CallbackList.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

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
    virtual bool EndsSilently(bool appear) const = 0;     // the start look already is the target
    virtual float RemainingAmount(bool appear) const = 0; // remaining / full amount
    virtual void StepLook(bool appear, float k) = 0;      // start + (target - start) * k
    virtual void SetTargetLook(bool appear) = 0;
    virtual void SetLookAt(float step) = 0; // manual in-between look, step in [0, 1]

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
        {{"Unscaled", AppearController::Timescale::Unscaled},
         {"Scaled", AppearController::Timescale::Scaled}}};
};

// The look a fraction k of the way from one look to another. A list of looks moves element by
// element, into `out` so that a list of the same length reuses its storage.
template <class Look> void LookBetween(const Look& from, const Look& to, float k, Look& out) {
    out = from + (to - from) * k;
}
inline void LookBetween(const std::vector<float>& from, const std::vector<float>& to, float k,
                        std::vector<float>& out) {
    out.resize(from.size());
    for (size_t i = 0; i < from.size(); ++i)
        out[i] = from[i] + (to[i] - from[i]) * k;
}

// An appear controller whose look is one value of type Look, moved in a straight line from the look
// the widget has when an animation starts to its appeared or disappeared look. A kind says how the
// look is read from the widget and written to it, what its two target looks are and how far apart
// two looks are; an animation lasts its authored duration times the distance still to cover over
// FullDistance(). A look already at its target ends the animation at once, without a notification.
template <class Look> class InterpolatingAppearController : public AppearController {
protected:
    virtual void ReadLook(Look& look) const = 0;
    virtual void WriteLook(const Look& look) = 0;
    virtual float LookDistance(const Look& a, const Look& b) const = 0;
    virtual const Look& TargetLook(bool appear) const = 0;
    // The distance that takes the whole duration: by default, from one target to the other.
    virtual float FullDistance() const { return LookDistance(TargetLook(true), TargetLook(false)); }

    void SetDisappearedState() override { WriteLook(TargetLook(false)); }
    void CaptureStartLook() override { ReadLook(_startLook); }
    bool EndsSilently(bool appear) const override {
        return LookDistance(TargetLook(appear), _startLook) == 0.0f;
    }
    float RemainingAmount(bool appear) const override {
        return LookDistance(TargetLook(appear), _startLook) / FullDistance();
    }
    void StepLook(bool appear, float k) override { WriteBetween(_startLook, TargetLook(appear), k); }
    void SetTargetLook(bool appear) override { WriteLook(TargetLook(appear)); }
    void SetLookAt(float step) override { WriteBetween(TargetLook(false), TargetLook(true), step); }

private:
    void WriteBetween(const Look& from, const Look& to, float k) {
        LookBetween(from, to, k, _betweenLook);
        WriteLook(_betweenLook);
    }

    Look _startLook{};
    Look _betweenLook{};
};

} // namespace tl
