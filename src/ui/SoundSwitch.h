#pragma once
// An on/off button for the sounds or for the music: flips the audio service's switch, stores the
// choice in the preferences and shows the icon of the new state.

#include "platform/scene/Component.h"
#include "platform/scene/EngineObject.h"
#include "platform/scene/TypeRegistry.h"

#include <string>

namespace tl {

class Image;

enum class SoundSwitchKind { Sound, Music };

template <> struct EnumNames<SoundSwitchKind> {
    static constexpr std::array<std::pair<const char*, SoundSwitchKind>, 2> values{
        {{"Sound", SoundSwitchKind::Sound}, {"Music", SoundSwitchKind::Music}}};
};

class SoundSwitch : public Component {
public:
    void Switch();
    bool IsOn() const;

    static void Reflect(TypeBuilder<SoundSwitch>& t);

protected:
    void OnStart() override;

private:
    void ShowState();

    SoundSwitchKind _kind = SoundSwitchKind::Sound;
    Ref<Image> _buttonImage;
    std::string _onSprite;
    std::string _offSprite;
};

} // namespace tl
