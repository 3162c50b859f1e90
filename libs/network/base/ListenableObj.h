// An object whose listeners are functors taking one record by value: the menus bind a member
// of their dialog or flow and hear each report of, for example, a clip transfer.
#pragma once
#include <algorithm>
#include <vector>

#include "libs/genericlib/Functor.h"
#include "libs/genericlib/IObject.h"

template <typename T>
class ListenableObj : public IObject {
public:
    using Listener = ZUN::GFunctor1<T>;

    ListenableObj() { m_aListeners.reserve(16); }

    // Kept, not owned; a listener already there is not added twice.
    void AddListener(Listener* listener)
    {
        if (listener && std::find(m_aListeners.begin(), m_aListeners.end(), listener) == m_aListeners.end())
            m_aListeners.push_back(listener);
    }
    void RemoveListener(Listener* listener) { std::erase(m_aListeners, listener); }
    size_t GetListenerCount() const { return m_aListeners.size(); }

    using IObject::Notify;
    // Every listener in the order they were added.
    void Notify(T record)
    {
        const std::vector<Listener*> listeners = m_aListeners;
        for (Listener* l : listeners) (*l)(record);
    }

private:
    std::vector<Listener*> m_aListeners;
};
