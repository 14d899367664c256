#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "framework/events/CallbackData.h"
#include "framework/events/GameEvent.h"
#include "framework/events/GameEventListener.h"
#include "screens/main_road/LandingScreen.h"

/// Where a step joins the landing's starting sequence.
enum class LandingStepPlace
{
    First,
    Last,
};

/// Makes listener answer the landing channel of that name with step's method and puts the channel into
/// the sequence; false, and nothing wired, when the channel is not registered.
template <typename T>
bool ListenLandingStep(engine::Runtime& runtime, LandingScreen& landing, T& step, Vantu::GameEventListener& listener,
                       const char* channel, LandingStepPlace place, const char* methodName,
                       void (T::*method)(TamselMeta::CallbackData*))
{
    auto* event = runtime.GetAssets().Find<Vantu::GameEvent>(channel);
    if (event == nullptr)
    {
        return false;
    }
    auto& steps = landing.startingSequenceGameEvents;
    steps.insert(place == LandingStepPlace::First ? steps.begin() : steps.end(), event);
    listener.SetListenEvent(event);
    listener.Response().Add(step, methodName, method);
    listener.StartListening(step);
    return true;
}

/// Makes a T on object answer the landing channel of that name with method (its `stepListener`) and
/// puts the channel into the sequence; null, and nothing made, when the channel is not registered.
template <typename T>
T* AddLandingStep(engine::Runtime& runtime, LandingScreen& landing, engine::GameObject& object, const char* channel,
                  LandingStepPlace place, const char* methodName, void (T::*method)(TamselMeta::CallbackData*))
{
    if (runtime.GetAssets().Find<Vantu::GameEvent>(channel) == nullptr)
    {
        return nullptr;
    }
    T& step = object.AddComponent<T>();
    ListenLandingStep(runtime, landing, step, step.stepListener, channel, place, methodName, method);
    return &step;
}
