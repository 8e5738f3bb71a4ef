#pragma once
// The consent screen: title, message, accept and decline buttons and the terms-of-service and
// privacy-policy links. When it is created it wires its buttons; a link button with an empty
// link does nothing.

#include "platform/scene/Component.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "services/ConsentValue.h"
#include "ui/CustomButton.h"

#include <string>

namespace tl {

class GDPR_screen_handler : public Component {
public:
    ConsentValue GetConsentValue() const { return m_currentConsent; }
    void AcepteConsent();
    void DeclineConsent();
    void OpenLink(const std::string& link);
    void OpenTermsOfService() { OpenLink(m_termsOfService_Link); }
    void OpenPrivacyPolicy() { OpenLink(m_privacyPolicy_Link); }

    CustomButton* AcceptButton() const { return _acceptButton.Get(); }
    CustomButton* DeclineButton() const { return _declineButton.Get(); }
    CustomButton* TermsOfServiceButton() const { return _termsOfServiceButton.Get(); }
    CustomButton* PrivacyPolicyButton() const { return _privacyPolicyButton.Get(); }

    static void Reflect(TypeBuilder<GDPR_screen_handler>& t);

protected:
    void OnCreate() override;

private:
    Ref<CustomButton> _acceptButton;
    Ref<Image> _acceptButtonShadow;
    Ref<Text> _acceptButtonText;
    Ref<CustomButton> _declineButton;
    Ref<Image> _messagePanel;
    Ref<Image> _messagePanelShadow;
    Ref<Text> _titleText;
    Ref<Text> _titleTextShadow;
    Ref<Text> _messageText;
    Ref<Text> _messageTextShadow;
    Ref<CustomButton> _termsOfServiceButton;
    Ref<CustomButton> _privacyPolicyButton;
    std::string m_termsOfService_Link;
    std::string m_privacyPolicy_Link;
    ConsentValue m_currentConsent = ConsentValue::none;
};

} // namespace tl
