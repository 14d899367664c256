/*
 * Builds the boards the benches time: a playable game level and a plain Box2D copy of its bodies.
 * A GameBoard makes a seeded runtime, loads a level and waits for it to run, after which it can be
 * filled by its own spawner or stripped down to a flat box of dropped balls. A RawBoard then takes
 * a snapshot of that runtime's colliders and bodies, so it has to be made once the scene is in the
 * state to be measured. From there the two step apart and share nothing, both at FRAME per step.
 */
#include "BoardScenes.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/balls/MatchManager.h"
#include "board/balls/Matchable.h"
#include "board/balls/SpawnDefinitions.h"
#include "board/balls/SpawnableSpawner.h"
#include "content/board/BoardContent.h"
#include "content/level/LevelContent.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/PolygonDecomposer.h"
#include "engine/physics/Rigidbody2D.h"
#include "framework/assets/ContentBuildCache.h"
#include "level/data/LevelPackStore.h"
#include "level/data/LevelReader.h"
#include "level/runtime/VurOzaLevel.h"

namespace glimmer::bench
{
namespace
{
/// Grid spacing of the drop: a little over a ball's diameter, so no two balls start overlapping.
constexpr float DROP_CELL = 0.56f;
// FLOOR_Y is the top face of the floor. Balls start within DROP_HEIGHT above it, and the walls
// rise WALL_HEIGHT from it, well past the highest starting row.
constexpr float FLOOR_Y = -2.5f;
constexpr float DROP_HEIGHT = 7.0f;
constexpr float WALL_THICKNESS = 0.5f;
constexpr float WALL_HEIGHT = 20.0f;

// Processes the level packs anew on each call, and aborts on failure so that no bench goes on to
// report figures for an empty set of levels.
VurOzaCore::LevelPackStore OpenStore()
{
    VurOzaCore::LevelPackStore store(GLIMMER_DATA_DIR);
    if (!store.TryProcessLevelAssets())
    {
        std::abort();
    }
    return store;
}

// Takes full width and height, not half extents. The box gets no rigidbody, which is what makes
// RawBoard treat it as fixed geometry and add it to its ground body.
void AddStaticBox(engine::Runtime& runtime, engine::Vector2 center, engine::Vector2 size)
{
    engine::GameObject& box = runtime.CreateGameObject("FlatBox");
    box.SetLayer(LevelContent::GROUND_LAYER);
    box.GetTransform().SetPosition({center.x, center.y, 0.0f});
    box.AddComponent<engine::BoxCollider2D>().SetSize(size);
}

// The returned definition only points at the shape, so the shape has to live until CreateFixture,
// which clones it, has been called.
b2FixtureDef FixtureLike(const engine::Collider2D& collider, const b2Shape& shape)
{
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = collider.GetDensity();
    fixture.friction = collider.GetFriction();
    fixture.restitution = collider.GetBounciness();
    fixture.isSensor = collider.IsTrigger();
    return fixture;
}
} // namespace

std::unique_ptr<engine::Runtime> MakeRuntime(std::uint64_t seed, std::shared_ptr<Vantu::ContentBuildCache> cache)
{
    engine::RuntimeOptions options;
    options.dataPath = GLIMMER_DATA_DIR;
    options.persistentDataPath = "bench_board_userdata";
    options.seed = seed;
    auto runtime = std::make_unique<engine::Runtime>(options);
    // A null cache leaves the runtime without a shared one. Sharing comes before the two
    // registrations below, so the cache is already in place when content is registered.
    if (cache != nullptr)
    {
        Vantu::ContentBuildCache::Share(*runtime, std::move(cache));
    }
    RegisterLevelContent(*runtime);
    RegisterBoardContent(*runtime);
    return runtime;
}

// Expects each ball to have a rigidbody, since the pointer is used unchecked.
int AwakeBalls(const std::vector<VurOzaCore::Matchable*>& balls)
{
    int awake = 0;
    for (const VurOzaCore::Matchable* ball : balls)
    {
        awake += ball->RigidBody2D()->IsAwake() ? 1 : 0;
    }
    return awake;
}

int BuiltInLevelCount()
{
    return OpenStore().TotalLevelCount();
}

int LevelWithLargestSpawnLimit()
{
    VurOzaCore::LevelPackStore store = OpenStore();
    int best = 1;
    // Starting at -1 lets even a level with a limit of 0 win over the fallback of level 1. The
    // comparison is strict, so a tie keeps the lower number: limits of 40, 60 and 60 give level 2.
    int bestLimit = -1;
    for (int number = 1; number <= store.TotalLevelCount(); ++number)
    {
        // The callback writes to locals of this function by reference, so the search relies on it
        // running within the call. Levels that can't be read are passed over.
        store.GetLevelJsonByNumber(number, [&](const std::string& json) {
            const std::optional<VurOzaCore::LevelData> level = VurOzaCore::LevelReader::ReadLevel(json);
            if (level && level->SpawnDefinition().totalAmount > bestLimit)
            {
                bestLimit = level->SpawnDefinition().totalAmount;
                best = number;
            }
        });
    }
    return best;
}

GameBoard::GameBoard(int number, std::uint64_t seed) : runtime(MakeRuntime(seed))
{
    LevelContent::LoadBuiltInLevel(*runtime, number);
    WaitUntilRunning();
}

GameBoard::GameBoard(const std::string& levelJson, std::uint64_t seed) : runtime(MakeRuntime(seed))
{
    runtime->GetSceneManager().LoadScene(LevelContent::CORE_SCENE_INDEX);
    // The JSON is loaded through the level object of the core scene, so that object has to exist
    // first; it is given up to 5 simulated seconds to appear.
    runtime->RunUntil([this] { return runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>() != nullptr; }, 5.0f, FRAME);
    VurOzaCore::VurOzaLevel* root = runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>();
    if (root == nullptr || !root->LoadLevelFromJson(levelJson))
    {
        std::abort();
    }
    WaitUntilRunning();
}

// Looks the level up again on each poll and keeps the pointer in the member that Level() and the
// other methods dereference. Both constructors end here, so no GameBoard is left with a null
// level.
void GameBoard::WaitUntilRunning()
{
    runtime->RunUntil(
        [this] {
            level = runtime->FindObjectOfType<VurOzaCore::VurOzaLevel>();
            return level != nullptr && level->IsLevelRunning();
        },
        30.0f, FRAME);
    if (level == nullptr)
    {
        std::abort();
    }
}

VurOzaCore::VurOzaLevel& GameBoard::Level() const
{
    return *level;
}

void GameBoard::DropIntoFlatBox(int balls, int colours, float wallGap)
{
    VurOzaCore::SpawnableSpawner& spawner = *level->spawner;
    // Turned off before the balls are removed, so the spawner doesn't refill the board while it is
    // being rebuilt.
    spawner.SetAutoSpawning(false);
    for (engine::Collider2D* collider : runtime->FindObjectsOfType<engine::Collider2D>())
    {
        // A collider without a body is fixed level geometry. This sweep must come before the flat
        // box is added, because the box's own colliders have no body either and would be switched
        // off too.
        if (collider->GetAttachedRigidbody() == nullptr)
        {
            collider->GetGameObject().SetActive(false);
        }
    }
    for (VurOzaCore::Matchable* ball : level->matchManager->GetAllMatchables())
    {
        spawner.DestroySpawnable(*ball);
    }
    // The inner faces of the walls are exactly wallGap apart. For a gap of 9.7 the wall centres
    // lie at x = -5.1 and 5.1, and the floor is 10.7 wide so that it reaches under both walls.
    const float half = wallGap * 0.5f;
    AddStaticBox(*runtime, {0.0f, FLOOR_Y - WALL_THICKNESS * 0.5f}, {wallGap + 2.0f * WALL_THICKNESS, WALL_THICKNESS});
    for (float side : {-1.0f, 1.0f})
    {
        AddStaticBox(*runtime, {side * (half + WALL_THICKNESS * 0.5f), FLOOR_Y + WALL_HEIGHT * 0.5f},
                     {WALL_THICKNESS, WALL_HEIGHT});
    }

    // Lists the possible starting points, half a cell or more from the walls. A gap of 9.7 gives
    // 17 columns from x = -4.57 and 12 rows from y = -1.94, so 204 cells, enough for 150 balls. If
    // there are fewer cells than balls, the loop below stops when they run out.
    std::vector<engine::Vector2> cells;
    for (float y = FLOOR_Y + DROP_CELL; y < FLOOR_Y + DROP_HEIGHT; y += DROP_CELL)
    {
        for (float x = -half + DROP_CELL * 0.5f; x < half - DROP_CELL * 0.5f; x += DROP_CELL)
        {
            cells.push_back({x, y});
        }
    }
    engine::Random& random = runtime->GetRandom();
    for (int i = 0; i < balls && !cells.empty(); ++i)
    {
        const std::size_t pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(cells.size())));
        const engine::Vector2 cell = cells[pick];
        // Moves the last cell into the picked slot and shortens the list, so no cell is used
        // twice. The order of the list doesn't matter, as picks are random.
        cells[pick] = cells.back();
        cells.pop_back();
        engine::GameObject* object = spawner.CreateMatchable();
        if (object == nullptr)
        {
            std::abort();
        }
        object->GetTransform().SetPosition({cell.x, cell.y, 0.0f});
        object->SetActive(true);
        level->AddVelocityLimiter(*object);
        object->GetTransform().SetParent(level->PlayAreaRoot(), true);
        auto* ball = object->GetComponent<VurOzaCore::Matchable>();
        const int colour = random.Range(0, colours);
        ball->Init(colour, spawner.GetMatchableColor(colour), false, false, false);
        spawner.AddLevelObjectSpawnable(*ball);
    }
    // Keeps the level's spawn limit in line with the requested count; FillToSpawnLimit reads this
    // same value.
    level->spawnDefinitions->Data().totalAmount = balls;
    // Starts the new components (the limiters among them) without a physics step.
    runtime->Step(0.0f);
}

