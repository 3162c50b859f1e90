// A button-like item: observers of its press list hear presses (auto-repeats included),
// those of its release list hear releases.
#pragma once
#include "game/input/InputItem.h"
#include "libs/genericlib/GrowableArray.h"

namespace Input {

class EventInputItem;

class IInputItemObserver {
public:
    virtual ~IInputItemObserver() = default;
    virtual void OnInputItemEvent(EventInputItem* item, InputItemEvent* event) = 0;
};

class EventInputItem : public InputItem {
public:
    virtual void OnPress(InputItemEvent* event);
    virtual void OnRelease(InputItemEvent* event);

    // An observer is listed once; removing one that is not listed does nothing.
    void AddPressObserver(IInputItemObserver* observer) { Add(m_pressObservers, observer); }
    void AddReleaseObserver(IInputItemObserver* observer) { Add(m_releaseObservers, observer); }
    void RemovePressObserver(IInputItemObserver* observer) { Remove(m_pressObservers, observer); }
    void RemoveReleaseObserver(IInputItemObserver* observer) { Remove(m_releaseObservers, observer); }

protected:
    using ObserverList = ZUN::CGrowableArray<IInputItemObserver*>;
    void NotifyAll(ObserverList& list, InputItemEvent* event);

private:
    static void Add(ObserverList& list, IInputItemObserver* observer);
    static void Remove(ObserverList& list, IInputItemObserver* observer);

    ObserverList m_pressObservers;
    ObserverList m_releaseObservers;
};

} // namespace Input
