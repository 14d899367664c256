#pragma once

#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/kernel/MonoBehaviour.h"

namespace Vantu
{

/// Flips the image on its object through a list of sprites, one full cycle every 1 / speed seconds
/// of game time, optionally from a random point of the cycle.
class ImageAnimation : public MonoBehaviour
{
public:
    std::vector<std::shared_ptr<engine::Sprite>> m_sprites;
    bool m_setNativeSize = true;
    bool m_randomizeStartTime = false;
    /// Cycles per second; a negative speed plays backwards.
    float speed = 1.0f;

    /// The index of the sprite shown.
    int GetCurrentFrame() const { return m_currentFrame; }

protected:
    void OnAwake() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Image> m_image;
    int m_currentFrame = 0;
    float m_time = 0.0f;
};

} // namespace Vantu
