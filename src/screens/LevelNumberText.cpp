/*
 * Joins the prefix, a space and the level number once, at start; a later change of either does not
 * reach the label.
 */
#include "screens/LevelNumberText.h"

#include "core/LevelManager.h"
#include "platform/ui/Graphic.h"

namespace tl {

void LevelNumberText::Reflect(TypeBuilder<LevelNumberText>& t) {
    t.Field("_text", &LevelNumberText::_text).Required().Field("_prefix", &LevelNumberText::_prefix);
}

void LevelNumberText::OnStart() {
    _text->SetText(_prefix + " " + std::to_string(CurrentLevelNumber()));
}

} // namespace tl
