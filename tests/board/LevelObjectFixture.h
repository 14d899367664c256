/*
 * Gives level object tests an empty board, a way to place objects by guid, and a record of what
 * was destroyed. SetUp connects a recorder to the destroyed event before a test places anything.
 * Place builds on PlaceBare: the latter creates, numbers and activates the object, the former then
 * hands over its data and steps once. Both draw ids from one counter, so an object and its record
 * agree.
 */
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "BoardFixture.h"
#include "board/IData.h"
#include "board/services/LevelObject.h"
#include "board/services/PrefabManager.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "level/data/GameplayEventPayloads.h"
#include "level/data/TemplateGuids.h"

namespace VurOzaCore::test
{

/// Records every destroyed event of the level.
class DestroyedRecorder : public engine::Component
{
public:
    // Stores a copy, so the recorded events stay readable after the payload behind the pointer has
    // gone.
    void OnDestroyed(VurOzaCore::DestroyableDestroyed* data) { events.push_back(*data); }

    Vantu::GameEventListener listener;
    std::vector<VurOzaCore::DestroyableDestroyed> events;
};

/// A cleared board on which tests place level objects by template guid, as the level loader does.
class LevelObjectFixture : public BoardFixture
{
protected:
    void SetUp() override
    {
        // The base class must come first, since it provides the runtime and level that the
        // following lines use.
        BoardFixture::SetUp();
        ClearBoard();
        m_recorder = &Runtime().CreateGameObject("DestroyedRecorder").AddComponent<DestroyedRecorder>();
        m_recorder->listener.SetListenEvent(Runtime().GetAssets().Find<Vantu::GameEvent>("DestroyableDestroyedEvent"));
        m_recorder->listener.Response().Add(*m_recorder, "OnDestroyed", &DestroyedRecorder::OnDestroyed);
        m_recorder->listener.StartListening(*m_recorder);
    }

    /// The placed object of guid at (x, y) with its record, connected and told the level has loaded.
    template <class Record>
    engine::GameObject& Place(std::string_view guid, float x, float y, Record record)
    {
        engine::GameObject& object = PlaceBare(guid, x, y);
        // An object without a holder for this record type is still placed; the record is then
        // ignored.
        if (auto* holder = object.GetComponent<IData<Record>>())
        {
            // PlaceBare has already advanced the counter, hence the minus one: the first object
            // gets 5000, the counter reads 5001, and the record connects to 5000.
            record.ConnectToLevelObject(m_nextId - 1);
            holder->SetData(record);
            holder->LevelDataLoaded(*Level());
        }
        Step();
        return object;
    }

    engine::GameObject& PlaceBare(std::string_view guid, float x, float y)
    {
        const engine::Template* prefab = Level()->PrefabManagerRef()->GetPrefabGameObjectByGuid(guid);
        EXPECT_NE(prefab, nullptr) << guid;
        engine::GameObject* object = Level()->InstantiatePrefabToLevel(prefab, VurOzaLevel::PLAY_AREA_LAYER);
        object->GetTransform().SetPosition({x, y, 0.0f});
        auto* levelObject = object->GetComponent<LevelObject>();
        levelObject->Init(std::string(guid), m_nextId);
        // The id goes up only after this use, so Init and the level's registry receive the same
        // number.
        Level()->AddLevelObjectInstance(*levelObject, m_nextId++);
        // Activated last, when position, guid and id are already in place for any code that runs
        // on activation.
        object->SetActive(true);
        return *object;
    }

    /// The instance id the next placed object gets.
    int NextId() const { return m_nextId; }
    const std::vector<VurOzaCore::DestroyableDestroyed>& DestroyedEvents() const { return m_recorder->events; }
    int PostCount(std::string_view name) const
    {
        int count = 0;
        for (const std::string& posted : Audio().PostedEventNames())
        {
            count += posted == name ? 1 : 0;
        }
        return count;
    }

private:
    DestroyedRecorder* m_recorder = nullptr;
    int m_nextId = 5000;
};

} // namespace VurOzaCore::test
