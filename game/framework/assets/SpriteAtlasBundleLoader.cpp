#include "framework/assets/SpriteAtlasBundleLoader.h"

namespace Vantu
{

void SpriteAtlasBundleLoader::Init(AssetBundleManager& assetBundleManager)
{
    if (m_assetBundleManager == nullptr)
    {
        m_assetBundleManager = &assetBundleManager;
    }
}

} // namespace Vantu
