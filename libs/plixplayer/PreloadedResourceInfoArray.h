// A list of things a preload context loads ahead of time, with what loads and unloads one.
#pragma once
#include <vector>

#include "platform/engine/Log.h"

// Holds its records by value and passes them to the callbacks by reference, so a loaded flag or
// key set while preloading is still there for the unload. Records run in the order they were
// added, in both directions.
template <typename Record>
class CXR_PreloadedResourceInfoArray {
public:
    using Callback = void (*)(Record& record);

    CXR_PreloadedResourceInfoArray(Callback preload = nullptr, Callback unload = nullptr)
        : m_pPreload(preload), m_pUnload(unload)
    {
    }
    void Preload()
    {
        ZUN_CHECK(m_pPreload != nullptr, "CXR_PreloadedResourceInfoArray::Preload", "Preload callback is NULL!");
        if (m_pPreload)
            for (Record& r : m_aRecords) m_pPreload(r);
    }
    void Unload()
    {
        ZUN_CHECK(m_pUnload != nullptr, "CXR_PreloadedResourceInfoArray::Unload", "Unload callback is NULL!");
        if (m_pUnload)
            for (Record& r : m_aRecords) m_pUnload(r);
    }
    // Adding may move the records, so references from operator[] do not outlive it.
    void Add(const Record& r) { m_aRecords.push_back(r); }
    size_t GetCount() const { return m_aRecords.size(); }
    // The index is not checked; it must be below GetCount().
    const Record& operator[](size_t i) const { return m_aRecords[i]; }

private:
    std::vector<Record> m_aRecords;
    Callback m_pPreload;
    Callback m_pUnload;
};
