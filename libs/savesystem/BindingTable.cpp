/*
 * Keeps, for each package, a map from save file to the binder that serves it, beside a flat list
 * of records that owns the binders and counts the files each one serves. CreateLists needs the
 * core set first, and BindTarget refuses a package that has no list. BindTarget fills a map slot
 * and raises a count, UnbindTarget empties slots and deletes what no slot uses, and AttachBindings
 * hands the bound objects to a request. The map slots are plain pointers, so a binder must leave
 * them before it is deleted.
 */
#include "libs/savesystem/BindingTable.h"

#include <algorithm>

#include "libs/genericlib/Memory.h"
#include "libs/savesystem/BaseTargetBinder.h"
#include "libs/savesystem/OperationRequest.h"
#include "libs/savesystem/SaveSystemCore.h"
#include "libs/savesystem/TextTargetBinder.h"

namespace SaveSystem {

BindingTable::~BindingTable()
{
    // A binder shared by several files still has a single record, so deleting by record and not by
    // map slot frees it once.
    for (Record& r : m_records) ::MemDeleteObject(r.binder);
}

void BindingTable::CreateLists()
{
    if (!m_pCore) return;
    // An existing list is left as it is, so a repeated call adds new packages without dropping
    // bindings.
    for (const PackageDescriptor& p : m_pCore->GetPackages()) m_lists.try_emplace(p.packageId);
}

// The result points into the vector: use it before the next call, which may add a record and move
// the others.
BindingTable::Record& BindingTable::RecordOf(BaseTargetBinder* binder)
{
    for (Record& r : m_records)
        if (r.binder == binder) return r;
    m_records.push_back({0, binder});
    return m_records.back();
}

bool BindingTable::IsKnownFile(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId) const
{
    const PackageDescriptor* package = m_pCore ? m_pCore->FindPackage(packageId) : nullptr;
    if (!package) return false;
    if (fileId == CustomNameId()) return package->hasUserDefinedName;
    if (fileId == CustomDescriptionId()) return package->hasUserDefinedDescription;
    return package->FindFile(fileId) != nullptr;
}

bool BindingTable::BindTarget(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId, BaseTargetBinder* binder)
{
    if (!binder || !m_pCore) return false;
    const PackageDescriptor* package = m_pCore->FindPackage(packageId);
    auto list = m_lists.find(packageId);
    if (!package || list == m_lists.end()) return false;
    if (fileId == CustomNameId() || fileId == CustomDescriptionId()) {
        const bool declared = fileId == CustomNameId() ? package->hasUserDefinedName : package->hasUserDefinedDescription;
        if (!declared || binder->GetTypeDescriptor() != &TextTargetBinder::kType) return false;
    } else {
        const SaveFileDescriptor* file = package->FindFile(fileId);
        if (!file || !binder->AcceptsContent(file->contains)) return false;
    }
    // The record is made before the slot is examined. A binder that finds the file taken is
    // therefore owned with 0 uses, and goes with the next sweep in UnbindTarget.
    Record& record = RecordOf(binder);
    BaseTargetBinder*& entry = list->second[fileId];
    if (!entry) {
        entry = binder;
        ++record.uses;
    }
    return true;
}

void BindingTable::UnbindTarget(BaseTargetBinder* binder)
{
    if (!binder) return;
    bool cleared = false;
    for (auto& [packageId, list] : m_lists) {
        for (auto& [fileId, bound] : list) {
            if (bound != binder) continue;
            bound = nullptr;
            // A binder on three files goes from 3 to 0 over these loops; its record exists
            // already, so the lookup adds none.
            --RecordOf(binder).uses;
            cleared = true;
        }
    }
    if (!cleared) {
        // Never bound (or no longer): deleted at once, its record (if any) with it.
        m_records.erase(std::remove_if(m_records.begin(), m_records.end(),
                                       [&](const Record& r) { return r.binder == binder; }),
                        m_records.end());
        ::MemDeleteObject(binder);
        return;
    }
    // The sweep takes unused binders besides the given one. Their addresses are copied out first
    // because erasing the records loses them.
    std::vector<BaseTargetBinder*> unused;
    for (const Record& r : m_records)
        if (r.uses <= 0) unused.push_back(r.binder);
    m_records.erase(std::remove_if(m_records.begin(), m_records.end(), [](const Record& r) { return r.uses <= 0; }),
                    m_records.end());
    for (BaseTargetBinder* b : unused) ::MemDeleteObject(b);
}

BaseTargetBinder* BindingTable::GetBinder(const ZUN::CObjectId& packageId, const ZUN::CObjectId& fileId) const
{
    if (!IsKnownFile(packageId, fileId)) return nullptr;
    auto list = m_lists.find(packageId);
    if (list == m_lists.end()) return nullptr;
    auto entry = list->second.find(fileId);
    return entry == list->second.end() ? nullptr : entry->second;
}

bool BindingTable::AttachBindings(OperationRequest& request) const
{
    auto list = m_lists.find(request.m_packageId);
    if (list != m_lists.end()) {
        for (const auto& [fileId, binder] : list->second) {
            if (fileId == CustomNameId() || fileId == CustomDescriptionId()) continue;
            if (binder && request.FindTarget(fileId)) request.Bind(fileId, *binder);
        }
    }
    // One missing text does not stop the loop, so the other special text is still bound when the
    // result is false.
    bool attached = true;
    for (const ZUN::CObjectId& special : {CustomNameId(), CustomDescriptionId()}) {
        if (!request.m_specialTargets.count(special)) continue;
        // The request carries the instance's own text: its bound text binder must take it.
        BaseTargetBinder* binder = nullptr;
        if (list != m_lists.end()) {
            auto entry = list->second.find(special);
            if (entry != list->second.end()) binder = entry->second;
        }
        if (!binder || !request.Bind(special, *binder)) attached = false;
    }
    return attached;
}

} // namespace SaveSystem
