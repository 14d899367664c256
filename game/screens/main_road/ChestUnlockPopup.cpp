/*
 * Plays the opening of a reward chest. Init clears old items and shows stage 0, a Setup overload
 * fills m_items and passes the sprite to SetupBoxSprite, and OpenChest starts the coroutine that
 * creates the items, moves them to their spots and ends in stage 2. Init has to come before Setup:
 * a Setup without a box sprite opens the chest right away, and a later Init would put stage 0
 * back. m_skipSequence links the skip control to the running coroutine, which reads it at each
 * step.
 */
#include "screens/main_road/ChestUnlockPopup.h"

#include <utility>

#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextGraphic.h"
#include "framework/kernel/Debug.h"

namespace
{

constexpr float FLIGHT_SECONDS = 0.1f;
constexpr float ITEM_GAP_SECONDS = 0.05f;
constexpr float FINAL_WAIT_SECONDS = 0.5f;
constexpr float PULSE_SECONDS = 0.05f;
constexpr float PULSE_GROWTH = 0.3f;
// One full turn takes 360 / 15 = 24 seconds.
constexpr float HIGHLIGHT_DEGREES_PER_SECOND = -15.0f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active)
{
    if (engine::GameObject* live = object.Get())
    {
        live->SetActive(active);
    }
}

void SetScale(engine::Transform& transform, float scale)
{
    transform.SetLocalScale({scale, scale, scale});
}

} // namespace

void ChestUnlockPopup::Init(Vantu::UI::PopupHost& host, std::optional<Vantu::UI::Hashtable> content)
{
    Popup::Init(host, std::move(content));
    DestroyItems();
    ShowStage(0);
    RegisterUpdate();
}

void ChestUnlockPopup::ShowStage(int stage)
{
    SetActive(preOpen, stage == 0);
    SetActive(duringOpen, stage == 1);
    SetActive(postOpen, stage == 2);
}

void ChestUnlockPopup::DestroyItems()
{
    // Newest first. An item that is already gone gives null and is skipped, and the list is
    // emptied either way.
    for (auto it = m_instantiatedPrefabs.rbegin(); it != m_instantiatedPrefabs.rend(); ++it)
    {
        if (engine::GameObject* item = it->Get())
        {
            GetRuntime().Destroy(item);
        }
    }
    m_instantiatedPrefabs.clear();
}

void ChestUnlockPopup::Setup(std::shared_ptr<engine::Sprite> boxSprite, const std::optional<TamselMeta::Reward>& reward)
{
    m_items.clear();
    if (!reward || reward->items.empty())
    {
        // An empty list is logged but stops nothing: the chest still opens, and OpeningSequence
        // goes from stage 1 straight to stage 2.
        Vantu::Debug::LogError("Unable to set reward popup items!");
    }
    else
    {
        for (const TamselMeta::RewardItem& item : reward->items)
        {
            m_items.push_back({spriteMapping != nullptr ? spriteMapping->GetItemSprite(item) : nullptr, item.amount,
                               item.itemType, item.itemID});
        }
    }
    SetupBoxSprite(std::move(boxSprite));
}

void ChestUnlockPopup::Setup(std::shared_ptr<engine::Sprite> boxSprite,
                             const std::vector<TamselMeta::RewardManager::RewardForm>& rows)
{
    m_items = rows;
    if (m_items.empty())
    {
        Vantu::Debug::LogError("Unable to set reward popup items!");
    }
    SetupBoxSprite(std::move(boxSprite));
}

void ChestUnlockPopup::Setup(std::shared_ptr<engine::Sprite> boxSprite, std::string_view spriteKey, int itemAmount)
{
    TamselMeta::RewardManager::RewardForm row;
    row.sprite = spriteMapping != nullptr ? spriteMapping->GetItemSprite(spriteKey, "") : nullptr;
    row.amount = itemAmount;
    m_items = {row};
    SetupBoxSprite(std::move(boxSprite));
}

void ChestUnlockPopup::SetupBoxSprite(std::shared_ptr<engine::Sprite> boxSprite)
{
    const bool shown = boxSprite != nullptr;
    for (const engine::Ref<engine::RectTransform>& part : {chest, chestHighlight})
    {
        if (engine::RectTransform* live = part.Get())
        {
            live->GetGameObject().SetActive(shown);
        }
    }
    if (engine::Image* image = chest ? chest->GetGameObject().GetComponent<engine::Image>() : nullptr)
    {
        image->SetSprite(boxSprite);
    }
    // Without a chest there is nothing to tap, so the opening starts by itself. It reads m_items,
    // which is why each Setup fills the list before calling this.
    if (!shown)
    {
        OpenChest();
    }
}

void ChestUnlockPopup::OpenChest()
{
    ShowStage(1);
    // Reset before the coroutine starts, or a skip from an earlier opening would rush this one.
    m_skipSequence = false;
    StartCoroutine(OpeningSequence());
}

const std::vector<engine::Ref<engine::RectTransform>>& ChestUnlockPopup::Placements() const
{
    const std::size_t count = m_items.size();
    // placementsDefault is returned whatever its length, so the result can still be shorter than
    // m_items and callers must check their index.
    const auto& chosen = count == 2 ? placementsForTwo : count == 5 ? placementsForFive : placementsDefault;
    // A list too short for the items would leave some without a spot.
    return chosen.size() >= count ? chosen : placementsDefault;
}

