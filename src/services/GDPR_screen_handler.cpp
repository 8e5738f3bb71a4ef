/*
 * Records the player's consent choice and opens the legal links from button clicks. Handlers are
 * found by name in the reflected type, so Reflect and the wiring in OnCreate depend on the same
 * method names. A choice stays in this object until it is read through GetConsentValue; nothing
 * here saves it or closes the screen. Both links share one path, which reports a link as opened
 * after the platform has accepted it.
 */
#include "services/GDPR_screen_handler.h"

#include "platform/outside/LinkOpener.h"
#include "platform/outside/Platform.h"
#include "platform/scene/Engine.h"
#include "platform/ui/Graphic.h"
#include "services/VantrelLogger.h"
#include "ui/CustomButton.h"

#include <nlohmann/json.hpp>

namespace tl {

void GDPR_screen_handler::Reflect(TypeBuilder<GDPR_screen_handler>& t) {
    using H = GDPR_screen_handler;
    t.Field("_acceptButton", &H::_acceptButton)
        .Required()
        .Field("_acceptButtonShadow", &H::_acceptButtonShadow)
        .Required()
        .Field("_acceptButtonText", &H::_acceptButtonText)
        .Required()
        .Field("_declineButton", &H::_declineButton)
        .Required()
        .Field("_messagePanel", &H::_messagePanel)
        .Required()
        .Field("_messagePanelShadow", &H::_messagePanelShadow)
        .Required()
        .Field("_titleText", &H::_titleText)
        .Required()
        .Field("_titleTextShadow", &H::_titleTextShadow)
        .Required()
        .Field("_messageText", &H::_messageText)
        .Required()
        .Field("_messageTextShadow", &H::_messageTextShadow)
        .Required()
        .Field("_termsOfServiceButton", &H::_termsOfServiceButton)
        .Required()
        .Field("_privacyPolicyButton", &H::_privacyPolicyButton)
        .Required()
        .Field("m_termsOfService_Link", &H::m_termsOfService_Link)
        .Field("m_privacyPolicy_Link", &H::m_privacyPolicy_Link)
        .Method("AcepteConsent", &H::AcepteConsent)
        .Method("DeclineConsent", &H::DeclineConsent)
        .Method("OpenTermsOfService", &H::OpenTermsOfService)
        .Method("OpenPrivacyPolicy", &H::OpenPrivacyPolicy);
}

void GDPR_screen_handler::OnCreate() {
    // The name must match a string registered with Method in Reflect: a lookup that finds nothing
    // leaves the button unwired, without an error.
    auto wire = [this](const Ref<CustomButton>& button, const char* method) {
        if (CustomButton* b = button.Get())
            if (const MethodInfo* m = Type() ? Type()->FindMethod(method) : nullptr)
                b->PointerClick().Add(*this, *m);
    };
    wire(_acceptButton, "AcepteConsent");
    wire(_declineButton, "DeclineConsent");
    // With an empty link the handler is not attached, so a click cannot send OpenLink an empty
    // address.
    if (!m_termsOfService_Link.empty()) wire(_termsOfServiceButton, "OpenTermsOfService");
    if (!m_privacyPolicy_Link.empty()) wire(_privacyPolicyButton, "OpenPrivacyPolicy");
}

void GDPR_screen_handler::AcepteConsent() {
    // The last click wins: a later choice overwrites an earlier one, and the value is none until
    // the first.
    m_currentConsent = ConsentValue::accepted;
}
void GDPR_screen_handler::DeclineConsent() {
    m_currentConsent = ConsentValue::declined;
}

void GDPR_screen_handler::OpenLink(const std::string& link) {
    // A refused link leaves a warning in the log and no "link_opened" record.
    if (!Platform::Current().Links().OpenLink(link)) {
        VantrelLogger::LogMessage("Not a web link, not opened: " + link, VantrelLogLevel::Debug,
                                  V_LogType::Warning);
        return;
    }
    GetEngine().Events().Emit("link_opened", {{"link", link}});
}

} // namespace tl
