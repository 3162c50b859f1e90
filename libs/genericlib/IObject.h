// The base of the game's scriptable objects (settings records, the race, menu views and
// controllers, game modes, list models, state machines): other objects observe it and are
// told of its events, and the menu state machines invoke named commands on it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "libs/genericlib/IObjectObserverPool.h"

class CommandParameter;

class IObject {
public:
    IObject() = default;
    // A copy starts without observers.
    IObject(const IObject&) {}
    IObject& operator=(const IObject&) { return *this; }
    // Returns the observer list, if any, to the pool.
    virtual ~IObject();

    // Destroys the object and frees it through the engine allocator (objects made with
    // MemNew).
    virtual void Release();
    // Adds an observer once (a second add of the same observer changes nothing). False,
    // and reported through the assertion hook, when the pool has no list or node left:
    // the observer is then not told of events.
    virtual bool AddObserver(IObject* observer);
    virtual void RemoveObserver(IObject* observer);
    // Empties the list; the list stays with the object.
    virtual void ClearObservers();
    // Calls OnNotify(this, event, argument) on every observer in the order they were
    // added. Observers may notify this object again from inside OnNotify, and may remove
    // observers at any depth: a removed observer is not called afterwards, the others are
    // each called once. An observer may also release the object: the notification then
    // ends without touching it.
    virtual void Notify(int32_t event, uintptr_t argument);
    // "Release" (any letter case) without parameters releases the object and answers 1;
    // anything else answers 0. Subclasses handle their own commands first.
    virtual int InvokeCommand(const char* name, int32_t parameterCount, CommandParameter* first);
    // What an observer does with an event of an object it observes.
    virtual void OnNotify(IObject* source, int32_t event, uintptr_t argument) {}

    size_t GetObserverCount() const { return m_pObservers ? m_pObservers->count : 0; }
    bool HasObserverList() const { return m_pObservers != nullptr; }
    bool IsNotifying() const { return m_bNotifying; }

private:
    IObjectObserverPool::Node* FindNode(IObject* observer) const;

    IObjectObserverPool::List* m_pObservers = nullptr;
    bool m_bNotifying = false;
};