// Lets the level's own spawner do the work, stepping the game until the limit is reached and no
// spawn is still in progress, for at most 120 simulated seconds. The balls may still be moving on
// return.
void GameBoard::FillToSpawnLimit()
{
    VurOzaCore::SpawnableSpawner& spawner = *level->spawner;
    const int limit = level->spawnDefinitions->Data().totalAmount;
    runtime->RunUntil([&] { return static_cast<int>(spawner.Spawnables().size()) >= limit && !spawner.IsSpawning(); },
                      120.0f, FRAME);
}

// Returns null on an empty board. Each pick advances the runtime's random generator, so an extra
// call changes later draws from the same seed.
VurOzaCore::Matchable* GameBoard::RandomBall()
{
    const std::vector<VurOzaCore::Matchable*> balls = level->matchManager->GetAllMatchables();
    if (balls.empty())
    {
        return nullptr;
    }
    return balls[static_cast<std::size_t>(runtime->GetRandom().Range(0, static_cast<int>(balls.size())))];
}

namespace
{
// With BallsOnly each copied body is dynamic whatever its type in the game; the real type counts
// only when everything is copied.
b2BodyType RawType(const engine::Rigidbody2D& body, RawBodies bodies)
{
    if (bodies == RawBodies::BallsOnly)
    {
        return b2_dynamicBody;
    }
    switch (body.GetBodyType())
    {
    case engine::RigidbodyType2D::Kinematic: return b2_kinematicBody;
    case engine::RigidbodyType2D::Static: return b2_staticBody;
    default: return b2_dynamicBody;
    }
}
} // namespace

