#pragma once

#include "engine/ui/TextGraphic.h"

namespace engine
{

/// The plain text label: tags are shown as written unless rich text is switched on.
class Text : public TextGraphic
{
public:
    Text() : TextGraphic(false) {}
};

/// The rich text label: reads <b>, <i>, <color=...> and <size=...> tags.
class RichText : public TextGraphic
{
public:
    RichText() : TextGraphic(true) {}
};

} // namespace engine
