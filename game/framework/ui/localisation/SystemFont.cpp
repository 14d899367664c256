/*
 * Gives the object's label the runtime's shared sans-serif font on awake; without a label nothing
 * happens.
 */
#include "framework/ui/localisation/SystemFont.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/ui/localisation/OsFont.h"

namespace Vantu
{

void SystemFont::OnAwake()
{
    if (engine::Text* label = GetComponent<engine::Text>())
    {
        label->SetFont(OsFont::SansSerif(GetRuntime()));
    }
}

} // namespace Vantu
