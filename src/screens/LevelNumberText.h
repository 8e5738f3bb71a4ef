#pragma once
// Writes the number of the level being played into a label when the level starts ("LEVEL 3").

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tl {

class Text;

class LevelNumberText : public Component {
public:
    static void Reflect(TypeBuilder<LevelNumberText>& t);

protected:
    void OnStart() override;

private:
    Ref<Text> _text;
    std::string _prefix = "LEVEL";
};

} // namespace tl
