#pragma once

namespace engine
{
class Runtime;
}

/// The reward icon that flies to its counter and the chest popup that shows and claims a reward.
void RegisterRewardContent(engine::Runtime& runtime);
