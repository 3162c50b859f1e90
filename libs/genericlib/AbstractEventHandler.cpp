/*
 * Keeps a source's singly linked list and its handlers' back pointers in step, so either side may
 * be destroyed first.
 */
#include "libs/genericlib/AbstractEventHandler.h"

EventHandlerList::~EventHandlerList()
{
    while (AbstractEventHandler* h = m_pFirst) {
        m_pFirst = h->m_pNext;
        h->m_pNext = nullptr;
        h->m_pSource = nullptr;
    }
}

void EventHandlerList::Remove(AbstractEventHandler* handler)
{
    AbstractEventHandler** link = &m_pFirst;
    while (*link) {
        // The link stays where it is after an unlink, so the handler that moved up is tested next.
        if (*link == handler) *link = handler->m_pNext;
        else link = &(*link)->m_pNext;
    }
}

AbstractEventHandler::~AbstractEventHandler()
{
    Detach();
}

void AbstractEventHandler::Attach(EventHandlerList* source)
{
    Detach();
    if (!source) return;
    m_pSource = source;
    m_pNext = source->m_pFirst;
    source->m_pFirst = this;
}

void AbstractEventHandler::Detach()
{
    if (m_pSource) m_pSource->Remove(this);
    m_pSource = nullptr;
    m_pNext = nullptr;
}
