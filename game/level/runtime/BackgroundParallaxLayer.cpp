/*
 * Keeps a sky layer in step with the camera and drifts its children around the extent. AdvanceTime
 * only moves the phase; LateUpdate turns the change since m_timePrevious into child motion and
 * then records the new phase. Init needs the extent first, because the scatter and the wrapping
 * both measure against it.
 */
#include "level/runtime/BackgroundParallaxLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "level/runtime/LevelCamera.h"

namespace VurOzaCore
{

void BackgroundParallaxLayer::Init(engine::Camera* camera, LevelCamera* levelCamera)
{
    BackgroundObject::Init(camera, levelCamera);
    if (m_randomPosition)
    {
        RandomizePositions();
    }
}

void BackgroundParallaxLayer::UpdateObjectPosition()
{
    // Leaves out the base placement, since LateUpdate sets the layer's position from the camera.
    m_objectSpawnArea = m_levelSize;
}

float BackgroundParallaxLayer::RandomY()
{
    return m_random.Range(m_levelSize.y - m_levelSize.height, m_levelSize.y);
}

void BackgroundParallaxLayer::RandomizePositions()
{
    engine::Transform& transform = GetTransform();
    if (transform.ChildCount() == 0 || m_objectTemplate == nullptr)
    {
        return;
    }
    // An extent of 20 by 6 at density 2 gives 240 / 48 = 5 children. The clamp comes before the
    // cast, so a huge product cannot overflow the int, and fractions are cut off.
    const float raw = m_levelSize.height * m_levelSize.width * m_objectDensity / DENSITY_AREA;
    const int count =
        static_cast<int>(std::clamp(raw, static_cast<float>(MIN_OBJECTS), static_cast<float>(MAX_OBJECTS)));
    engine::Log::Info("[BackgroundParallarLayer] Setting object count to " + std::to_string(count));
    // Removing from the last child down keeps the indices still to be visited unchanged.
    for (int i = transform.ChildCount() - 1; i >= count; --i)
    {
        GetRuntime().DestroyImmediate(&transform.GetChild(i).GetGameObject());
    }
    while (transform.ChildCount() < count)
    {
        GetRuntime().Instantiate(*m_objectTemplate, &transform, transform.GetPosition(),
                                 engine::Quaternion::Identity());
    }
    for (int i = 0; i < transform.ChildCount(); ++i)
    {
        engine::Transform& child = transform.GetChild(i);
        child.SetPosition(
            {m_random.Range(m_levelSize.x, m_levelSize.x + m_levelSize.width), RandomY(), child.GetPosition().z});
    }
}

void BackgroundParallaxLayer::AdvanceTime(float td)
{
    m_time += m_speed * (1.0f - m_depth) * td;
    m_time = std::fmod(m_time, MaxTime);
    // fmod keeps the sign of its dividend, so a negative speed can leave a negative phase: -0.3
    // becomes 1.7.
    if (m_time < 0.0f)
    {
        m_time += MaxTime;
    }
}

void BackgroundParallaxLayer::UpdateChildPositions()
{
    const float w = m_levelSize.width;
    if (w <= 0.0f)
    {
        return;
    }
    engine::Transform& transform = GetTransform();
    float d = m_time - m_timePrevious;
    // A backward drift also lands here and still works, because MaxTime is a whole number of
    // widths: from 0.5 to 0.4, d is 1.9, and 1.9 widths equal -0.1 of a width after the fmod
    // below.
    if (m_time < m_timePrevious)
    {
        d = m_time + MaxTime - m_timePrevious; // the phase wrapped
    }
    for (int i = 0; i < transform.ChildCount(); ++i)
    {
        engine::Transform& child = transform.GetChild(i);
        const engine::Vector3 p = child.GetPosition();
        float x = std::fmod(p.x + w * d, w);
        float y = p.y;
        // For an extent from -3 to 3 the fmod leaves x between -6 and 6, and one shift by 6 brings
        // it back inside. A randomly placed child takes a new height as it wraps.
        if (x > m_levelSize.x + w)
        {
            x -= w;
            y = m_randomPosition ? RandomY() : y;
        }
        if (x < m_levelSize.x)
        {
            x += w;
            y = m_randomPosition ? RandomY() : y;
        }
        child.SetPosition({x, y, p.z});
    }
}

void BackgroundParallaxLayer::LateUpdate()
{
    if (!m_levelCamera || !m_camera)
    {
        return;
    }
    const engine::Vector3 camera = m_camera->GetTransform().GetPosition();
    // The layer moves before its children are read, so their positions already include the
    // camera's motion.
    GetTransform().SetPosition({camera.x, camera.y * m_depth, GetTransform().GetPosition().z});
    if (m_speed != 0.0f)
    {
        UpdateChildPositions();
    }
    // Recorded only after the children have used the difference; otherwise the next frame would
    // apply the same step again.
    m_timePrevious = m_time;
}

} // namespace VurOzaCore
