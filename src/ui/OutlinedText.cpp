/*
 * Keeps one value and writes it to both labels: OnCreate writes it with the font size and front
 * colour, and SetText later changes the value alone.
 */
#include "ui/OutlinedText.h"

#include "platform/scene/Check.h"
#include "platform/ui/Graphic.h"

namespace tl {

void OutlinedText::Reflect(TypeBuilder<OutlinedText>& t) {
    t.Field("_value", &OutlinedText::_value)
        .Field("_fontSize", &OutlinedText::_fontSize)
        .Min(0)
        .Field("_textColor", &OutlinedText::_textColor)
        .Field("_outline", &OutlinedText::_outline)
        .Required()
        .Field("_text", &OutlinedText::_text)
        .Required()
        .Method("SetText", &OutlinedText::SetText);
}

void OutlinedText::OnCreate() {
    WriteSettingsToLabels();
}

void OutlinedText::SetText(const std::string& text) {
    // Stored as well as shown, so a text set before OnCreate is written again there and not lost.
    _value = text;
    Text* outline = _outline.Get();
    TL_CHECK(outline, "_outline is not set");
    outline->SetText(_value);
    Text* front = _text.Get();
    TL_CHECK(front, "_text is not set");
    front->SetText(_value);
}

void OutlinedText::WriteSettingsToLabels() {
    for (Text* label : {_outline.Get(), _text.Get()}) {
        // A missing label does not keep the other from getting its value and size.
        if (!label) continue;
        label->SetText(_value);
        label->SetFontSize(_fontSize);
    }
    Text* front = _text.Get();
    TL_CHECK(front, "_text is not set");
    front->SetColor(_textColor);
}

} // namespace tl
