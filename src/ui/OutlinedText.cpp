#include "ui/OutlinedText.h"

#include "platform/ui/Graphic.h"

namespace tl {

void OutlinedText::Reflect(TypeBuilder<OutlinedText>& t) {
    t.Field("_value", &OutlinedText::_value)
        .Field("_fontSize", &OutlinedText::_fontSize)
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
    _value = text;
    if (Text* outline = _outline.Get()) outline->SetText(_value);
    if (Text* front = _text.Get()) front->SetText(_value);
}

void OutlinedText::WriteSettingsToLabels() {
    for (Text* label : {_outline.Get(), _text.Get()}) {
        if (!label) continue;
        label->SetText(_value);
        label->SetFontSize(_fontSize);
    }
    if (Text* front = _text.Get()) front->SetColor(_textColor);
}

} // namespace tl
