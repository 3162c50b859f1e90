// Event handlers that link themselves into their source's list and unlink themselves
// when they are destroyed, so a source never calls a handler that is gone.
#pragma once

class AbstractEventHandler;

// The source side: the head of its handlers' list.
class EventHandlerList {
public:
    EventHandlerList() = default;
    EventHandlerList(const EventHandlerList&) = delete;
    EventHandlerList& operator=(const EventHandlerList&) = delete;
    // Detaches every handler still listed.
    ~EventHandlerList();

    AbstractEventHandler* GetFirst() const { return m_pFirst; }
    // Unlinks every occurrence of the handler.
    void Remove(AbstractEventHandler* handler);

private:
    friend class AbstractEventHandler;
    AbstractEventHandler* m_pFirst = nullptr;
};

class AbstractEventHandler {
public:
    AbstractEventHandler() = default;
    AbstractEventHandler(const AbstractEventHandler&) = delete;
    AbstractEventHandler& operator=(const AbstractEventHandler&) = delete;
    // Leaves its source's list, if it has a source.
    virtual ~AbstractEventHandler();

    // Links the handler at the head of a source's list (leaving any earlier source).
    void Attach(EventHandlerList* source);
    void Detach();
    EventHandlerList* GetSource() const { return m_pSource; }
    AbstractEventHandler* GetNext() const { return m_pNext; }

private:
    friend class EventHandlerList;
    EventHandlerList* m_pSource = nullptr;
    AbstractEventHandler* m_pNext = nullptr;
};
