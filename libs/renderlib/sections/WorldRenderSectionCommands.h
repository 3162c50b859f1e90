// The deferred changes of a section, run at the synchronisation point by the world's
// section command manager. Each holds a reference to its section (and to its object).
#pragma once
#include "libs/genericlib/GrowableArray.h"
#include "libs/renderlib/sections/WorldRenderSection.h"
#include "libs/zunutils/ThreadCommand.h"

namespace RenderLib {

// Holds a section reference for the command's lifetime.
class SectionCommandBase : public CThreadCommand {
public:
    explicit SectionCommandBase(CWorldRenderSection* section);
    ~SectionCommandBase() override;

protected:
    CWorldRenderSection* m_pSection;
};

class CWorldRenderSection::AddObjectsCmd : public SectionCommandBase {
public:
    // One object (counted) and/or a list the caller keeps alive until the command ran.
    AddObjectsCmd(CWorldRenderSection* section, ZUN::CObject3d* object, ZUN::TManager<ZUN::CObject3d>* objects);
    ~AddObjectsCmd() override;
    bool Execute() override;

private:
    ZUN::CObject3d* m_pObject;
    ZUN::TManager<ZUN::CObject3d>* m_pObjects;
};

class CWorldRenderSection::RemoveObjectsCmd : public SectionCommandBase {
public:
    RemoveObjectsCmd(CWorldRenderSection* section, ZUN::CObject3d* object, ZUN::TManager<ZUN::CObject3d>* objects,
                     bool removeAll);
    ~RemoveObjectsCmd() override;
    bool Execute() override;

private:
    ZUN::CObject3d* m_pObject;
    ZUN::TManager<ZUN::CObject3d>* m_pObjects;
    bool m_bRemoveAll;
};

class CWorldRenderSection::AddRenderStateCmd : public SectionCommandBase {
public:
    // The entry is added when its state is not 0, then each entry of the list (copied).
    AddRenderStateCmd(CWorldRenderSection* section, const RenderStateEntry& entry,
                      const ZUN::CGrowableArray<RenderStateEntry>* entries);
    bool Execute() override;

private:
    RenderStateEntry m_entry;
    ZUN::CGrowableArray<RenderStateEntry> m_entries;
};

class CWorldRenderSection::ClearRenderStateCmd : public SectionCommandBase {
public:
    using SectionCommandBase::SectionCommandBase;
    bool Execute() override;
};

class CWorldRenderSection::ClearWRSCmd : public SectionCommandBase {
public:
    using SectionCommandBase::SectionCommandBase;
    bool Execute() override;
};

// Persistent: the section's synchronisation work at every synchronisation point (never
// finished) and its two per-frame phases.
class CWorldRenderSection::WRSMainCmd : public SectionCommandBase {
public:
    using SectionCommandBase::SectionCommandBase;
    bool Execute() override;
    void OnPhase1() override;
    void OnPhase2() override;
};

} // namespace RenderLib