engine::GameObject* ChestUnlockPopup::CreateItem(const TamselMeta::RewardManager::RewardForm& item)
{
    if (itemPrefab == nullptr)
    {
        return nullptr;
    }
    engine::Transform* host = itemHost ? &itemHost->GetTransform() : &GetTransform();
    engine::GameObject& made = GetRuntime().Instantiate(*itemPrefab, host);
    m_instantiatedPrefabs.emplace_back(made);
    made.GetTransform().SetPosition(host->GetPosition());
    // Scale 0 hides the new item until the flight in OpeningSequence makes it grow.
    SetScale(made.GetTransform(), 0.0f);
    if (auto* image = made.GetComponent<engine::Image>())
    {
        image->SetSprite(item.sprite);
    }
    if (auto* label = made.GetComponentInChildren<engine::TextGraphic>(true))
    {
        label->SetText(std::to_string(item.amount));
    }
    return &made;
}

engine::Routine ChestUnlockPopup::OpeningSequence()
{
    if (!m_items.empty())
    {
        // Spots and rows are copied because the coroutine is suspended between items, and a Setup
        // in the meantime would change the members under the loop.
        const std::vector<engine::Ref<engine::RectTransform>> spots = Placements();
        if (spots.size() < m_items.size())
        {
            Vantu::Debug::LogError("[ChestUnlockPopup] Fewer spots than items: the rest stay at the chest");
        }
        const std::vector<TamselMeta::RewardManager::RewardForm> rows = m_items;
        for (std::size_t i = 0; i < rows.size(); ++i)
        {
            // Held as a Ref, since closing the popup can destroy the item while the flight waits.
            // It is also null without an itemPrefab.
            const engine::Ref<engine::GameObject> item = CreateItem(rows[i]);
            // Runs alongside the flight: nominally 0.025 s up and 0.025 s down, against a flight
            // of 0.1 s.
            StartCoroutine(ChestPulse());
            const engine::Vector3 from = itemHost ? itemHost->GetPosition() : GetTransform().GetPosition();
            // An item without a spot gets its start as the target, so it only grows in place.
            const engine::Vector3 to = i < spots.size() && spots[i] ? spots[i]->GetPosition() : from;
            float elapsed = 0.0f;
            while (elapsed < FLIGHT_SECONDS && !m_skipSequence)
            {
                // After 0.05 s of the 0.1 s, f is 0.5: half the size, halfway to the spot.
                const float f = elapsed / FLIGHT_SECONDS;
                if (item)
                {
                    SetScale(item->GetTransform(), f);
                    item->GetTransform().SetPosition(from + (to - from) * f);
                }
                const float dt = GetRuntime().GetTime().DeltaTime();
                elapsed += dt;
                co_await engine::WaitForSeconds{dt};
            }
            // The loop ends without drawing f = 1, after its last frame or on a skip, so the end
            // state is set here exactly.
            if (item)
            {
                SetScale(item->GetTransform(), 1.0f);
                item->GetTransform().SetPosition(to);
            }
            // After a skip no wait is left on this path, so the remaining items are all created
            // and placed in one go.
            if (!m_skipSequence)
            {
                co_await engine::WaitForSeconds{ITEM_GAP_SECONDS};
            }
        }
        if (!m_skipSequence)
        {
            co_await engine::WaitForSeconds{FINAL_WAIT_SECONDS};
        }
    }
    ShowStage(2);
}

engine::Routine ChestUnlockPopup::ChestPulse()
{
    if (!chest)
    {
        co_return;
    }
    // At the turning point t is about 0.025, so the scale peaks near 1 + 0.3 * 0.25 = 1.075. A
    // long frame can carry t, and with it the peak, further.
    const auto scaleAt = [](float t) { return 1.0f + PULSE_GROWTH * (0.5f * t / PULSE_SECONDS); };
    SetScale(chest->GetTransform(), 1.0f);
    float t = 0.0f;
    while (t < PULSE_SECONDS * 0.5f && chest)
    {
        SetScale(chest->GetTransform(), scaleAt(t));
        const float dt = GetRuntime().GetTime().DeltaTime();
        t += dt;
        co_await engine::WaitForSeconds{dt};
    }
    // Walks the same curve back from wherever t stopped. `chest` is tested on each pass because it
    // may disappear during a wait.
    while (t > 0.0f && chest)
    {
        SetScale(chest->GetTransform(), scaleAt(t));
        const float dt = GetRuntime().GetTime().DeltaTime();
        t -= dt;
        co_await engine::WaitForSeconds{dt};
    }
    if (chest)
    {
        SetScale(chest->GetTransform(), 1.0f);
    }
}

void ChestUnlockPopup::OnUpdate()
{
    if (engine::RectTransform* highlight = chestHighlight.Get())
    {
        engine::Vector3 angles = highlight->GetLocalEulerAngles();
        angles.z += HIGHLIGHT_DEGREES_PER_SECOND * GetRuntime().GetTime().DeltaTime();
        highlight->SetLocalEulerAngles(angles);
    }
}

void ChestUnlockPopup::Close()
{
    // A second close (the back key during the disappearing) changes nothing.
    if (GetState() == State::Disappearing)
    {
        return;
    }
    Popup::Close();
    // Popup::Close may leave the state as it was. The items are destroyed and OnEndEvent is raised
    // only if the popup has really begun to disappear.
    if (GetState() != State::Disappearing)
    {
        return;
    }
    DestroyItems();
    if (OnEndEvent != nullptr)
    {
        OnEndEvent->Raise(this);
    }
}
