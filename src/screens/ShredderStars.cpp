/*
 * Copies a level's three star values into public counters, hands the same values to the gauges and
 * writes the remaining total as a row of hearts. The counters are changed from outside, so the
 * text is not pushed: after each frame the total is compared with the one last written.
 */
#include "screens/ShredderStars.h"

#include "enemies/LevelData.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tl {

void ShredderStars::Reflect(TypeBuilder<ShredderStars>& t) {
    t.Field("Star1", &ShredderStars::_star1)
        .Required()
        .Field("Star2", &ShredderStars::_star2)
        .Required()
        .Field("Star3", &ShredderStars::_star3)
        .Required()
        .Field("_shredderStarsAppearer", &ShredderStars::_shredderStarsAppearer)
        .Required()
        .Field("_starFillingDurationPerPercent", &ShredderStars::_starFillingDurationPerPercent)
        .Min(0)
        .Field("_pointsText", &ShredderStars::_pointsText)
        .Required();
}

// A counter below zero counts as zero and takes nothing from the others: -1, 2 and 3 give 5.
int ShredderStars::PointsLeft() const {
    // Added in 64 bits: the level table bounds each star from below only.
    const int64_t sum = int64_t{std::max(Star1HP, 0)} + std::max(Star2HP, 0) + std::max(Star3HP, 0);
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}

// 3 gives three hearts, 25 gives twenty hearts followed by " 25", and zero or less gives an empty
// string.
std::string ShredderStars::Hearts(int points) {
    // A level's points are a few each; a table entry far beyond that still gets a readable row.
    constexpr int MOST_HEARTS = 20;
    std::string hearts;
    for (int i = 0; i < std::min(points, MOST_HEARTS); ++i)
        hearts += "\xE2\x99\xA5"; // U+2665, a black heart, in UTF-8
    if (points > MOST_HEARTS) hearts += " " + std::to_string(points);
    return hearts;
}

// The shown total starts at -1, which PointsLeft cannot return, so the first comparison writes the
// text.
void ShredderStars::OnAfterFrame() {
    if (PointsLeft() != _shownPoints) ShowPointsLeft();
}

void ShredderStars::ShowPointsLeft() {
    _shownPoints = PointsLeft();
    _pointsText->SetText(Hearts(_shownPoints));
}

void ShredderStars::Initialize(const LevelData& data) {
    _shredderStarsAppearer->Initialize();
    Star1HP = data.Star1;
    Star2HP = data.Star2;
    Star3HP = data.Star3;
    _star1->Initialize(Star1HP, _starFillingDurationPerPercent);
    _star2->Initialize(Star2HP, _starFillingDurationPerPercent);
    _star3->Initialize(Star3HP, _starFillingDurationPerPercent);
    ShowPointsLeft();
}

void ShredderStars::Enable(float delay) {
    _shredderStarsAppearer->Enable(delay);
}

void ShredderStars::Disable(float delay) {
    _shredderStarsAppearer->Disable(delay);
}

} // namespace tl
