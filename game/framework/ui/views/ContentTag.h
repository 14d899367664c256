#pragma once

#include <any>
#include <string>

#include "framework/kernel/MonoBehaviour.h"

namespace Vantu::UI
{

/// Marks a widget that shows one entry of its view's content: the entry whose key is the tag name.
class ContentTag : public MonoBehaviour
{
public:
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    /// Applies the value; a value of another type than the tag takes raises std::bad_any_cast.
    virtual void SetContent(const std::any& value) = 0;

private:
    std::string m_tag;
};

} // namespace Vantu::UI
