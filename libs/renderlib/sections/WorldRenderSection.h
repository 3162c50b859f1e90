// Base of the render sections: a section draws the objects assigned to it, ordered by
// its plug-in, with the reflection mode the world XML gave it.
#pragma once
#include <cstdint>

#include "libs/renderlib/sections/WRSPlugInInterface.h"
#include "libs/renderlib/util/AllocatedObject.h"

namespace RenderLib {

// Reflection modes of the world XML ("Reflection").
enum eReflectionMode : int32_t { kReflectionNone = 0, kReflectionPrecomputed = 1, kReflectionDynamic = 2 };

class CWorldRenderSection : public CAllocatedObject {
public:
    ~CWorldRenderSection() override;
    // The id the section's class is registered under.
    uint32_t GetClassId() const override = 0;

    // Holds a reference to the plug-in and tells the plug-in its section.
    void SetPlugIn(CWRSPlugInInterface* plugIn);
    CWRSPlugInInterface* GetPlugIn() const { return m_pPlugIn; }
    void SetReflectionMode(int32_t mode) { m_iReflectionMode = mode; }
    int32_t GetReflectionMode() const { return m_iReflectionMode; }

private:
    CWRSPlugInInterface* m_pPlugIn = nullptr;
    int32_t m_iReflectionMode = kReflectionNone;
};

} // namespace RenderLib
