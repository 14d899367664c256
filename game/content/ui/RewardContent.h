#pragma once

namespace engine
{
class Runtime;
}

/// The reward icon that flies to its counter, the chest popup that shows and claims a reward and the
/// gift popups.
void RegisterRewardContent(engine::Runtime& runtime);
