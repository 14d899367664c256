/*
 * Owns at most one ads service: initialising disposes the previous one first, and a failure to
 * create or start the new one is logged and leaves none.
 */
#include "backend/VosselAds.h"

#include <exception>
#include <string>

#include "backend/Vossel.h"
#include "cloud_sdk/commerce/Ads.h"

// Defined here because deleting through the unique_ptr needs the complete Zelk::Ads type.
VosselAds::VosselAds() = default;

VosselAds::~VosselAds()
{
    Clear();
}

void VosselAds::InitializeAds(const Zelk::IdentitySessionBase& session)
{
    Clear();
    try
    {
        m_ads = std::make_unique<Zelk::Ads>(session);
        m_ads->StartSession();
    }
    catch (const std::exception& error)
    {
        m_ads.reset();
        Vossel::DebugLog(std::string("No ads: ") + error.what(), true);
    }
}

void VosselAds::Clear()
{
    if (m_ads)
    {
        m_ads->Dispose();
        m_ads.reset();
    }
}
