/*
 * Composes the label once, at start, from the prefix, a space and the current level number;
 * without a label it does nothing.
 */
#include "screens/LevelNumberText.h"

#include "core/LevelManager.h"
#include "platform/ui/Graphic.h"

namespace tl {

void LevelNumberText::Reflect(TypeBuilder<LevelNumberText>& t) {
    t.Field("_text", &LevelNumberText::_text).Field("_prefix", &LevelNumberText::_prefix);
}

void LevelNumberText::OnStart() {
    if (Text* text = _text.Get()) text->SetText(_prefix + " " + std::to_string(CurrentLevelNumber()));
}

} // namespace tl
