// A section's plug-in: decides when and how the section's objects are ordered, with the
// sorter it was given.
#pragma once
#include <cstdint>

#include "libs/renderlib/sections/Sorter.h"
#include "platform/render/Manager.h"
#include "platform/render/Object3d.h"
#include "libs/renderlib/util/AllocatedObject.h"

namespace RenderLib {

class CWorldRenderSection;

class CWRSPlugInInterface : public CAllocatedObject {
public:
    ~CWRSPlugInInterface() override;
    uint32_t GetClassId() const override = 0;

    // The section the plug-in works for (not counted: the section owns the plug-in).
    void SetSection(CWorldRenderSection* section) { m_pSection = section; }
    CWorldRenderSection* GetSection() const { return m_pSection; }
    // Holds a reference to the sorter; null for none.
    void SetSorter(CSorter* sorter);
    CSorter* GetSorter() const { return m_pSorter; }

    // Called once the section is initialised with its world.
    virtual void Initialize() {}
    // Forgets every object handed over.
    virtual void Clear() {}
    // The section's objects changed; the plug-in takes the new list.
    virtual void SetObjects(ZUN::TManager<ZUN::CObject3d>& objects) {}

private:
    CWorldRenderSection* m_pSection = nullptr;
    CSorter* m_pSorter = nullptr;
};

} // namespace RenderLib
