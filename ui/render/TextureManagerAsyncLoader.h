// The one asynchronous texture loader of a UI player: it queues a load work per texture on
// the worker thread and hands the results back, on the main thread, to the texture manager
// that asked, which turns them into entries once a frame. Requests of one id are counted
// and share one work; withdrawn requests and removed managers have their results released.
// Works reach the loader through a link it shares with them: the loader's end waits for a
// running work to leave the link and detaches it, so late completions reach nobody.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game3d/resources/WorkingThread.h"
#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Functor.h"
#include "ui/render/TextureLoadResult.h"

namespace ZUN {
class CRenderDevice;
}

namespace UI {

class TextureEntry;

class TextureManagerAsyncLoader {
public:
    // What the loader keeps for one manager (main thread only).
    struct ManagerState {
        std::map<uint64_t, int32_t> pending;  // requests by texture id
        std::vector<TextureLoadResult> finished; // accepted, not yet taken
        std::set<uint32_t> works;             // handles of queued or running works

        bool AddPending(const ZUN::CObjectId& id); // true when the id was pending already
        bool AddCompleted(const TextureLoadResult& result);
        bool Cancel(const ZUN::CObjectId& id, bool force);
        ~ManagerState();
    };

    // What the works and their completions hold instead of the loader. It outlives the
    // loader while completions are owed (it then frees itself with the last one).
    struct WorkLink {
        WorkLink();
        void OnWorkDone(unsigned handle, WorkingThread::eWorkResult result);

        CriticalSection lock;                       // held by a running work's body
        TextureManagerAsyncLoader* loader = nullptr; // null once the loader is gone
        uint32_t owed = 0;                          // completions still to come (main thread)
        ZUN::GFunctor2C<WorkLink, unsigned, WorkingThread::eWorkResult> completion{this, &WorkLink::OnWorkDone};
    };

    // `worker` null: the program's worker thread.
    TextureManagerAsyncLoader(ZUN::CRenderDevice* device, const char* name, WorkingThread* worker = nullptr);
    ~TextureManagerAsyncLoader();
    TextureManagerAsyncLoader(const TextureManagerAsyncLoader&) = delete;
    TextureManagerAsyncLoader& operator=(const TextureManagerAsyncLoader&) = delete;

    bool RequestLoad(uint64_t managerId, const ZUN::CObjectId& id, const char* path, int32_t kind);
    bool CancelRequest(uint64_t managerId, const ZUN::CObjectId& id) { return Cancel(managerId, id, false); }
    bool Cancel(uint64_t managerId, const ZUN::CObjectId& id, bool force);
    uint32_t GetPendingCount(uint64_t managerId, const ZUN::CObjectId& id) const;
    // Gives the entry one reference per pending request of its id and withdraws them.
    void TransferPending(uint64_t managerId, TextureEntry* entry);
    uint32_t TakeCompleted(uint64_t managerId, std::vector<TextureLoadResult>& out);
    void RemoveManager(uint64_t managerId);
    void OnWorkDone(unsigned handle, WorkingThread::eWorkResult result);
    // The work body, on the worker thread.
    bool LoadOnWorker(uint32_t handle, uint64_t managerId, const ZUN::CObjectId& id, const char* path, int32_t kind);

    const std::string& GetName() const { return m_sName; }
    size_t GetStoredResultCount();
    size_t GetWorkCount(uint64_t managerId) const;

private:
    ManagerState* FindState(uint64_t managerId) const;

    std::map<uint32_t, TextureLoadResult> m_aResults; // under m_lock
    std::map<uint64_t, std::unique_ptr<ManagerState>> m_aStates;
    CriticalSection m_lock;
    WorkLink* m_pLink = nullptr; // owned until the destructor detaches it
    std::string m_sName;
    ZUN::CRenderDevice* m_pDevice;
    WorkingThread* m_pWorker;
};

// The load of one texture on the worker thread.
class TextureManagerLoaderWork
    : public WorkWP<TextureManagerWorkParams, TextureManagerAsyncLoader::WorkLink> {
public:
    static constexpr uint64_t kClassId = 0x9D189CEE144B76AAull;
    static WorkBase* Create();
    // Registers the work class with the worker's registry (once per process).
    static void Register();
    uint64_t GetTypeId() const override { return kClassId; }
    uint64_t GetClassId() const { return kClassId; }

protected:
    bool DoWork() override;
};

} // namespace UI
