#pragma once
// The three star-point counters of a level and their gauges above the shredder. Star1 drains
// first. Beside the gauges, which drain by shares of a star, a heart for every point left counts
// the lives: each stickman that gets through takes one, and the last one lost loses the level.

#include "screens/FinishStar.h"
#include "ui/AppearKinds.h"

#include <string>

namespace tl {

struct LevelData;
class Text;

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
    int PointsLeft() const;
    // "♥" once per point left: what the hearts show.
    static std::string Hearts(int points);

    static void Reflect(TypeBuilder<ShredderStars>& t);

protected:
    // The counters are taken by the finish screen; the hearts follow them.
    void OnAfterFrame() override;

private:
    void ShowPointsLeft();

    Ref<FinishStar> _star1;
    Ref<FinishStar> _star2;
    Ref<FinishStar> _star3;
    Ref<UIElement> _shredderStarsAppearer;
    float _starFillingDurationPerPercent = 0.025f;
    Ref<Text> _pointsText;
    int _shownPoints = -1;
};

} // namespace tl
