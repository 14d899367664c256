/*
 * Plays the character's animation chains: follow-ups are pushed in reverse, since the stack gives
 * back the latest push first, and SetAnimation starts the opening one, so the looping pose pushed
 * first is reached last.
 */
#include "screens/main_road/ProgressAnimator.h"

namespace TamselMeta
{

void ProgressAnimator::Create()
{
    ClearStack();
    SetAnimation(m_animations.sleeping, 0, true);
}

void ProgressAnimator::Move()
{
    ClearStack();
    PushAnimation(m_animations.standing);
    PushAnimation(m_animations.move);
    SetAnimation(m_animations.wake);
}

void ProgressAnimator::FallAsleep()
{
    ClearStack();
    PushAnimation(m_animations.sleeping);
    SetAnimation(m_animations.fallAsleepShort);
}

void ProgressAnimator::Treasure()
{
    ClearStack();
    PushAnimation(m_animations.sleeping);
    PushAnimation(m_animations.fallAsleep);
    PushAnimation(m_animations.treasure);
    SetAnimation(m_animations.treasure);
}

} // namespace TamselMeta
