#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "screens/main_road/LandingScreen.h"

/// Where a step joins the landing's starting sequence.
enum class LandingStepPlace
{
    First,
    Last,
};

/// Makes a T on object answer the landing channel of that name with method (its `stepListener`) and
/// puts the channel into the sequence; null, and nothing made, when the channel is not registered.
template <typename T>
T* AddLandingStep(engine::Runtime& runtime, LandingScreen& landing, engine::GameObject& object, const char* channel,
                  LandingStepPlace place, const char* methodName, void (T::*method)(TamselMeta::CallbackData*))
{
    auto* event = runtime.GetAssets().Find<Vantu::GameEvent>(channel);
    if (event == nullptr)
    {
        return nullptr;
    }
    auto& steps = landing.startingSequenceGameEvents;
    steps.insert(place == LandingStepPlace::First ? steps.begin() : steps.end(), event);
    T& step = object.AddComponent<T>();
    step.stepListener.SetListenEvent(event);
    step.stepListener.Response().Add(step, methodName, method);
    step.stepListener.StartListening(step);
    return &step;
}
