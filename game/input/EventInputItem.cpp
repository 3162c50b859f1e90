/*
 * Passes each press or release on to the observers of the matching list, in the order they were
 * added.
 */
#include "game/input/EventInputItem.h"

namespace Input {

void EventInputItem::OnPress(InputItemEvent* event) { NotifyAll(m_pressObservers, event); }

void EventInputItem::OnRelease(InputItemEvent* event) { NotifyAll(m_releaseObservers, event); }

void EventInputItem::NotifyAll(ObserverList& list, InputItemEvent* event)
{
    for (size_t i = 0; i < list.Count(); ++i) list[i]->OnInputItemEvent(this, event);
}

void EventInputItem::Add(ObserverList& list, IInputItemObserver* observer)
{
    // Null is ignored, and IndexOf returning the count means the observer is not listed yet.
    if (observer && list.IndexOf(observer) == list.Count()) list.PushBack(observer);
}

void EventInputItem::Remove(ObserverList& list, IInputItemObserver* observer)
{
    const size_t at = list.IndexOf(observer);
    // Removing one entry is enough, since Add admits no duplicates.
    if (at < list.Count()) list.RemoveAt(at);
}

} // namespace Input
