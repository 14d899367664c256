#pragma once

#include <memory>

namespace Zelk
{
class Ads;
class IdentitySessionBase;
} // namespace Zelk

/// The ads of one login: a plain object that each login makes anew and clears.
class VosselAds
{
public:
    VosselAds();
    ~VosselAds();
    VosselAds(const VosselAds&) = delete;
    VosselAds& operator=(const VosselAds&) = delete;

    /// Makes the session's ads service and starts its ad session; a service the SDK refuses is
    /// logged and leaves no ads.
    void InitializeAds(const Zelk::IdentitySessionBase& session);
    /// Disposes the ads service.
    void Clear();
    /// The ads service; null before InitializeAds and after Clear.
    Zelk::Ads* Service() const { return m_ads.get(); }

private:
    std::unique_ptr<Zelk::Ads> m_ads;
};
