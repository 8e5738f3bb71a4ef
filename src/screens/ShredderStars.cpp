/*
 * Passes a level's three star values to the three finish stars, and passes show and hide calls on
 * to a single UIElement. Initialize supplies the values from the level data; Enable and Disable
 * touch only that element, not the stars.
 */
#include "screens/ShredderStars.h"

#include "enemies/LevelData.h"

namespace tl {

void ShredderStars::Reflect(TypeBuilder<ShredderStars>& t) {
    t.Field("Star1", &ShredderStars::_star1)
        .Field("Star2", &ShredderStars::_star2)
        .Field("Star3", &ShredderStars::_star3)
        .Field("_shredderStarsAppearer", &ShredderStars::_shredderStarsAppearer)
        .Field("_starFillingDurationPerPercent", &ShredderStars::_starFillingDurationPerPercent)
        .Min(0);
}

void ShredderStars::Initialize(const LevelData& data) {
    if (UIElement* e = _shredderStarsAppearer.Get()) e->Initialize();
    Star1HP = data.Star1;
    Star2HP = data.Star2;
    Star3HP = data.Star3;
    // The stars differ in their value but share one filling duration per percent. A star that is
    // not set is skipped without affecting the others.
    if (FinishStar* s = _star1.Get()) s->Initialize(Star1HP, _starFillingDurationPerPercent);
    if (FinishStar* s = _star2.Get()) s->Initialize(Star2HP, _starFillingDurationPerPercent);
    if (FinishStar* s = _star3.Get()) s->Initialize(Star3HP, _starFillingDurationPerPercent);
}

void ShredderStars::Enable(float delay) {
    if (UIElement* e = _shredderStarsAppearer.Get()) e->Enable(delay);
}

void ShredderStars::Disable(float delay) {
    if (UIElement* e = _shredderStarsAppearer.Get()) e->Disable(delay);
}

} // namespace tl
