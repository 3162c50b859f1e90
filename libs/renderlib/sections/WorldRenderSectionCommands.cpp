/*
 * Turns requested changes to a section's objects and render states into commands that act later.
 * Constructors only record arguments and take references; the section is touched when Execute
 * runs, so the counts must hold from construction to destruction. One-shot commands return true
 * from Execute, even with no section to work on, while WRSMainCmd returns false and forwards its
 * calls to the section's sync, update and render phases.
 */
#include "libs/renderlib/sections/WorldRenderSectionCommands.h"

#include "libs/genericlib/CountedRef.h"

namespace RenderLib {

SectionCommandBase::SectionCommandBase(CWorldRenderSection* section) : m_pSection(section)
{
    ZUN::ObjectRef::AddRef(m_pSection);
}

// Runs after a derived destructor, so a command's object is released before its section.
SectionCommandBase::~SectionCommandBase() { ReleaseCountedRef(m_pSection); }

CWorldRenderSection::AddObjectsCmd::AddObjectsCmd(CWorldRenderSection* section, ZUN::CObject3d* object,
                                                  ZUN::TManager<ZUN::CObject3d>* objects)
    : SectionCommandBase(section), m_pObject(object), m_pObjects(objects)
{
    ZUN::ObjectRef::AddRef(m_pObject);
}

CWorldRenderSection::AddObjectsCmd::~AddObjectsCmd() { ReleaseCountedRef(m_pObject); }

bool CWorldRenderSection::AddObjectsCmd::Execute()
{
    if (!m_pSection) return true;
    if (m_pObject) m_pSection->TryAddObject(m_pObject);
    // Only the pointer to this list was stored, so its contents are read now, not as they were at
    // construction.
    if (m_pObjects)
        for (size_t i = 0; i < m_pObjects->GetSize(); ++i) m_pSection->TryAddObject(m_pObjects->GetAt(i));
    return true;
}

CWorldRenderSection::RemoveObjectsCmd::RemoveObjectsCmd(CWorldRenderSection* section, ZUN::CObject3d* object,
                                                        ZUN::TManager<ZUN::CObject3d>* objects, bool removeAll)
    : SectionCommandBase(section), m_pObject(object), m_pObjects(objects), m_bRemoveAll(removeAll)
{
    ZUN::ObjectRef::AddRef(m_pObject);
}

CWorldRenderSection::RemoveObjectsCmd::~RemoveObjectsCmd() { ReleaseCountedRef(m_pObject); }

bool CWorldRenderSection::RemoveObjectsCmd::Execute()
{
    if (!m_pSection) return true;
    // Takes precedence: a single object or list passed along with it is ignored.
    if (m_bRemoveAll) {
        m_pSection->RemoveAllObjects();
        return true;
    }
    if (m_pObject) m_pSection->RemoveObject(m_pObject);
    // The size is read again on each pass, so a list that shrank during the loop would have
    // entries skipped.
    if (m_pObjects)
        for (size_t i = 0; i < m_pObjects->GetSize(); ++i) m_pSection->RemoveObject(m_pObjects->GetAt(i));
    return true;
}

CWorldRenderSection::AddRenderStateCmd::AddRenderStateCmd(CWorldRenderSection* section, const RenderStateEntry& entry,
                                                          const ZUN::CGrowableArray<RenderStateEntry>* entries)
    : SectionCommandBase(section), m_entry(entry)
{
    // Copied, unlike the object lists above, so the caller's array may change or go before
    // Execute.
    if (entries) m_entries = *entries;
}

bool CWorldRenderSection::AddRenderStateCmd::Execute()
{
    if (!m_pSection) return true;
    ZUN::CGrowableArray<RenderStateEntry>& states = m_pSection->GetRenderStates();
    // State 0 means no single entry: with state 0 and a list of two, just two entries are
    // appended. Entries already present are not looked up or replaced here.
    if (m_entry.state != 0) states.PushBack(m_entry);
    for (const RenderStateEntry& e : m_entries) states.PushBack(e);
    return true;
}

bool CWorldRenderSection::ClearRenderStateCmd::Execute()
{
    if (m_pSection) m_pSection->GetRenderStates().Clear();
    return true;
}

bool CWorldRenderSection::ClearWRSCmd::Execute()
{
    if (!m_pSection) return true;
    // The plug-in is cleared while the section still has its objects.
    if (CWRSPlugInInterface* plugIn = m_pSection->GetPlugIn()) plugIn->Clear();
    m_pSection->RemoveAllObjects();
    return true;
}

bool CWorldRenderSection::WRSMainCmd::Execute()
{
    if (m_pSection) m_pSection->SyncPhase();
    return false;
}

void CWorldRenderSection::WRSMainCmd::OnPhase1()
{
    if (m_pSection) m_pSection->UpdatePhase();
}

void CWorldRenderSection::WRSMainCmd::OnPhase2()
{
    if (m_pSection) m_pSection->RenderPhase();
}

} // namespace RenderLib
