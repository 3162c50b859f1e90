/*
 * Keeps a list of child cameras of which one is current and receives the frame's update, while
 * selection calls merely record a wanted index. Update turns that request into a switch through
 * SwitchTo, which asks the manager whether to blend or cut. Sets nest, so the search for the
 * active leaf goes down the tree and the search for the manager goes up.
 */
#include "libs/cameralib/core/CameraSet.h"

#include <cstring>

#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/CameraMng.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/cameralib/core/FileList.h"
#include "libs/genericlib/Memory.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

namespace cameralib {

namespace {

bool SameName(const char* a, const char* b) { return ZUN::EqualsNoCaseAscii(a, b); }

} // namespace

// --- Parameter record ---

ZUN_METADATA_DEFINE(CXR_CameraSet::SXR_Params, "cameralib::CXR_CameraSetSXR_Params")
{
    c.Parent<CXR_Camera::SXR_Params>().StructId(CameraSetClassId());
    c.Member("psCameras", &SXR_Params::psCameras);
}

CXR_CameraSet::SXR_Params::~SXR_Params() { ClearEntries(); }

// Exclusions match whole file names without regard to case, and a null list excludes nothing. A
// loaded record joins psCameras, which owns it; if the append fails it is deleted here.
void CXR_CameraSet::SXR_Params::LoadExtraCameras(const char* fileListPath,
                                                 const ZUN::CGrowableArray<ZUN::TString>* exclusions)
{
    FileList* list = LoadFileList(fileListPath);
    if (!list) return;
    for (const FileCamera& file : list->Files) {
        bool excluded = false;
        for (size_t i = 0; exclusions && i < exclusions->Count() && !excluded; ++i)
            excluded = SameName(file.FileName.c_str(), (*exclusions)[i].c_str());
        if (excluded) continue;
        CXR_Camera::SXR_Params* record = LoadCameraRecord(file.FileName.c_str());
        if (record && !AddEntry(record)) MemDeleteObject(record);
    }
    FileList::GetMetaClass()->GetInstancer()->Destroy(list);
}

const uint64_t* CXR_CameraSet::SXR_Params::GetClassId() const { return &CameraSetClassId(); }

void CXR_CameraSet::SXR_Params::ClearEntries()
{
    for (CXR_Camera::SXR_Params* record : psCameras) MemDeleteObject(record);
    psCameras.Destroy();
}

void CXR_CameraSet::SXR_Params::MakeNamesUnique()
{
    // Of two records with the same name the earlier gives its name up, so the last in the list
    // keeps it. Passes repeat until one renames nothing, because a replaced name may clash with
    // one already checked.
    for (bool renamed = true; renamed;) {
        renamed = false;
        for (size_t i = 0; i < psCameras.Count(); ++i)
            for (size_t j = i + 1; j < psCameras.Count(); ++j)
                if (SameName(psCameras[i]->m_szCameraName, psCameras[j]->m_szCameraName)) {
                    psCameras[i]->SetUnnamed();
                    renamed = true;
                    break;
                }
    }
}

// --- Set ---

CXR_CameraSet::~CXR_CameraSet()
{
    ClearEntries();
    m_entries.Destroy();
}

void CXR_CameraSet::Update(CameraContext& context)
{
    // Requests take effect here, before anything is updated. Several selections between two
    // updates collapse into the last, and selecting the current index again withdraws a pending
    // one.
    if (m_requested != m_current) SwitchTo(m_requested);
    CXR_Camera::Update(context);
    if (CXR_Camera* entry = GetCurrentEntry()) {
        if (CXR_TargetProvider* provider = entry->GetTargetProvider()) provider->Update(context);
        entry->Update(context);
        entry->ApplyBehaviours(context);
    }
    // Stepped after the entry has updated, and only by the set that started the transition, so
    // nested sets do not advance it twice in a frame.
    if (context.transition.owner == this) context.transition.StepTransition(context);
}

void CXR_CameraSet::Activate(CameraContext& context)
{
    CXR_Camera::Activate(context);
    if (CXR_Camera* entry = GetCurrentEntry()) entry->Activate(context);
}

void CXR_CameraSet::Deactivate(CameraContext& context)
{
    if (CXR_Camera* entry = GetCurrentEntry())
        entry->Deactivate(context);
    else
        CXR_Camera::Deactivate(context);
}

CXR_Camera* CXR_CameraSet::FindCameraByHash(uint32_t nameHash, int occurrence)
{
    if (occurrence != 0) return nullptr;
    for (CXR_Camera* entry : m_entries)
        if (entry->GetParams() && ZUN::Hash32(entry->GetParams()->m_szCameraName) == nameHash) return entry;
    return nullptr;
}

CXR_Camera* CXR_CameraSet::FindCamera(const char* nameOrPath)
{
    if (!nameOrPath) return nullptr;
    // A path is taken apart at its first backslash: "Race\Hood" looks up Race among the entries
    // and asks that camera for Hood. Names compare without case, and a head of 1024 characters or
    // more finds nothing.
    if (const char* slash = std::strchr(nameOrPath, '\\')) {
        char head[1024];
        size_t n = size_t(slash - nameOrPath);
        if (n >= sizeof head) return nullptr;
        std::memcpy(head, nameOrPath, n);
        head[n] = '\0';
        CXR_Camera* found = FindCamera(head);
        return found ? found->FindCamera(slash + 1) : nullptr;
    }
    for (CXR_Camera* entry : m_entries)
        if (entry->GetParams() && SameName(entry->GetParams()->m_szCameraName, nameOrPath)) return entry;
    return nullptr;
}

int CXR_CameraSet::GetMode() const
{
    const CXR_Camera* entry = GetCurrentEntry();
    return entry ? entry->GetMode() : MODE_NONE;
}

void CXR_CameraSet::AttachBehaviours(CXR_CameraMng* manager)
{
    for (CXR_Camera* entry : m_entries) entry->AttachBehaviours(manager);
    CXR_Camera::AttachBehaviours(manager);
}

void CXR_CameraSet::SetOwners(CXR_CameraMng* manager, CXR_CameraSet*)
{
    for (CXR_Camera* entry : m_entries) entry->SetOwners(manager, this);
}

void CXR_CameraSet::BindVirtualCameras(VirtualCameraLibrary& library)
{
    CXR_Camera::BindVirtualCameras(library);
    for (CXR_Camera* entry : m_entries) entry->BindVirtualCameras(library);
}

void CXR_CameraSet::Initialise()
{
    CXR_Camera::Initialise();
    // Earlier entries go first. m_requested survives the clearing while m_current drops to -1, so
    // after a rebuild the next Update switches to the index asked for before.
    ClearEntries();
    auto* params = static_cast<const SXR_Params*>(GetParams());
    if (!params) return;
    ReserveEntries(params->psCameras.Count());
    for (const CXR_Camera::SXR_Params* record : params->psCameras) {
        CXR_CameraFactory* factory = CXR_CameraFactory::GetCurrent();
        CXR_Camera* camera = factory ? factory->Create(record) : nullptr;
        if (camera) AddEntry(camera);
    }
}

int CXR_CameraSet::SelectCamera(CXR_Camera* camera)
{
    size_t at = m_entries.IndexOf(camera);
    m_requested = int(at);
    return m_requested;
}

void CXR_CameraSet::SelectCameraByName(const char* name)
{
    size_t i = 0;
    for (; i < m_entries.Count(); ++i)
        if (m_entries[i]->GetParams() && name && SameName(m_entries[i]->GetParams()->m_szCameraName, name)) break;
    // Without a match, or with a null name, the request becomes the entry count, one past the last
    // index.
    m_requested = int(i);
}

void CXR_CameraSet::SwapEntries(size_t a, size_t b)
{
    if (a >= m_entries.Count() || b >= m_entries.Count()) return;
    CXR_Camera* kept = m_entries[a];
    m_entries[a] = m_entries[b];
    m_entries[b] = kept;
}

void CXR_CameraSet::SelectNextCamera()
{
    if (m_entries.Empty()) return;
    // Counts from the current entry, not the pending request, so two calls before an Update
    // advance by one. With three entries, 2 wraps to 0, and -1 gives 0.
    m_requested = int((m_current + 1) % int(m_entries.Count()));
}

void CXR_CameraSet::SelectPreviousCamera()
{
    m_requested = m_current != 0 ? m_current - 1 : (m_entries.Empty() ? 0 : int(m_entries.Count()) - 1);
}

int CXR_CameraSet::SelectCameraWithHistory(CXR_Camera* camera)
{
    // The history takes the requested camera, so a selection still waiting for Update is
    // remembered too. Filled slots stay packed from index 0 and a null ends them; when all are
    // used the oldest drops out.
    CXR_Camera* previous = GetEntry(size_t(unsigned(m_requested)));
    int slot = 0;
    while (slot < kHistorySize && m_history[slot]) ++slot;
    if (slot == kHistorySize) {
        std::memmove(m_history, m_history + 1, sizeof(CXR_Camera*) * (kHistorySize - 1));
        slot = kHistorySize - 1;
    }
    m_history[slot] = previous;
    return SelectCamera(camera);
}

void CXR_CameraSet::SelectPreviousFromHistory(CXR_Camera* expected)
{
    if (expected && GetCurrentEntry() != expected) return;
    int n = 0;
    while (n < kHistorySize && m_history[n]) ++n;
    if (n == 0) return;
    SelectCamera(m_history[n - 1]);
    m_history[n - 1] = nullptr;
}

bool CXR_CameraSet::SelectByNameWithHistory(const char* nameOrPath)
{
    CXR_Camera* camera = FindCamera(nameOrPath);
    if (!camera || !camera->GetParent()) return false;
    // The request goes to the set that holds the camera, which may be nested; the sets above keep
    // their own selection, unlike SelectPath, which selects every step up to the root.
    camera->GetParent()->SelectCameraWithHistory(camera);
    return true;
}

CXR_Camera* CXR_CameraSet::SelectPath(CXR_Camera* camera)
{
    CXR_Camera* top = camera;
    while (top && top->GetParent()) {
        top->GetParent()->SelectCamera(top);
        top = top->GetParent();
    }
    return top;
}

CXR_Camera* CXR_CameraSet::GetActiveLeafCamera()
{
    CXR_Camera* camera = this;
    while (camera->IsCameraSet()) {
        CXR_Camera* entry = static_cast<CXR_CameraSet*>(camera)->GetCurrentEntry();
        // A set with nothing current counts as the leaf itself, so the result is never null.
        if (!entry) break;
        camera = entry;
    }
    return camera;
}

CXR_CameraMng* CXR_CameraSet::FindManager()
{
    for (CXR_Camera* c = this; c; c = c->GetParent())
        if (c->IsManager()) return static_cast<CXR_CameraMng*>(c);
    return nullptr;
}

void CXR_CameraSet::AddEntry(CXR_Camera* camera)
{
    camera->SetParent(this);
    // The set owns the camera from here on. If the append fails the camera is destroyed at once,
    // so a caller must not rely on its pointer afterwards.
    if (!m_entries.PushBack(camera)) {
        CXR_CameraFactory* factory = CXR_CameraFactory::GetCurrent();
        if (factory)
            factory->Destroy(camera);
        else
            MemDeleteObject(camera);
    }
}

void CXR_CameraSet::ClearEntries()
{
    CXR_CameraFactory* factory = CXR_CameraFactory::GetCurrent();
    for (CXR_Camera* entry : m_entries) {
        if (factory)
            factory->Destroy(entry);
        else
            MemDeleteObject(entry);
    }
    m_entries.Clear();
    m_current = -1;
}

void CXR_CameraSet::SwitchTo(int index)
{
    CXR_CameraMng* manager = FindManager();
    // Without a manager there is no context to switch in; the request stays pending and is tried
    // again at the next Update.
    if (!manager) return;
    if (index == m_current) return;
    CameraContext& context = manager->GetContext();
    CXR_Camera* oldEntry = GetCurrentEntry();
    CXR_Camera* newEntry = GetEntry(size_t(unsigned(index)));
    TransitionParams params;
    bool blend = false;
    if (oldEntry && newEntry) {
        CXR_Camera* oldLeaf =
            oldEntry->IsCameraSet() ? static_cast<CXR_CameraSet*>(oldEntry)->GetActiveLeafCamera() : oldEntry;
        CXR_Camera* newLeaf =
            newEntry->IsCameraSet() ? static_cast<CXR_CameraSet*>(newEntry)->GetActiveLeafCamera() : newEntry;
        manager->NotifyCameraChange(oldLeaf, newLeaf);
        blend = manager->CanBlend(oldLeaf, newLeaf, params);
        // With checkReverse set, a refusal in one direction can still be overturned by the other.
        if (params.checkReverse) blend = blend || manager->CanBlend(newLeaf, oldLeaf, params);
        if (blend) context.transition.StartTransition(context, params.duration, params.pathType, this);
    }
    if (!blend) {
        // A hard switch ends whichever transition is running, even one another set owns, so that
        // no stale blend pulls on the new view.
        context.transition.elapsed = -1.0f;
        context.transition.owner = nullptr;
    }
    if (oldEntry) oldEntry->Deactivate(context);
    // The index moves between the two calls, so the old entry is deactivated while still current
    // and the new one is activated as current.
    m_current = m_requested = index;
    if (newEntry) newEntry->Activate(context);
    if (!blend) context.MarkCut();
}

} // namespace cameralib
