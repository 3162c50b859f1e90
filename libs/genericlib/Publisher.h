// Publish/subscribe links between one publisher of a listener interface and any number
// of listeners, notified in the order they subscribed. Publishers and their listeners
// live on one thread.
#pragma once
#include <cstddef>
#include <utility>

#include "libs/genericlib/GrowableArray.h"

template <typename L>
class SubscriberHelper;

// Base of classes that listen to several publishers.
class Observer {
public:
    virtual ~Observer() = default;
};

class SubscriberBase {
public:
    virtual ~SubscriberBase() = default;
};

template <typename L>
class Publisher {
public:
    Publisher() = default;
    Publisher(const Publisher&) = delete;
    Publisher& operator=(const Publisher&) = delete;
    virtual ~Publisher() { Destroy(); }

    size_t Count() const { return m_links.Count(); }

    // Calls fn(listener, userData) for each link in order; returns the number of links.
    template <typename Fn>
    size_t ForEachSubscriber(Fn&& fn)
    {
        size_t n = m_links.Count();
        // A listener may unsubscribe (itself or another) while being called: the cursor
        // is moved back by RemoveSubscriber so nobody is skipped or called twice.
        ptrdiff_t cursor = 0;
        ptrdiff_t* saved = m_cursor;
        m_cursor = &cursor;
        for (; cursor < ptrdiff_t(m_links.Count()); ++cursor) fn(m_links[size_t(cursor)]->GetListener());
        m_cursor = saved;
        return n;
    }
    // Calls a member function of the listener interface on every listener in order.
    template <typename R, typename... P, typename... A>
    void NotifyAll(R (L::*method)(P...), A&&... args)
    {
        ForEachSubscriber([&](L* l) { (l->*method)(args...); });
    }

    // Detaches every remaining subscriber and frees the list.
    void Destroy()
    {
        while (m_links.Count()) RemoveSubscriber(m_links[0]);
        m_links.Destroy();
    }

    // Removes a link, keeping the others' order; returns its former position (the count
    // when it was not in the list).
    size_t RemoveSubscriber(SubscriberHelper<L>* link)
    {
        size_t at = m_links.IndexOf(link);
        if (at == m_links.Count()) return at;
        m_links.RemoveAt(at);
        link->m_publisher = nullptr;
        if (m_cursor && ptrdiff_t(at) <= *m_cursor) --*m_cursor;
        return at;
    }

protected:
    explicit Publisher(size_t reserve) { m_links.Reserve(reserve); }

private:
    friend class SubscriberHelper<L>;
    bool AddSubscriber(SubscriberHelper<L>* link) { return m_links.PushBack(link) != nullptr; }

    ZUN::CGrowableArray<SubscriberHelper<L>*> m_links;
    ptrdiff_t* m_cursor = nullptr;
};

// A publisher that reserves room for a number of links up front.
template <typename L>
class PublisherHelper : public Publisher<L> {
public:
    explicit PublisherHelper(size_t reserve = 0) : Publisher<L>(reserve) {}
};

// The link of one listener; attaches through SetPublisher and detaches when destroyed.
template <typename L>
class SubscriberHelper : public SubscriberBase {
public:
    explicit SubscriberHelper(L* listener) : m_listener(listener) {}
    SubscriberHelper(const SubscriberHelper&) = delete;
    SubscriberHelper& operator=(const SubscriberHelper&) = delete;
    ~SubscriberHelper() override
    {
        if (m_publisher) m_publisher->RemoveSubscriber(this);
    }

    // Moves the link to another publisher (null detaches). Nothing happens without a
    // listener or when the publisher is the current one. False when the new publisher
    // could not take the link.
    bool SetPublisher(Publisher<L>* publisher)
    {
        if (!m_listener || publisher == m_publisher) return true;
        if (m_publisher) m_publisher->RemoveSubscriber(this);
        if (!publisher) return true;
        if (!publisher->AddSubscriber(this)) return false;
        m_publisher = publisher;
        return true;
    }
    L* GetListener() const { return m_listener; }
    Publisher<L>* GetPublisher() const { return m_publisher; }

private:
    friend class Publisher<L>;
    Publisher<L>* m_publisher = nullptr;
    L* m_listener;
};
