#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/IPhysicsCallbacks2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine::test
{

/// Writes every contact callback it receives, as "kind:other object name", into a shared log.
class ContactRecorder : public Component, public IPhysicsCallbacks2D
{
public:
    explicit ContactRecorder(std::vector<std::string>& log) : m_log(log) {}

    void OnTriggerEnter2D(Collider2D& other) override { Record("triggerEnter", other); }
    void OnTriggerStay2D(Collider2D& other) override { Record("triggerStay", other); }
    void OnTriggerExit2D(Collider2D& other) override { Record("triggerExit", other); }
    void OnCollisionEnter2D(const Collision2D& collision) override
    {
        lastEnter = collision;
        Record("collisionEnter", *collision.collider);
    }
    void OnCollisionExit2D(const Collision2D& collision) override { Record("collisionExit", *collision.collider); }

    Collision2D lastEnter;

private:
    void Record(const char* kind, Collider2D& other)
    {
        m_log.push_back(GetGameObject().GetName() + " " + kind + ":" + other.GetGameObject().GetName());
    }

    std::vector<std::string>& m_log;
};

/// A fresh runtime whose frames are exactly one fixed step each.
class PhysicsScene : public testing::Test
{
protected:
    static constexpr float STEP = 0.02f;

    Physics2D& Physics() { return m_runtime.GetServer<Physics2D>(); }

    /// Runs frames, one fixed step each.
    void Steps(int count) { m_runtime.RunFrames(count, STEP); }

    GameObject& Make(const std::string& name, Vector2 position)
    {
        GameObject& object = m_runtime.CreateGameObject(name);
        object.GetTransform().SetPosition(Vector3(position.x, position.y, 0.0f));
        return object;
    }

    /// A dynamic ball of the given radius.
    Rigidbody2D& Ball(const std::string& name, Vector2 position, float radius = 0.5f)
    {
        GameObject& object = Make(name, position);
        Rigidbody2D& body = object.AddComponent<Rigidbody2D>();
        object.AddComponent<CircleCollider2D>().SetRadius(radius);
        return body;
    }

    /// A static box whose top face is at y = 0, 20 units wide.
    BoxCollider2D& Ground(const std::string& name = "Ground")
    {
        GameObject& object = Make(name, {0.0f, -0.5f});
        BoxCollider2D& box = object.AddComponent<BoxCollider2D>();
        box.SetSize({20.0f, 1.0f});
        return box;
    }

    Runtime m_runtime;
    std::vector<std::string> m_log;
};

} // namespace engine::test
