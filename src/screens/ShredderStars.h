#pragma once
// The three star-point counters of a level and their gauges above the shredder. Star1 drains
// first.

#include "screens/FinishStar.h"
#include "ui/AppearKinds.h"

namespace tl {

struct LevelData;

class ShredderStars : public Component {
public:
    void Initialize(const LevelData& data);
    void Enable(float delay);
    void Disable(float delay);

    FinishStar* Star1() const { return _star1.Get(); }
    FinishStar* Star2() const { return _star2.Get(); }
    FinishStar* Star3() const { return _star3.Get(); }
    int Star1HP = 0;
    int Star2HP = 0;
    int Star3HP = 0;

    static void Reflect(TypeBuilder<ShredderStars>& t);

private:
    Ref<FinishStar> _star1;
    Ref<FinishStar> _star2;
    Ref<FinishStar> _star3;
    Ref<UIElement> _shredderStarsAppearer;
    float _starFillingDurationPerPercent = 0.025f;
};

} // namespace tl
