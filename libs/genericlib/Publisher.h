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
    virtual ~Publisher()
    {
        Destroy();
        // Destroyed by one of its own listeners: the running notifications end untouched.
        for (Walk* walk = m_walks; walk; walk = walk->outer) walk->stopped = true;
    }

    size_t Count() const { return m_links.Count(); }
    // Links the list holds without growing.
    size_t Capacity() const { return m_links.Capacity(); }

    // Calls fn(listener) for each link in order; returns the number of links. A listener
    // may notify this publisher again and unsubscribe itself or others at any depth:
    // RemoveSubscriber moves every running walk back past the removed link, so nobody is
    // skipped or called twice.
    template <typename Fn>
    size_t ForEachSubscriber(Fn&& fn)
    {
        // Taken off the chain however the calls end (a listener may throw), unless a
        // listener destroyed the publisher.
        struct Running {
            Publisher* self;
            Walk walk;
            ~Running()
            {
                if (!walk.stopped) self->m_walks = walk.outer;
            }
        } running{this};
        Walk& walk = running.walk;
        const size_t n = m_links.Count();
        walk.outer = m_walks;
        m_walks = &walk;
        for (; walk.cursor < ptrdiff_t(m_links.Count()); ++walk.cursor) {
            fn(m_links[size_t(walk.cursor)]->GetListener());
            if (walk.stopped) break;
        }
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
        for (Walk* walk = m_walks; walk; walk = walk->outer)
            if (ptrdiff_t(at) <= walk->cursor) --walk->cursor;
        return at;
    }

protected:
    explicit Publisher(size_t reserve) { m_links.Reserve(reserve); }

private:
    friend class SubscriberHelper<L>;
    bool AddSubscriber(SubscriberHelper<L>* link) { return m_links.PushBack(link) != nullptr; }

    // A notification running over the links, innermost first.
    struct Walk {
        ptrdiff_t cursor = 0; // the link being called
        bool stopped = false; // the publisher was destroyed
        Walk* outer = nullptr;
    };

    ZUN::CGrowableArray<SubscriberHelper<L>*> m_links;
    Walk* m_walks = nullptr;
};

// A publisher that reserves room for a number of links up front: eight unless told
// otherwise, so the usual few subscribers attach without growing the list.
template <typename L>
class PublisherHelper : public Publisher<L> {
public:
    static constexpr size_t kDefaultReserve = 8;
    explicit PublisherHelper(size_t reserve = kDefaultReserve) : Publisher<L>(reserve) {}
};

// The link of one listener; attaches through SetPublisher and detaches when destroyed.
template <typename L>
class SubscriberHelper : public SubscriberBase {
public:
    explicit SubscriberHelper(L* listener) : m_listener(listener) {}
    SubscriberHelper(const SubscriberHelper&) = delete;
    SubscriberHelper& operator=(const SubscriberHelper&) = delete;
    ~SubscriberHelper() override { Detach(); }

    // Leaves the publisher, when attached.
    void Detach()
    {
        if (m_publisher) m_publisher->RemoveSubscriber(this);
        m_publisher = nullptr;
    }
    // For owners whose listener exists only after the helper: a null listener detaches
    // first; another listener replaces the old one and keeps the attachment.
    void SetListener(L* listener)
    {
        if (!listener) Detach();
        m_listener = listener;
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
