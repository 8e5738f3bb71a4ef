#pragma once
// A text drawn twice, one label over the other, the lower one styled as its outline. Both labels
// always show the same value and font size; only the front label takes `_textColor`, the outline
// keeps its own colour.

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tl {

class Text;

class OutlinedText : public Component {
public:
    void SetText(const std::string& text);
    const std::string& Value() const { return _value; }

    static void Reflect(TypeBuilder<OutlinedText>& t);

protected:
    // The data file stands in for the editor, which writes every change of the settings to the
    // labels; doing the same once here keeps labels and settings in agreement.
    void OnCreate() override;

private:
    void WriteSettingsToLabels();

    std::string _value;
    float _fontSize = 140.0f;
    Color _textColor = COLOR_WHITE;
    Ref<Text> _outline;
    Ref<Text> _text;
};

} // namespace tl
