#pragma once

#include <cstdint>
#include <vector>

namespace engine
{

class Canvas;
class CanvasGroup;
class CanvasScaler;
class Component;
class GameObject;
class Graphic;
class ILayoutController;
class IRectTransformListener;
class LayoutGroup;
class RectMask2D;

/// The components of one object that the UI reads every frame (drawing, hits, layout), found with
/// one walk over its components. A rect transform keeps its object's parts until its components
/// change, so a frame visits objects without a cast per component.
struct RectParts
{
    struct Controller
    {
        Component* component = nullptr;
        ILayoutController* controller = nullptr;
    };

    /// Fills the parts from object's components, in component order.
    void Collect(const GameObject& object);

    /// GameObject::ComponentsVersion as the parts were collected.
    std::uint64_t version = 0;
    std::vector<Controller> controllers;
    /// Whether a controller reads the children (a change of a child lays this object out again).
    bool readsChildren = false;
    std::vector<Graphic*> graphics;
    std::vector<IRectTransformListener*> listeners;
    // The first of each, as GetComponent finds them.
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    CanvasGroup* group = nullptr;
    RectMask2D* mask = nullptr;
    LayoutGroup* layoutGroup = nullptr;
};

} // namespace engine
