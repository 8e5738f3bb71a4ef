/*
 * Decides at scene start, from the saved general data, whether to open the end-of-campaign panel,
 * and pays its reward when the player claims it. OnStart raises _shown, which both ClaimButton and
 * Claim test; Claim lowers it before doing anything else, so a second press pays nothing. With no
 * SaveLoadManager the panel stays shut.
 */
#include "screens/CampaignCompleteMenu.h"

#include "core/SaveLoadManager.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiRect.h"
#include "screens/StringTool.h"
#include "screens/WalletController.h"
#include "ui/AppearController.h"

#include <nlohmann/json.hpp>

namespace tl {

void CampaignCompleteMenu::Reflect(TypeBuilder<CampaignCompleteMenu>& t) {
    t.Field("_panel", &CampaignCompleteMenu::_panel)
        .Required()
        .Field("_rewardText", &CampaignCompleteMenu::_rewardText)
        .Required()
        .Field("_claimButton", &CampaignCompleteMenu::_claimButton)
        .Required()
        .Field("_reward", &CampaignCompleteMenu::_reward)
        .Min(0)
        .Field("_campaignLevels", &CampaignCompleteMenu::_campaignLevels)
        .Min(1)
        .Method("Claim", &CampaignCompleteMenu::Claim);
}

void CampaignCompleteMenu::OnStart() {
    const SaveLoadManager* saves = SaveLoadManager::Instance();
    if (!saves) return;
    const JsonGeneralData& data = saves->GeneralData();
    // With _campaignLevels at 20, level 20 still returns here and level 21 opens the panel.
    if (data.CampaignCompleteShown || data.CurrentLevel <= _campaignLevels) return;
    _shown = true;
    _rewardText->SetText(StringTool::GetShortenStringValue(_reward));
    _panel->SetActive(true);
    GetEngine().Events().Emit("campaign_complete", {{"level", data.CurrentLevel}, {"reward", _reward}});
}

const UiRect* CampaignCompleteMenu::ClaimButton() const {
    const UiRect* button = _claimButton.Get();
    // The button counts as pressable only while the panel is up and its appear animation, if it
    // has one, has ended.
    if (!_shown || !button->Object().ActiveInHierarchy()) return nullptr;
    if (const AppearController* a = button->Object().Get<AppearController>(); a && a->IsAnimating())
        return nullptr;
    return button;
}

void CampaignCompleteMenu::Claim() {
    if (!_shown) return;
    _shown = false;
    // The flag goes first: a crash between the two saves can lose the reward, never pay it twice.
    if (SaveLoadManager* saves = SaveLoadManager::Instance()) {
        // A whole copy is edited and handed back, so the other saved fields keep their values.
        JsonGeneralData data = saves->GeneralData();
        data.CampaignCompleteShown = true;
        saves->SaveGeneralData(data);
    }
    WalletController* wallet = GetScene().FindFirst<WalletController>();
    if (wallet) {
        wallet->AddMoney(static_cast<float>(_reward));
        wallet->StartAccrual();
    }
    _panel->SetActive(false);
    GetEngine().Events().Emit("campaign_reward_claimed",
                              {{"reward", _reward}, {"balance", wallet ? wallet->Money() : 0}});
}

} // namespace tl
