#pragma once

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/RenderServer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIServer.h"

namespace engine::test
{

/// A runtime with a 1334 x 750 screen and one overlay canvas at scale 1.
class UIFixture : public testing::Test
{
protected:
    UIFixture() : m_canvas(MakeCanvas("Canvas", 0)) {}

    Canvas& MakeCanvas(const char* name, int sortingOrder)
    {
        RectTransform& rect = RectTransform::Create(m_runtime, name);
        Canvas& canvas = rect.GetGameObject().AddComponent<Canvas>();
        canvas.SetSortingOrder(sortingOrder);
        return canvas;
    }

    /// An image of size at anchored position (centre anchors) under parent.
    Image& MakeImage(const char* name, Transform& parent, Vector2 position, Vector2 size)
    {
        RectTransform& rect = RectTransform::Create(m_runtime, name, &parent);
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(position);
        return rect.GetGameObject().AddComponent<Image>();
    }

    Transform& Root() { return m_canvas.GetTransform(); }

    Runtime m_runtime;
    Canvas& m_canvas;
};

} // namespace engine::test