b2Body* RawBoard::CopyBody(const engine::Rigidbody2D& body, RawBodies bodies)
{
    // A body with several colliders comes through here once for each, so the first call creates
    // the copy and later ones add their fixtures to it. The map also lets CopyHinges find the
    // copies.
    if (const auto found = m_bodies.find(&body); found != m_bodies.end())
    {
        return found->second;
    }
    b2BodyDef def;
    def.type = RawType(body, bodies);
    def.position.Set(body.GetPosition().x, body.GetPosition().y);
    // The engine gives angles and spin in degrees and Box2D wants radians, so 90 becomes about
    // 1.571.
    def.angle = body.GetRotation() * engine::Mathf::Deg2Rad;
    def.linearVelocity.Set(body.GetVelocity().x, body.GetVelocity().y);
    def.angularVelocity = body.GetAngularVelocity() * engine::Mathf::Deg2Rad;
    def.linearDamping = body.GetDrag();
    def.angularDamping = body.GetAngularDrag();
    def.fixedRotation = body.GetFreezeRotation();
    def.gravityScale = body.GetGravityScale();
    // Carries sleep over, so a pile that has settled in the game starts asleep here too.
    def.awake = body.IsAwake();
    b2Body* raw = world.CreateBody(&def);
    m_bodies.emplace(&body, raw);
    return raw;
}

