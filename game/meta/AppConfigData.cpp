/*
 * Ties a manager's callback to the configuration source, holding at most one listener at a time.
 */
#include "meta/AppConfigData.h"

namespace TamselMeta
{

IAppConfigSource* AppConfigSubscription::Subscribe(engine::Runtime& runtime, std::function<void()> onDelivery)
{
    // m_handle has room for one registration; overwriting it would leave the earlier listener
    // attached with no way to remove it.
    Unsubscribe();
    IAppConfigSource* source = IAppConfigSource::Of(runtime);
    if (source != nullptr)
    {
        m_source = source;
        m_handle = source->onAppConfigFetched.AddListener(std::move(onDelivery));
    }
    return source;
}

void AppConfigSubscription::SubscribeAndCatchUp(engine::Runtime& runtime, const std::function<void()>& onDelivery)
{
    IAppConfigSource* source = Subscribe(runtime, onDelivery);
    if (source != nullptr && source->IsAppConfigFetched())
    {
        // Runs before this method returns, so the caller's state must be ready beforehand.
        onDelivery();
    }
}

void AppConfigSubscription::Unsubscribe()
{
    if (IAppConfigSource* source = m_source.Get())
    {
        source->onAppConfigFetched.RemoveListener(m_handle);
    }
    m_source = nullptr;
    m_handle = 0;
}

} // namespace TamselMeta
