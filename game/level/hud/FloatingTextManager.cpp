/*
 * Turns each text event into its own label and coroutine, so overlapping texts run independently
 * and share only the m_floating count. A label grows in first and then drifts up, fading during
 * the last part of the drift; with the defaults it lives about 0.2 + 1.5 = 1.7 s.
 */
#include "level/hud/FloatingTextManager.h"

#include "engine/core/Runtime.h"
#include "framework/ui/localisation/LocalizedTextMeshProText.h"

namespace VurOzaCore
{

void FloatingTextManager::OnAwake()
{
    m_eventListener.StartListening(*this);
}

void FloatingTextManager::OnDestroy()
{
    m_eventListener.StopListening();
    MonoBehaviour::OnDestroy();
}

void FloatingTextManager::OnFloatingTextEvent(FloatingTextMessage* data)
{
    if (data == nullptr || m_textExample == nullptr)
    {
        return;
    }
    engine::GameObject& label = GetRuntime().Instantiate(*m_textExample, &GetTransform());
    if (auto* text = label.GetComponentInChildren<Vantu::UI::LocalizedTextMeshProText>(true))
    {
        text->SetText(data->messageKey);
    }
    // Zero scale is set before activation so that the label does not flash at full size before the
    // growth starts.
    label.GetTransform().SetLocalScale(engine::Vector3::Zero());
    label.SetActive(true);
    StartCoroutine(Float(engine::Ref<engine::GameObject>(&label)));
}

engine::Routine FloatingTextManager::Float(engine::Ref<engine::GameObject> label)
{
    ++m_floating;
    const engine::Time& time = GetRuntime().GetTime();
    // Found once: the fade reads it every frame.
    const engine::Ref<engine::TextGraphic> text =
        label ? label->GetComponentInChildren<engine::TextGraphic>(true) : nullptr;
    float timer = 0.0f;
    // The label is tested on each pass because it may be destroyed during a wait; the loops then
    // end and the count still drops.
    while (timer < m_scaleInDuration && label)
    {
        const float delta = time.DeltaTime();
        timer += delta;
        const float scale = timer / m_scaleInDuration;
        label->GetTransform().SetLocalScale({scale, scale, scale});
        co_await engine::WaitForSeconds{delta};
    }
    timer = 0.0f;
    const float fadeStart = m_floatDuration - m_fadeOutDuration;
    while (timer < m_floatDuration && label)
    {
        const float delta = time.DeltaTime();
        timer += delta;
        engine::Transform& transform = label->GetTransform();
        transform.SetLocalPosition(transform.GetLocalPosition() +
                                   engine::Vector3(0.0f, delta / m_floatDuration * m_offset, 0.0f));
        if (timer > fadeStart && text)
        {
            engine::Color colour = text->GetColor();
            // With the defaults the fade starts at 1.0 s, so at 1.25 s alpha is 1 - 0.25 / 0.5 =
            // 0.5.
            colour.a = 1.0f - (timer - fadeStart) / m_fadeOutDuration;
            text->SetColor(colour);
        }
        co_await engine::WaitForSeconds{delta};
    }
    --m_floating;
    GetRuntime().Destroy(label.Get());
}

} // namespace VurOzaCore