// Box2D works out mass from density and area, which can differ from the mass the game body
// reports. Runs after each fixture is added, because adding one with density makes Box2D compute
// the mass again.
void RawBoard::MatchMass(b2Body& raw, const engine::Rigidbody2D& body)
{
    b2MassData mass;
    raw.GetMassData(&mass);
    if (mass.mass > 0.0f)
    {
        // Inertia is scaled by the same ratio as the mass, and first, while mass.mass still holds
        // the old value. A raw mass of 2 with inertia 0.5 and a game mass of 1 gives inertia 0.25.
        mass.I *= body.GetMass() / mass.mass;
        mass.mass = body.GetMass();
        raw.SetMassData(&mass);
    }
}

void RawBoard::CopyHinges(engine::Runtime& runtime, b2Body& ground)
{
    for (engine::HingeJoint2D* hinge : runtime.FindObjectsOfType<engine::HingeJoint2D>())
    {
        const engine::Rigidbody2D* own = hinge->GetGameObject().GetComponent<engine::Rigidbody2D>();
        const auto a = own ? m_bodies.find(own) : m_bodies.end();
        // A hinge whose own body was not copied has nothing to hold and is left out.
        if (a == m_bodies.end())
        {
            continue;
        }
        const engine::Rigidbody2D* connected = hinge->GetConnectedBody();
        const auto b = connected ? m_bodies.find(connected) : m_bodies.end();
        const engine::Vector2 anchor = hinge->GetAnchor();
        const engine::Vector3 at = hinge->GetTransform().TransformPoint({anchor.x, anchor.y, 0.0f});
        b2RevoluteJointDef def;
        // A hinge with no connected body, or one that was not copied, is pinned to the ground.
        // Initialize takes a world-space anchor and uses the bodies' present poses as the rest
        // angle, so the copies must already be in place.
        def.Initialize(a->second, b == m_bodies.end() ? &ground : b->second, b2Vec2(at.x, at.y));
        def.collideConnected = hinge->GetEnableCollision();
        world.CreateJoint(&def);
    }
}

