#pragma once

#include <typeindex>
#include <vector>

namespace engine
{
class Runtime;
}

class InternetErrorState;

/// One popup type and the name of its template.
struct PopupTemplate
{
    std::type_index type;
    const char* name;
};

/// Registers the templates of the generic popups and answers them for the popup host.
std::vector<PopupTemplate> RegisterPopupTemplates(engine::Runtime& runtime);
/// Gives a connectivity diagnosis the configured assets it reads: the game parameters, the save
/// data, the game-server runner and the operation queue.
void WireInternetErrorState(engine::Runtime& runtime, InternetErrorState& state);
