/*
 * Builds a level root whose goals, goal row and piece flyers are wired together, with the level's
 * end replaced by counters. The constructor makes the parts and links row and flyers through one
 * shared variable; Start then adds a flyer entry per goal, wakes the flyers and starts the goals.
 * A test calls Start first, feeds events with Match or directly, lets time pass with Seconds, and
 * reads the result with Live, WidgetText and the counters.
 */
#pragma once

#include "LevelRuntimeFixture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/events/GameEvent.h"
#include "level/data/MakeGoal.h"
#include "level/hud/FlyingGoalObjectManager.h"
#include "level/runtime/LevelGoalInfo.h"

namespace VurOzaCore::test
{

using Goal = VurOzaCore::LevelGoalsData::SingleGoal;
using GoalType = VurOzaCore::LevelGoalsData::GoalType;
using GoalTarget = VurOzaCore::LevelGoalsData::GoalTarget;

/// A level root with goals wired to a goal row and a goal-flyer service that knows every goal of
/// the test (pieces land after about 0.6 s of real time); the level's stops are counted.
class GoalsFixture : public LevelRootFixture
{
public:
    GoalsFixture()
    {
        // Tests look up the text and the image by component type, so the widget holds one of each.
        widget = &Runtime().GetTemplates().Register(
            {"test/GoalWidget", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject("Goal", parent);
                 object.AddComponent<engine::RectTransform>();
                 engine::GameObject& icon = runtime.CreateGameObject("Icon", &object.GetTransform());
                 icon.AddComponent<engine::RectTransform>();
                 icon.AddComponent<engine::Image>();
                 engine::GameObject& label = runtime.CreateGameObject("Label", &object.GetTransform());
                 label.AddComponent<engine::RectTransform>();
                 label.AddComponent<engine::RichText>();
                 return object;
             }});
        piece = &Runtime().GetTemplates().Register(
            {"test/GoalPiece", [](engine::Runtime& runtime, engine::Transform* parent) -> engine::GameObject& {
                 engine::GameObject& object = runtime.CreateGameObject("Piece", parent);
                 object.AddComponent<engine::RectTransform>();
                 return object;
             }});
        flyerVariable = &Runtime().GetAssets().Create<Vantu::GameObjectVariable>("Flyers");
        engine::GameObject& flyerObject = Runtime().CreateGameObject("Flyers");
        // Kept inactive until Start, so that the component wakes with its variable and its targets
        // already set.
        flyerObject.SetActive(false);
        flyers = &flyerObject.AddComponent<VurOzaCore::FlyingGoalObjectManager>();
        flyers->ManagerVariable = flyerVariable;
        engine::GameObject& rowObject = Runtime().CreateGameObject("Row");
        rowObject.AddComponent<engine::RectTransform>();
        row = &rowObject.AddComponent<VurOzaCore::LevelGoalInfo>();
        row->exampleGoal = widget;
        row->m_flyingObjectManagerVariable = flyerVariable;
        goals->m_levelGoalInfo = row;
        movesChanged = &Runtime().GetAssets().Create<Vantu::GameEvent>("MovesChanged");
        floatingText = &Runtime().GetAssets().Create<Vantu::GameEvent>("FloatingText");
        floatingText->OnEvent = [this] { ++floatingTexts; };
        goals->movesChangedEvent = movesChanged;
        goals->m_floatingTextEvent = floatingText;
        // These hooks only count, so a test can tell a single completion from a repeated one.
        root->onLevelCompleted = [this](VurOzaCore::VurOzaLevel&) { ++completions; };
        root->onOutOfMoves = [this](VurOzaCore::VurOzaLevel&) { ++outOfMoves; };
    }

    /// Starts the goals of a level with these goals and moves; every goal gets a flyer entry.
    void Start(std::vector<Goal> levelGoals, int moves)
    {
        for (const Goal& goal : levelGoals)
        {
            // Copies the goal, since the vector is moved into the level data below.
            flyers->Targets.push_back({nullptr, goal, piece});
        }
        flyers->GetGameObject().SetActive(true);
        goals->Data().SetGoals(std::move(levelGoals));
        goals->Data().SetMovesAmount(moves);
        // Comes last: the goals must find the data, the moves and the active flyers in place.
        goals->Init();
    }

    // Looked up on each call, so after another Init it gives the goal of the new run.
    Goal& Live(std::size_t index) { return goals->Progress()->Goals().at(index); }
    std::string WidgetText(std::size_t index) const
    {
        return row->Goals().at(index)->GetComponentInChildren<engine::RichText>()->GetText();
    }
    /// Board objects to fly pieces from.
    VurOzaCore::GameObjectRefs Sources(int count)
    {
        VurOzaCore::GameObjectRefs sources;
        for (int i = 0; i < count; ++i)
        {
            // One new object per piece, named Source0, Source1 and so on.
            sources.emplace_back(&Runtime().CreateGameObject("Source" + std::to_string(i)));
        }
        return sources;
    }
    // Calls the goals' handler directly, with one source per ball. The payload lives on this stack
    // frame and is gone once the call returns. The match costs one move even when no goal wants
    // the colour.
    void Match(int colour, int count)
    {
        auto payload = VurOzaCore::MatchablesMatched::Create(colour, count, {}, Sources(count));
        goals->MatchablesMatched(&payload);
    }
    // A frame is 0.02 s. The added half rounds to the nearest frame, so 0.2 s gives 10 frames even
    // if the float product falls just short of 10.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 50.0f + 0.5f)); }

    const engine::Template* widget = nullptr;
    const engine::Template* piece = nullptr;
    Vantu::GameObjectVariable* flyerVariable = nullptr;
    VurOzaCore::FlyingGoalObjectManager* flyers = nullptr;
    VurOzaCore::LevelGoalInfo* row = nullptr;
    Vantu::GameEvent* movesChanged = nullptr;
    Vantu::GameEvent* floatingText = nullptr;
    int floatingTexts = 0;
    int completions = 0;
    int outOfMoves = 0;
};

} // namespace VurOzaCore::test
