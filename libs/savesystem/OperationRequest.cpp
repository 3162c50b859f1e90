// Core requests.
#include "libs/savesystem/OperationRequest.h"

#include "libs/savesystem/BaseTargetBinder.h"

namespace SaveSystem {

// The status pointer given at construction is kept. Clearing the targets deletes those still owned
// here.
void OperationRequest::Reset()
{
    m_packageId = ZUN::CObjectId();
    m_iMode = kModeNone;
    m_iKind = kNone;
    m_pFilter = nullptr;
    m_instanceName.clear();
    m_uiSize = 0;
    m_iCountedInstances = 0;
    m_iSlot = -1;
    m_iFileMask = 2;
    m_pTemplate = nullptr;
    m_pItemList = nullptr;
    m_targets.clear();
    m_specialTargets.clear();
    m_contents.clear();
}

// Returns a borrowed pointer, or null when no target matches; empty entries are skipped.
ElementTarget* OperationRequest::FindTarget(const ZUN::CObjectId& fileId) const
{
    for (const auto& t : m_targets)
        if (t && t->GetFileId() == fileId) return t.get();
    return nullptr;
}

bool OperationRequest::Bind(const ZUN::CObjectId& fileId, BaseTargetBinder& binder)
{
    auto special = m_specialTargets.find(fileId);
    // A text id is settled here and never falls through to the file targets; it has no content
    // kind to check.
    if (special != m_specialTargets.end())
        return binder.HandlesTextId(fileId) && binder.Bind(special->second.get());
    ElementTarget* target = FindTarget(fileId);
    if (!target) return false;
    auto content = m_contents.find(fileId);
    // A target without a recorded content kind is refused before the binder sees it.
    return content != m_contents.end() && binder.AcceptsContent(content->second) && binder.Bind(target);
}

} // namespace SaveSystem
