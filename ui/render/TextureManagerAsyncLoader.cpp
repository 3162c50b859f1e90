// Asynchronous texture loads: counted requests, one work per texture, results handed to
// their manager on the main thread or released.
#include "ui/render/TextureManagerAsyncLoader.h"

#include <mutex>

#include "libs/genericlib/Memory.h"
#include "libs/zunutils/DataRoot.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/engine/Object.h"
#include "ui/render/TextureEntry.h"

namespace UI {

namespace {
// One flag serves the whole process: each loader's constructor calls Register, and just the first
// call adds the creator.
std::once_flag s_registered;
// The queue priority of texture loads.
constexpr uint8_t kPriority = 5;
} // namespace

WorkBase* TextureManagerLoaderWork::Create() { return MemNew<TextureManagerLoaderWork>(); }

void TextureManagerLoaderWork::Register()
{
    std::call_once(s_registered, [] {
        if (auto* registry = WorksRegistry::GetInstance()) registry->RegisterCreator(kClassId, &Create);
    });
}

// Runs on the worker with the link locked for the whole load, so the loader's destructor blocks
// until the body returns. A work that starts after the detach finds a null loader and ends as
// failed.
bool TextureManagerLoaderWork::DoWork()
{
    TextureManagerAsyncLoader::WorkLink* link = GetTarget();
    if (!link || m_params.path.empty()) return false;
    // The loader's end waits on this lock, so it cannot go while the body runs.
    ScopedCriticalSection guard(link->lock);
    if (!link->loader) return false;
    return link->loader->LoadOnWorker(GetWorkId(), m_params.managerId, m_params.textureId,
                                      m_params.path.c_str(), m_params.kind);
}

TextureManagerAsyncLoader::WorkLink::WorkLink() { lock.Init(); }

void TextureManagerAsyncLoader::WorkLink::OnWorkDone(unsigned handle, WorkingThread::eWorkResult result)
{
    // Counted down before the loader is looked up, so that the test at the end also holds for
    // completions arriving after the detach.
    if (owed > 0) --owed;
    TextureManagerAsyncLoader* target = nullptr;
    {
        ScopedCriticalSection guard(lock);
        target = loader;
    }
    if (target) {
        target->OnWorkDone(handle, result);
        return;
    }
    // The loader is gone (its end released every stored result): the last owed completion
    // frees the detached link.
    if (owed == 0) MemDeleteObject(this);
}

TextureManagerAsyncLoader::ManagerState::~ManagerState()
{
    for (TextureLoadResult& r : finished) ZUN::ObjectRef::Release(r.texture);
}

// The first request of an id enters with a count of 1 and returns false, which tells RequestLoad
// to queue a work. Later ones raise the count and share that work.
bool TextureManagerAsyncLoader::ManagerState::AddPending(const ZUN::CObjectId& id)
{
    auto [it, inserted] = pending.emplace(id.Get64(), 1);
    if (!inserted) ++it->second;
    return !inserted;
}

// Takes over the result's texture reference only when it returns true. On a duplicate id the
// reference stays with the caller, and OnWorkDone releases it.
bool TextureManagerAsyncLoader::ManagerState::AddCompleted(const TextureLoadResult& result)
{
    for (const TextureLoadResult& r : finished)
        if (r.textureId == result.textureId) return false;
    finished.push_back(result);
    return true;
}

// Without force this withdraws one request: a count of 3 becomes 2 and the load goes on. At zero,
// or with force, the id is forgotten and a result not yet taken is released. The work itself is
// not stopped; its completion finds no pending id and drops the texture.
bool TextureManagerAsyncLoader::ManagerState::Cancel(const ZUN::CObjectId& id, bool force)
{
    auto it = pending.find(id.Get64());
    if (it == pending.end()) return false;
    if (--it->second > 0 && !force) return true;
    pending.erase(it);
    for (auto f = finished.begin(); f != finished.end(); ++f)
        if (f->textureId == id) {
            ZUN::ObjectRef::Release(f->texture);
            finished.erase(f);
            break;
        }
    return true;
}

TextureManagerAsyncLoader::TextureManagerAsyncLoader(ZUN::CRenderDevice* device, const char* name,
                                                     WorkingThread* worker)
    : m_sName(name && *name ? std::string(name).substr(0, 64) : "UNNAMED"), m_pDevice(device),
      m_pWorker(worker ? worker : &WorkingThread::GetInstance())
{
    m_lock.Init();
    m_pLink = MemNew<WorkLink>();
    m_pLink->loader = this;
    TextureManagerLoaderWork::Register();
}

TextureManagerAsyncLoader::~TextureManagerAsyncLoader()
{
    while (!m_aStates.empty()) RemoveManager(m_aStates.begin()->first);
    // Waits for a running work's body to end, then detaches the link; completions still
    // owed free it with the last one.
    {
        ScopedCriticalSection guard(m_pLink->lock);
        m_pLink->loader = nullptr;
    }
    if (m_pLink->owed == 0) MemDeleteObject(m_pLink);
    m_pLink = nullptr;
    ScopedCriticalSection guard(m_lock);
    for (auto& [handle, r] : m_aResults) ZUN::ObjectRef::Release(r.texture);
    m_aResults.clear();
}

TextureManagerAsyncLoader::ManagerState* TextureManagerAsyncLoader::FindState(uint64_t managerId) const
{
    auto it = m_aStates.find(managerId);
    return it == m_aStates.end() ? nullptr : it->second.get();
}

bool TextureManagerAsyncLoader::RequestLoad(uint64_t managerId, const ZUN::CObjectId& id, const char* path,
                                            int32_t kind)
{
    auto& slot = m_aStates[managerId];
    if (!slot) slot = std::make_unique<ManagerState>();
    // An id already pending has its work queued or its result waiting, so the raised count is
    // enough.
    if (slot->AddPending(id)) return true;
    TextureManagerWorkParams params;
    params.managerId = managerId;
    params.path = path ? path : "";
    params.textureId = id;
    params.kind = kind;
    const uint32_t handle = m_pWorker->AddWork(WorkingThread::WorkRequest<TextureManagerWorkParams, WorkLink>{
        TextureManagerLoaderWork::kClassId, m_pLink, &params, kPriority, &m_pLink->completion});
    // No work was queued, so the pending entry is taken back. Left in place, it would make later
    // requests of this id wait for a completion that never comes.
    if (handle == WorkingThread::kInvalidWorkId) {
        Cancel(managerId, id, false);
        return false;
    }
    ++m_pLink->owed;
    slot->works.insert(handle);
    return true;
}

bool TextureManagerAsyncLoader::Cancel(uint64_t managerId, const ZUN::CObjectId& id, bool force)
{
    ManagerState* state = FindState(managerId);
    return state && state->Cancel(id, force);
}

uint32_t TextureManagerAsyncLoader::GetPendingCount(uint64_t managerId, const ZUN::CObjectId& id) const
{
    const ManagerState* state = FindState(managerId);
    if (!state) return 0;
    auto it = state->pending.find(id.Get64());
    return it == state->pending.end() ? 0 : uint32_t(it->second);
}

// For an entry that exists while requests of its id are still pending: with 2 pending, the entry
// gains 2 references and the forced cancel clears both, so a late result is not counted again.
void TextureManagerAsyncLoader::TransferPending(uint64_t managerId, TextureEntry* entry)
{
    if (!entry) return;
    const uint32_t n = GetPendingCount(managerId, entry->GetId());
    if (n == 0) return;
    entry->m_iRefs += int32_t(n);
    Cancel(managerId, entry->GetId(), true);
}

// Hands the textures over to the caller: the list is cleared without releasing them. Each result
// carries the number of requests it answers, so 3 requests sharing one work come out as
// requestCount 3. Erasing the pending entry lets a later request of the id queue a new work.
uint32_t TextureManagerAsyncLoader::TakeCompleted(uint64_t managerId, std::vector<TextureLoadResult>& out)
{
    ManagerState* state = FindState(managerId);
    if (!state) return 0;
    uint32_t n = 0;
    for (TextureLoadResult& r : state->finished) {
        auto p = state->pending.find(r.textureId.Get64());
        r.requestCount = p == state->pending.end() ? 1 : p->second;
        if (p != state->pending.end()) state->pending.erase(p);
        out.push_back(r);
        ++n;
    }
    state->finished.clear();
    return n;
}

void TextureManagerAsyncLoader::RemoveManager(uint64_t managerId)
{
    auto it = m_aStates.find(managerId);
    if (it == m_aStates.end()) return;
    // The state leaves the map before its works are cancelled and lives to the end of this method,
    // where its destructor releases the finished textures nobody took.
    std::unique_ptr<ManagerState> state = std::move(it->second);
    m_aStates.erase(it);
    for (uint32_t handle : state->works)
        if (m_pWorker->CancelWork(handle) && m_pLink->owed > 0) --m_pLink->owed; // no completion comes
    // Works already running finish; OnWorkDone finds no state and releases their results.
}

// Called by DoWork with the link's lock held; m_lock is taken inside it, just for storing the
// result. The result waits under the work's handle until OnWorkDone collects it on the main
// thread.
bool TextureManagerAsyncLoader::LoadOnWorker(uint32_t handle, uint64_t managerId, const ZUN::CObjectId& id,
                                             const char* path, int32_t kind)
{
    (void)kind;
    if (!path) return false;
    ZUN::ITexture* texture = IsPlainDataName(path) ? LoadDdsTexture(path, path, nullptr) : nullptr;
    // A failed load is stored too, with a null texture, so that OnWorkDone learns which manager it
    // belongs to and can strike the handle from that manager's works.
    TextureLoadResult r;
    r.managerId = managerId;
    r.textureId = id;
    r.texture = texture;
    r.requestCount = 1;
    {
        ScopedCriticalSection guard(m_lock);
        TextureLoadResult& slot = m_aResults[handle];
        ZUN::ObjectRef::Release(slot.texture);
        slot = r;
    }
    return texture != nullptr;
}

// Takes the result out under m_lock, then works on the manager's state without it, since states
// are touched on the main thread only.
void TextureManagerAsyncLoader::OnWorkDone(unsigned handle, WorkingThread::eWorkResult result)
{
    TextureLoadResult r;
    {
        ScopedCriticalSection guard(m_lock);
        auto it = m_aResults.find(handle);
        if (it != m_aResults.end()) {
            r = it->second;
            m_aResults.erase(it);
        }
    }
    ManagerState* state = FindState(r.managerId);
    bool taken = false;
    // A result is kept only if its manager still exists, still lists this work and still has
    // requests for the id. If an id was cancelled and requested again, two works may finish;
    // AddCompleted refuses the second while the first is waiting.
    if (result == WorkingThread::eWorkSucceeded && state && state->works.count(handle) &&
        state->pending.count(r.textureId.Get64()) && r.texture)
        taken = state->AddCompleted(r);
    if (!taken) ZUN::ObjectRef::Release(r.texture);
    if (state) state->works.erase(handle);
}

size_t TextureManagerAsyncLoader::GetStoredResultCount()
{
    ScopedCriticalSection guard(m_lock);
    return m_aResults.size();
}

// Counts works whose requests were withdrawn as well, because Cancel leaves the handles in place
// until completion.
size_t TextureManagerAsyncLoader::GetWorkCount(uint64_t managerId) const
{
    const ManagerState* state = FindState(managerId);
    return state ? state->works.size() : 0;
}

} // namespace UI
