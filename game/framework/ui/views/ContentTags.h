#pragma once

#include <any>
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/views/ContentTag.h"

// The content tag family: each takes a value of exactly one type and shows it on a component of its
// object. They are small, so they share one header.

namespace Vantu::UI
{

/// The alpha tags: they set the graphic's alpha, times its alpha at creation when multiplying.
class GraphicAlphaTag : public ContentTag
{
public:
    bool m_multiplyWithInitialValue = false;

protected:
    void OnAwake() override;
    /// Sets the graphic's alpha (times the initial one when multiplying); without a graphic, nothing.
    void ApplyAlpha(float alpha);

private:
    engine::Ref<engine::Graphic> m_graphic;
    float m_initialAlpha = 1.0f;
};

/// float: the graphic's alpha (times its alpha at creation when multiplying).
class AlphaTag : public GraphicAlphaTag
{
public:
    void SetContent(const std::any& value) override;
};

/// bool: the graphic's alpha becomes m_trueAlpha or m_falseAlpha (times the initial alpha when multiplying).
class AlphaToggleTag : public GraphicAlphaTag
{
public:
    float m_trueAlpha = 1.0f;
    float m_falseAlpha = 1.0f;
    void SetContent(const std::any& value) override;
};

/// float: the alpha of the canvas group on the object.
class CanvasGroupAlphaTag : public ContentTag
{
public:
    void SetContent(const std::any& value) override;
};

/// Color: the colour of the graphic on the object.
class ColorTag : public ContentTag
{
public:
    void SetContent(const std::any& value) override;
};

/// bool: the graphic's colour becomes m_trueColor or m_falseColor.
class ColorToggleTag : public ContentTag
{
public:
    engine::Color m_trueColor = engine::Color::White();
    engine::Color m_falseColor = engine::Color::White();
    void SetContent(const std::any& value) override;

protected:
    void OnAwake() override;

private:
    engine::Ref<engine::Graphic> m_graphic;
};

/// float: the fill amount of the image on the object.
class FillTag : public ContentTag
{
public:
    void SetContent(const std::any& value) override;

protected:
    void OnAwake() override;

private:
    engine::Ref<engine::Image> m_image;
};

/// bool: whether the button and the canvas group on the object are interactable.
class InteractableTag : public ContentTag
{
public:
    void SetContent(const std::any& value) override;
};

/// Any value (or null, shown as "null"): its text form on the plain and rich labels of the object.
class LabelTag : public ContentTag
{
public:
    void SetContent(const std::any& value) override;
    void SetText(const std::string& text);
    /// The text form of a content value: texts as they are, numbers and flags written out.
    static std::string TextOf(const std::any& value);
};

/// Any value: its text form becomes the key of the rich, else the plain, localised label on the object.
class LocalizedLabelTag : public ContentTag
{
public:
    /// A null value raises std::invalid_argument.
    void SetContent(const std::any& value) override;
};

/// A material (shared_ptr<Material>) or anything else (the graphic's default material).
class MaterialTag : public ContentTag
{
public:
    void SetContent(const std::any& value) override;

protected:
    void OnAwake() override;

private:
    engine::Ref<engine::Graphic> m_graphic;
};

/// float: the rect's size along m_direction = clamp(value, 0, 1) times its size at creation.
class ProgressBarTag : public ContentTag
{
public:
    engine::RectAxis m_direction = engine::RectAxis::Horizontal;
    void SetContent(const std::any& value) override;

protected:
    void OnAwake() override;

private:
    float m_size = 0.0f;
};

/// Vector3: the local scale.
class ScaleTag : public ContentTag
{
public:
    void SetContent(const std::any& value) override;
};

/// shared_ptr<Sprite> (or null): the image's sprite, then its native size when m_setNativeSize.
class SpriteTag : public ContentTag
{
public:
    bool m_setNativeSize = false;
    void SetContent(const std::any& value) override;
};

/// bool: the object is active when the value differs from m_isInverted.
class VisibilityTag : public ContentTag
{
public:
    bool m_isInverted = false;
    void SetContent(const std::any& value) override;
};

} // namespace Vantu::UI
