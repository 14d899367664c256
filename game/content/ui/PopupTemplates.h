#pragma once

#include <typeindex>
#include <vector>

namespace engine
{
class Runtime;
}

/// One popup type and the name of its template.
struct PopupTemplate
{
    std::type_index type;
    const char* name;
};

/// Registers the templates of the generic popups and answers them for the popup host.
std::vector<PopupTemplate> RegisterPopupTemplates(engine::Runtime& runtime);
