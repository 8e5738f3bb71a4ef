#pragma once
// One star gauge: a filled image whose fill is the share of the star's points left. Drains on
// real time, so it moves while the game is frozen.

#include "core/CustomCoroutine.h"
#include "platform/ui/Graphic.h"

#include <memory>

namespace tl {

class FinishStar : public Component {
public:
    void Initialize(int HP, float fillDurationPerPercent);
    void UpdateFilling(int currentHP, bool instantFilling);
    float Fill() const { return _fullStar->FillAmount(); }

    static void Reflect(TypeBuilder<FinishStar>& t) {
        t.Field("_fullStar", &FinishStar::_fullStar).Required();
    }

private:
    Routine Filling(float finalFillAmount);

    Ref<Image> _fullStar;
    float _fillDurationPerPercent = 0.025f;
    int _defaultHP = 1;
    std::unique_ptr<CustomCoroutine<float>> _filling;
};

} // namespace tl
