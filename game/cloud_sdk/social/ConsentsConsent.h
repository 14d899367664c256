#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "cloud_sdk/core/Proxy.h"
#include "cloud_sdk/social/ConsentsSection.h"

namespace Zelk
{

/// `Consents.Consent`: one consent with its version, the answer given, its text sections, further
/// properties, grants and modification stamp. Its properties make no disposed check; the containers
/// read out are copies, so changing one changes nothing in the record.
class ConsentsConsent : public Proxy
{
public:
    static constexpr const char* CLASS_NAME = "Consent";

    enum class Answer : std::int32_t
    {
        NotAnswered = 0,
        Obsolete = 1,
        Yes = 2,
        No = 3,
    };

    using Sections = std::optional<std::vector<ConsentsSection>>;
    using Properties = std::optional<std::map<std::string, std::string>>;
    using Grants = std::optional<std::vector<std::string>>;

    /// A new owned consent. An absent section or grant list raises ArgumentNullException for "c", an
    /// absent property map NullReferenceException, before the native record is made.
    ConsentsConsent(const std::string& id, const std::string& version, Answer answer, const Sections& sections,
                    const Properties& properties, const Grants& grants, std::int64_t modified);
    /// An owned native copy; raises a pending native error.
    ConsentsConsent(const ConsentsConsent& other);
    ConsentsConsent(ConsentsConsent&&) noexcept = default;
    ConsentsConsent& operator=(ConsentsConsent&&) noexcept = default;
    /// Wraps a native consent; owns it when cMemoryOwn.
    ConsentsConsent(void* cPtr, bool cMemoryOwn);

    std::string GetId() const;
    void SetId(const std::string& value);
    std::string GetVersion() const;
    void SetVersion(const std::string& value);
    /// Passed through unchanged, also outside the known values.
    Answer GetAnswer() const;
    void SetAnswer(Answer value);
    std::int64_t GetModified() const;
    void SetModified(std::int64_t value);
    /// Owned copies of the sections; absent when the record keeps none.
    Sections GetSections() const;
    void SetSections(const Sections& value);
    Properties GetProperties() const;
    void SetProperties(const Properties& value);
    Grants GetGrants() const;
    void SetGrants(const Grants& value);
};

} // namespace Zelk
