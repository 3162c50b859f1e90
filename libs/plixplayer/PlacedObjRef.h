// A reference to a placed object that may be cleared (bindings keep them).
#pragma once
#include "libs/plixplayer/PlacedObj.h"

class CXR_ZPlacedObjRef {
public:
    CXR_ZPlacedObjRef() = default;
    explicit CXR_ZPlacedObjRef(CXR_ZPlacedObj* object) { Set(object); }

    void MakeEmpty() { Clear(); }
    void Clear()
    {
        m_pObject = nullptr;
        m_bValid = false;
    }
    void Set(CXR_ZPlacedObj* object)
    {
        m_pObject = object;
        m_bValid = object != nullptr;
    }
    bool Is(const CXR_ZPlacedObj* object) const { return m_bValid && m_pObject == object; }
    bool IsNull() const { return !m_bValid; }
    // True only when both are valid and name the same object.
    bool operator==(const CXR_ZPlacedObjRef& o) const { return m_bValid && o.m_bValid && m_pObject == o.m_pObject; }
    CXR_ZPlacedObj* Get() const { return m_bValid ? m_pObject : nullptr; }
    const char* GetName() const { return m_bValid ? m_pObject->GetInstanceName() : ""; }

private:
    CXR_ZPlacedObj* m_pObject = nullptr;
    bool m_bValid = false;
};
