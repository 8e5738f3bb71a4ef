#pragma once
// The anonymous identity: a user id and the consent answer, which can be set only once.

#include <string>

namespace tl {

class AnonymusUserData {
public:
    AnonymusUserData() = default;
    AnonymusUserData(std::string newUuid, int consentStatus)
        : m_uuid(std::move(newUuid)), m_consentSatus(consentStatus) {}

    const std::string& UUID() const { return m_uuid; }
    int ConsentStaus() const { return m_consentSatus; }
    // Keeps an answer already given (and logs the refusal).
    void UpdateConsentStatus(int newStatus);

private:
    friend class ExternalData;
    std::string m_uuid;
    int m_consentSatus = 0;
};

} // namespace tl
