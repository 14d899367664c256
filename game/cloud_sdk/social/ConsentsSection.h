#pragma once

#include <string>

#include "cloud_sdk/core/Proxy.h"

namespace Zelk
{

/// `Consents.Section`: one text section of a consent. Its properties make no disposed check (a
/// disposed record reaches the library with address 0, which refuses it); each raises a pending
/// native error.
class ConsentsSection : public Proxy
{
public:
    static constexpr const char* CLASS_NAME = "Section";

    /// A new owned section; raises a pending native error.
    ConsentsSection(const std::string& id, const std::string& text, const std::string& locale, const std::string& url);
    /// An owned native copy; raises a pending native error.
    ConsentsSection(const ConsentsSection& other);
    ConsentsSection(ConsentsSection&&) noexcept = default;
    ConsentsSection& operator=(ConsentsSection&&) noexcept = default;
    /// Wraps a native section; owns it when cMemoryOwn.
    ConsentsSection(void* cPtr, bool cMemoryOwn);

    std::string GetId() const;
    void SetId(const std::string& value);
    std::string GetText() const;
    void SetText(const std::string& value);
    std::string GetLocale() const;
    void SetLocale(const std::string& value);
    std::string GetUrl() const;
    void SetUrl(const std::string& value);
};

} // namespace Zelk
