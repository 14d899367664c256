/*
 * Feeds the screen places of a set of followed transforms to a material on a plane sized to the
 * main camera's view. Awake builds the plane and both pools, Start attaches the material, and
 * UpdatePool picks the transforms to follow. Each Update converts their positions and uploads the
 * array with the current count, so a changed pool takes effect at the next Update.
 */
#include "level/runtime/NightmareCloud.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/SoftBlobRenderer.h"

namespace VurOzaCore
{

engine::Vector2 NightmareCloud::BlobData::Position() const
{
    if (!m_camera || !m_transform)
    {
        return {};
    }
    const engine::Vector3 screen = m_camera->WorldToScreenPoint(m_transform->GetPosition());
    return {screen.x, screen.y};
}

void NightmareCloud::Awake()
{
    engine::Runtime& runtime = GetRuntime();
    engine::GameObject& plane = runtime.CreateGameObject("FullscreenPlane", &GetTransform());
    m_fullscreenPlane = engine::Ref<engine::GameObject>(&plane);
    // The plane is a unit quad: scaled to the main camera's view, it covers it exactly.
    if (const engine::Camera* main = engine::Camera::GetMain(runtime))
    {
        // The orthographic size is half the view's height: size 5 with aspect 1.5 gives a plane 15
        // wide and 10 high.
        const float height = 2.0f * main->GetOrthographicSize();
        plane.GetTransform().SetLocalScale({height * main->GetAspect(), height, 1.0f});
    }
    plane.GetTransform().SetLocalPosition({0.0f, 0.0f, PLANE_DISTANCE});
    plane.AddComponent<engine::SoftBlobRenderer>();
    m_camera = engine::Ref<engine::Camera>(GetGameObject().GetComponent<engine::Camera>());
    // Must follow the lookup of m_camera, because each pool entry stores its own reference to it.
    InitPool();
}

void NightmareCloud::Start()
{
    if (engine::GameObject* plane = m_fullscreenPlane.Get())
    {
        plane->GetComponent<engine::SoftBlobRenderer>()->SetMaterial(m_material);
    }
}

engine::GameObject* NightmareCloud::FullscreenPlane() const
{
    return m_fullscreenPlane.Get();
}

void NightmareCloud::InitPool()
{
    const auto size = static_cast<std::size_t>(std::max(m_maxBlobsCount, 0));
    // Only empty pools are filled, so changing m_maxBlobsCount after that doesn't resize them.
    if (m_blobs.empty())
    {
        m_blobs.assign(size, BlobData{{}, m_camera, false});
    }
    if (m_blobsArray.empty())
    {
        m_blobsArray.assign(size, engine::Vector4{});
    }
}

void NightmareCloud::ClearPool()
{
    m_currentBlobCount = 0;
    std::fill(m_blobs.begin(), m_blobs.end(), BlobData{{}, m_camera, false});
}

void NightmareCloud::UpdatePool(std::span<engine::Transform* const> transforms)
{
    ClearPool();
    const std::size_t count = std::min(transforms.size(), m_blobs.size());
    for (std::size_t i = 0; i < count; ++i)
    {
        m_blobs[i] = BlobData{engine::Ref<engine::Transform>(transforms[i]), m_camera, true};
        ++m_currentBlobCount;
    }
}

void NightmareCloud::Update()
{
    const engine::Camera* main = engine::Camera::GetMain(GetRuntime());
    const float width = main != nullptr ? main->GetPixelWidth() : 0.0f;
    const float height = main != nullptr ? main->GetPixelHeight() : 0.0f;
    for (std::size_t i = 0; i < m_blobs.size() && i < m_blobsArray.size(); ++i)
    {
        const engine::Vector2 screen = m_blobs[i].Position();
        // Pixels become fractions of the view, so 480 of 1920 gives 0.25. Unused entries and a
        // view without size give zeros, which avoids dividing by 0 and overwrites places from
        // earlier frames.
        m_blobsArray[i] = width > 0.0f && height > 0.0f && m_blobs[i].m_transform
                              ? engine::Vector4{screen.x / width, screen.y / height, 0.0f, 0.0f}
                              : engine::Vector4{};
    }
    if (m_material)
    {
        m_material->SetVectorArray(engine::SoftBlobRenderer::BLOB_POSITIONS, m_blobsArray);
        m_material->SetInt(engine::SoftBlobRenderer::BLOB_COUNT, m_currentBlobCount);
    }
}

} // namespace VurOzaCore
