// The menus' resource preload: the UI movies' files, pages and textures of named preload
// contexts, which the UI preloader read from the preload descriptions, loaded at once or as a
// work on the worker thread, and unloaded again. The start-up controller owns it, so every
// later controller reaches it as its `IMenuResourcesPreload`.
#pragma once
#include <cstdint>

#include "game/flow/modules/IMenuResourcesPreload.h"
#include "game3d/resources/WorkBase.h"
#include "game3d/resources/WorkingThread.h"

class DefaultMenuResourcesPreload : public IMenuResourcesPreload {
public:
    static constexpr ZUN::TypeDescriptor kOwn{"DefaultMenuResourcesPreload", &IMenuResourcesPreload::kType};
    // The kinds of a context's items, preloaded in this order: files, pages, textures.
    static constexpr int kKinds = 3;
    static constexpr uint64_t kWorkType = 123456789;
    static constexpr uint8_t kWorkPriority = 10;

    struct WorkParams {
        ZUN::CGrowableArray<ZUN::CObjectId> contexts;
    };
    // Preloads its own copy of the contexts on the worker. It never touches the module, which
    // may be gone by then: every kind is preloaded, as the module always asks.
    class PreloaderWork : public WorkWP<WorkParams, DefaultMenuResourcesPreload> {
    public:
        uint64_t GetTypeId() const override { return kWorkType; }

    protected:
        bool DoWork() override;
    };

    // Every kind switched on; the work's creator registered once for the program.
    DefaultMenuResourcesPreload();
    // Works still queued are taken back; a running one ends unheard.
    ~DefaultMenuResourcesPreload() override;
    DefaultMenuResourcesPreload(const DefaultMenuResourcesPreload&) = delete;
    DefaultMenuResourcesPreload& operator=(const DefaultMenuResourcesPreload&) = delete;

    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kOwn; }
    bool Preload(const ZUN::CObjectId& context, bool async) override;
    bool PreloadList(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, bool async) override;
    bool Unload(const ZUN::CObjectId& context) override;
    bool IsPreloading() const override { return m_bBusy; }
    bool IsEnabled(int kind) const { return kind >= 0 && kind < kKinds && m_enabled[kind]; }

    // The worker's completion of a posted preload: idle again, whatever the result.
    void OnWorkDone(uint32_t workId, WorkingThread::eWorkResult result);

private:
    // Each switched-on kind of each context, in order, on the calling thread.
    void PreloadNow(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts) const;

    bool m_enabled[kKinds] = {true, true, true};
    bool m_bBusy = false;
};
