// Element blocks of a document, from the engine allocator.
#include "libs/xmllib/XmlElemPrealloc.h"

#include <new>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlElement.h"

// Constructs elements by placement new in raw blocks, filling the last block and adding one of
// kGrowBlock when it is full. Elements never move, so pointers to them hold until Clear, which
// runs their destructors itself because the blocks are raw MemAlloc memory.
CXR_XmlElemPrealloc::~CXR_XmlElemPrealloc() { Clear(); }

bool CXR_XmlElemPrealloc::AddBlock(size_t count)
{
    // Dividing here keeps count * sizeof below from wrapping round to a small allocation.
    if (count == 0 || count > SIZE_MAX / sizeof(CXR_XmlElement)) return false;
    void* raw = MemAlloc(count * sizeof(CXR_XmlElement));
    if (!raw) return false;
    m_blocks.push_back(Block{static_cast<CXR_XmlElement*>(raw), count, 0});
    return true;
}

bool CXR_XmlElemPrealloc::PreallocXmlElement(size_t count)
{
    if (m_preallocated) return false;
    m_preallocated = true;
    return AddBlock(count);
}

CXR_XmlElement* CXR_XmlElemPrealloc::GetNewXmlElement()
{
    if (m_blocks.empty() || m_blocks.back().used == m_blocks.back().capacity) {
        if (!AddBlock(kGrowBlock)) return nullptr;
    }
    Block& b = m_blocks.back();
    CXR_XmlElement* e = new (b.elements + b.used) CXR_XmlElement();
    ++b.used;
    return e;
}

void CXR_XmlElemPrealloc::Clear()
{
    for (Block& b : m_blocks) {
        for (size_t i = 0; i < b.used; ++i) b.elements[i].~CXR_XmlElement();
        MemFree(b.elements);
    }
    m_blocks.clear();
}
