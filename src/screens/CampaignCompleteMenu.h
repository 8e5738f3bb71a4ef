#pragma once
// Marks the end of the campaign: at the start of the first level past it, once per save, a panel
// says the campaign is complete and that the levels now repeat with more stickmen, and pays a
// reward when claimed. The flag and the reward are saved together.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"

namespace tl {

class SceneObject;
class Text;
class UiRect;

class CampaignCompleteMenu : public Component {
public:
    void Claim();
    bool Shown() const { return _shown; }
    int Reward() const { return _reward; }
    // The claim button, while it can be pressed (for the bot and tests), else nothing.
    const UiRect* ClaimButton() const;

    static void Reflect(TypeBuilder<CampaignCompleteMenu>& t);

protected:
    void OnStart() override;

private:
    Ref<SceneObject> _panel;
    Ref<Text> _rewardText;
    Ref<UiRect> _claimButton;
    int _reward = 500;
    int _campaignLevels = 20; // the last level of the campaign
    bool _shown = false;
};

} // namespace tl
