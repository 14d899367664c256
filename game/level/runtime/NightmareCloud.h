#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector4.h"
#include "engine/render/Material.h"

namespace engine
{
class Camera;
class GameObject;
class Transform;
} // namespace engine

namespace VurOzaCore
{

/// A plane over the whole view of the camera on its object, whose material receives the screen
/// places of up to m_maxBlobsCount blob transforms each frame ("_BlobPositions" as viewport
/// coordinates, "_BlobCount"); the plane draws them as soft circles. Nothing in the game supplies
/// blobs yet, so the count stays 0 unless UpdatePool is given transforms.
class NightmareCloud : public engine::Component
{
public:
    /// One blob: the transform it follows and the camera that places it on screen.
    struct BlobData
    {
        engine::Ref<engine::Transform> m_transform;
        engine::Ref<engine::Camera> m_camera;
        bool m_enabled = false;

        /// The camera's screen pixels of the transform's world position; (0, 0) without either.
        engine::Vector2 Position() const;
    };

    /// How far in front of the camera the plane stands.
    static constexpr float PLANE_DISTANCE = 10.0f;

    // Set in the scene before the object wakes.
    std::shared_ptr<engine::Material> m_material;
    int m_maxBlobsCount = 100;

    void InitPool();
    void ClearPool();
    /// The pool follows the transforms, the first m_maxBlobsCount of them.
    void UpdatePool(std::span<engine::Transform* const> transforms);
    int CurrentBlobCount() const { return m_currentBlobCount; }
    engine::GameObject* FullscreenPlane() const;

    void Awake() override;
    /// Puts the material on the plane (the scene sets it after the object wakes).
    void Start() override;
    void Update() override;

private:
    std::vector<BlobData> m_blobs;
    std::vector<engine::Vector4> m_blobsArray;
    int m_currentBlobCount = 0;
    engine::Ref<engine::GameObject> m_fullscreenPlane;
    engine::Ref<engine::Camera> m_camera;
};

} // namespace VurOzaCore
