/*
 * Makes command parameters and keeps each one on two independent lists: the manager's doubly
 * linked list, which decides what is still to be freed, and the chain of one call through
 * m_pNextInCall. The New functions put a parameter on the first list only; the caller builds the
 * chain. A parameter ends either through DestroyChain or with its manager.
 */
#include "libs/genericlib/VariantMng.h"

#include <cstring>

#include "libs/genericlib/IObject.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/String.h"

void CommandParameter::ClearValue()
{
    // An object is released and an owned copy is freed; a number has neither. The reset below
    // makes a second call harmless. Both sets of links stay as they are.
    if (m_type == kObject && m_pointer) static_cast<IObject*>(m_pointer)->Release();
    else if (m_bOwned) MemFree(m_pointer);
    m_type = kNone;
    m_pointer = nullptr;
    m_number = 0;
    m_bOwned = false;
}

CVariantMng::~CVariantMng()
{
    while (m_pFirst) {
        CommandParameter* p = m_pFirst;
        p->ClearValue();
        // Remove moves m_pFirst on, which ends the loop, and it reads the links of p, so it must
        // run before the delete.
        Remove(p);
        MemDeleteObject(p);
    }
}

CommandParameter* CVariantMng::Add()
{
    CommandParameter* p = MemNew<CommandParameter>();
    if (!p) return nullptr;
    p->m_pManager = this;
    p->m_pNext = m_pFirst;
    if (m_pFirst) m_pFirst->m_pPrevious = p;
    m_pFirst = p;
    ++m_count;
    return p;
}

CommandParameter* CVariantMng::AddOwnedCopy(int32_t type, const void* text, size_t bytes)
{
    // The copy comes before Add, so a failed allocation leaves no half-filled parameter on the
    // list.
    void* copy = MemAlloc(bytes);
    if (!copy) return nullptr;
    std::memcpy(copy, text, bytes);
    CommandParameter* p = Add();
    if (!p) {
        MemFree(copy);
        return nullptr;
    }
    p->m_type = type;
    p->m_pointer = copy;
    p->m_bOwned = true;
    return p;
}

CommandParameter* CVariantMng::NewText(const char* text)
{
    if (!text) text = "";
    return AddOwnedCopy(CommandParameter::kText, text, std::strlen(text) + 1);
}

CommandParameter* CVariantMng::NewWideText(const char16_t* text)
{
    if (!text) text = u"";
    // The size is in bytes: two characters and the terminator take (2 + 1) * 2 = 6.
    return AddOwnedCopy(CommandParameter::kWideText, text, (ZUN::WideLength(text) + 1) * sizeof(char16_t));
}

CommandParameter* CVariantMng::NewNumber(int32_t type, int64_t value)
{
    CommandParameter* p = Add();
    if (!p) return nullptr;
    p->m_type = type;
    p->m_number = value;
    return p;
}

CommandParameter* CVariantMng::NewObject(IObject* object)
{
    CommandParameter* p = Add();
    if (!p) return nullptr;
    p->m_type = CommandParameter::kObject;
    // No reference is added here, yet ClearValue releases one, so the caller hands its own over.
    // When null is returned, the caller still holds it.
    p->m_pointer = object;
    return p;
}

CommandParameter* CVariantMng::ParameterAt(CommandParameter* first, size_t position)
{
    CommandParameter* p = first;
    for (size_t i = 0; p && i < position; ++i) p = p->m_pNextInCall;
    return p;
}

size_t CVariantMng::ChainLength(const CommandParameter* first)
{
    size_t n = 0;
    for (const CommandParameter* p = first; p; p = p->m_pNextInCall) ++n;
    return n;
}

void CVariantMng::DestroyChain(CommandParameter* first)
{
    if (!first) return;
    // The recursion goes one level deeper for each parameter of the chain. The parameters may
    // belong to different managers, as each is taken off the list of its own.
    DestroyChain(first->m_pNextInCall);
    first->m_pNextInCall = nullptr;
    first->ClearValue();
    if (first->m_pManager) first->m_pManager->Remove(first);
    MemDeleteObject(first);
}

// Only unlinks: the parameter is not freed and keeps its value and its place in a call's chain.
bool CVariantMng::Remove(CommandParameter* p)
{
    if (!p || p->m_pManager != this) return false;
    if (p->m_pPrevious) p->m_pPrevious->m_pNext = p->m_pNext;
    else m_pFirst = p->m_pNext;
    if (p->m_pNext) p->m_pNext->m_pPrevious = p->m_pPrevious;
    p->m_pPrevious = p->m_pNext = nullptr;
    p->m_pManager = nullptr;
    --m_count;
    return true;
}