RawBoard::RawBoard(engine::Runtime& runtime, RawBodies bodies) : world(b2Vec2(0.0f, 0.0f))
{
    engine::Physics2D& physics = runtime.GetServer<engine::Physics2D>();
    // Colliders join their bodies when the physics next synchronises.
    physics.SyncTransforms();
    const engine::Vector2 gravity = physics.GetGravity();
    world.SetGravity(b2Vec2(gravity.x, gravity.y));
    b2BodyDef groundDef;
    // A default body definition is static, at the origin and unrotated, so world coordinates can
    // be used directly as this body's local ones. All fixed geometry hangs on it.
    b2Body* ground = world.CreateBody(&groundDef);
    bool continuous = false;
    for (engine::Collider2D* collider : runtime.FindObjectsOfType<engine::Collider2D>())
    {
        engine::Rigidbody2D* body = collider->GetAttachedRigidbody();
        const engine::Transform& transform = collider->GetTransform();
        if (!collider->IsActiveAndEnabled())
        {
            continue;
        }
        // Circles with a body are copied in both modes, while boxes with a body are copied only
        // with Everything.
        if (auto* circle = dynamic_cast<engine::CircleCollider2D*>(collider); circle != nullptr && body != nullptr)
        {
            b2Body* raw = CopyBody(*body, bodies);
            b2CircleShape shape;
            shape.m_radius = circle->GetRadius() * transform.GetLossyScale().x;
            const engine::Vector2 offset = collider->GetOffset();
            shape.m_p.Set(offset.x, offset.y);
            const b2FixtureDef fixture = FixtureLike(*collider, shape);
            raw->CreateFixture(&fixture);
            MatchMass(*raw, *body);
            continuous =
                continuous || body->GetCollisionDetectionMode() == engine::CollisionDetectionMode2D::Continuous;
            continue;
        }
        auto* box = dynamic_cast<engine::BoxCollider2D*>(collider);
        if (body != nullptr && box != nullptr && bodies == RawBodies::Everything)
        {
            b2Body* raw = CopyBody(*body, bodies);
            const engine::Vector3 scale = transform.GetLossyScale();
            const engine::Vector2 half{box->GetSize().x * 0.5f * scale.x, box->GetSize().y * 0.5f * scale.y};
            b2PolygonShape shape;
            shape.SetAsBox(half.x, half.y, b2Vec2(box->GetOffset().x * scale.x, box->GetOffset().y * scale.y), 0.0f);
            const b2FixtureDef fixture = FixtureLike(*collider, shape);
            raw->CreateFixture(&fixture);
            MatchMass(*raw, *body);
            continue;
        }
        // Whatever is left with a body is not copied; letting it through would freeze a moving
        // shape into the ground.
        if (body != nullptr)
        {
            continue;
        }
        // Places the outline in world space, with offset, rotation and scale applied, then splits
        // it, since a Box2D polygon must be convex with a limited number of vertices.
        auto addPolygon = [&](const std::vector<engine::Vector2>& local) {
            std::vector<engine::Vector2> outline;
            for (engine::Vector2 point : local)
            {
                const engine::Vector2 shifted = point + collider->GetOffset();
                const engine::Vector3 placed = transform.TransformPoint({shifted.x, shifted.y, 0.0f});
                outline.push_back({placed.x, placed.y});
            }
            for (const std::vector<engine::Vector2>& piece : engine::PolygonDecomposer::Decompose(outline))
            {
                // Box2D asserts on vertex counts outside this range, so such a piece is dropped.
                if (piece.size() < 3 || piece.size() > b2_maxPolygonVertices)
                {
                    continue;
                }
                std::vector<b2Vec2> vertices;
                for (engine::Vector2 v : piece)
                {
                    vertices.emplace_back(v.x, v.y);
                }
                b2PolygonShape shape;
                shape.Set(vertices.data(), static_cast<int32>(vertices.size()));
                const b2FixtureDef fixture = FixtureLike(*collider, shape);
                ground->CreateFixture(&fixture);
            }
        };
        // Sent through the polygon path as four corners, so a rotated or scaled box is placed by
        // its transform like any other outline.
        if (box != nullptr)
        {
            const engine::Vector2 half = box->GetSize() * 0.5f;
            addPolygon({{-half.x, -half.y}, {half.x, -half.y}, {half.x, half.y}, {-half.x, half.y}});
        }
        else if (auto* polygon = dynamic_cast<engine::PolygonCollider2D*>(collider))
        {
            for (int path = 0; path < polygon->GetPathCount(); ++path)
            {
                addPolygon(polygon->GetPath(path));
            }
        }
    }
    // Continuous collision is switched for the whole world, on as soon as one copied circle's body
    // asks for it.
    world.SetContinuousPhysics(continuous);
    if (bodies == RawBodies::Everything)
    {
        // Has to follow the collider loop, since hinges are attached to the bodies copied there.
        CopyHinges(runtime, *ground);
    }
}

void RawBoard::Step()
{
    // 8 velocity and 3 position iterations.
    world.Step(FRAME, 8, 3);
}

void RawBoard::WakeAll()
{
    // Ground and kinematic bodies are passed over, matching what AwakeCount counts.
    for (b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        if (body->GetType() == b2_dynamicBody)
        {
            body->SetAwake(true);
        }
    }
}

int RawBoard::AwakeCount() const
{
    int awake = 0;
    for (const b2Body* body = world.GetBodyList(); body != nullptr; body = body->GetNext())
    {
        // Only dynamic bodies count. The ground body is created with the default awake flag, so
        // counting it could keep the total from reaching zero once the balls are asleep.
        awake += body->GetType() == b2_dynamicBody && body->IsAwake() ? 1 : 0;
    }
    return awake;
}

} // namespace glimmer::bench
