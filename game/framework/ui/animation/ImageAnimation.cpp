/*
 * Shows the sprite that matches a running position in the cycle, kept as a fraction and advanced
 * by scaled frame time. Waking checks the setup and registers the update; without an image or
 * sprites the component stays idle.
 */
#include "framework/ui/animation/ImageAnimation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "framework/kernel/Debug.h"

namespace Vantu
{

void ImageAnimation::OnAwake()
{
    if (m_randomizeStartTime)
    {
        m_time = GetRuntime().GetRandom().Value();
    }
    m_image = GetComponent<engine::Image>();
    if (!m_image || m_sprites.empty())
    {
        Debug::LogError("ImageAnimation needs an image and at least one sprite on " + GetGameObject().GetName());
        return;
    }
    m_image->SetSprite(m_sprites[static_cast<std::size_t>(m_currentFrame)]);
    RegisterUpdate();
}

void ImageAnimation::OnUpdate()
{
    engine::Image* image = m_image.Get();
    if (image == nullptr || m_sprites.empty())
    {
        return;
    }
    // The positive remainder keeps a backwards cycle inside [0, 1) as well.
    m_time = std::fmod(m_time + GetRuntime().GetTime().DeltaTime() * speed, 1.0f);
    if (m_time < 0.0f)
    {
        m_time += 1.0f;
    }
    const int count = static_cast<int>(m_sprites.size());
    // With 4 sprites a position of 0.6 gives 2.4, so frame 2. The upper limit is needed because
    // adding 1 to a tiny negative remainder can round to exactly 1.0, which would index one past
    // the end.
    const int frame = std::min(static_cast<int>(m_time * static_cast<float>(count)), count - 1);
    if (frame == m_currentFrame)
    {
        return;
    }
    m_currentFrame = frame;
    image->SetSprite(m_sprites[static_cast<std::size_t>(frame)]);
    if (m_setNativeSize)
    {
        image->SetNativeSize();
    }
}

} // namespace Vantu
