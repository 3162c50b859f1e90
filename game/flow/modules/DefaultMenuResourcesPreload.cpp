/*
 * Runs the UI preloader's operations over a list of contexts, either directly on the calling
 * thread or through a work posted to the worker thread. A posted work is registered with the
 * router under its id, and its completion reaches OnWorkDone, which clears the busy flag. The
 * direct path never sets that flag.
 */
#include "game/flow/modules/DefaultMenuResourcesPreload.h"

#include "game3d/resources/WorkCompletionRouter.h"
#include "libs/genericlib/Memory.h"
#include "libs/plixplayer/PlixPreloader.h"

namespace {

using Router = WorkCompletionRouter<DefaultMenuResourcesPreload>;

// The preloader's operation for each kind, in kind order.
void PreloadKind(CXR_ZPlixPreloader& preloader, int kind, const ZUN::CObjectId& context)
{
    // These numbers are also the indices of m_enabled, so both must keep the same order.
    switch (kind) {
    case 0: preloader.PreloadFiles(context); break;
    case 1: preloader.PreloadPages(context); break;
    default: preloader.PreloadTextures(context); break;
    }
}

} // namespace

bool DefaultMenuResourcesPreload::PreloaderWork::DoWork()
{
    CXR_ZPlixPreloader* preloader = CXR_ZPlixPreloader::GetInstance();
    // Without a preloader there is nothing to load, and the work still counts as done.
    if (!preloader) return true;
    const ZUN::CGrowableArray<ZUN::CObjectId>& contexts = GetParams().contexts;
    for (size_t i = 0; i < contexts.Count(); ++i)
        for (int kind = 0; kind < kKinds; ++kind) PreloadKind(*preloader, kind, contexts[i]);
    return true;
}

DefaultMenuResourcesPreload::DefaultMenuResourcesPreload()
{
    // The static initialiser runs only for the first module built, and its result is kept: the
    // works registry must exist by then, as a failed registration is not tried again.
    static const bool s_registered = [] {
        WorksRegistry* works = WorksRegistry::GetInstance();
        return works && works->RegisterCreator(kWorkType, []() -> WorkBase* { return MemNew<PreloaderWork>(); });
    }();
    (void)s_registered;
}

DefaultMenuResourcesPreload::~DefaultMenuResourcesPreload() { Router::Leave(this); }

bool DefaultMenuResourcesPreload::Preload(const ZUN::CObjectId& context, bool async)
{
    ZUN::CGrowableArray<ZUN::CObjectId> one;
    one.PushBack(context);
    return PreloadList(one, async);
}

bool DefaultMenuResourcesPreload::PreloadList(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts, bool async)
{
    if (!async) {
        PreloadNow(contexts);
        return true;
    }
    WorkParams params;
    params.contexts = contexts;
    const uint32_t id = WorkingThread::GetInstance().AddWork(WorkingThread::WorkRequest<WorkParams, DefaultMenuResourcesPreload>{
        kWorkType, this, &params, kWorkPriority, Router::GetCompletion()});
    // A refused work leaves the busy flag as it was, since no completion would come to clear it.
    if (id == WorkingThread::kInvalidWorkId) return false;
    Router::Wait(id, this);
    m_bBusy = true;
    return true;
}

bool DefaultMenuResourcesPreload::Unload(const ZUN::CObjectId& context)
{
    CXR_ZPlixPreloader* preloader = CXR_ZPlixPreloader::GetInstance();
    if (!preloader) return true;
    // Unloading ignores the m_enabled switches and releases the three kinds.
    preloader->UnloadFiles(context);
    preloader->UnloadPages(context);
    preloader->UnloadTextures(context);
    return true;
}

void DefaultMenuResourcesPreload::OnWorkDone(uint32_t, WorkingThread::eWorkResult) { m_bBusy = false; }

void DefaultMenuResourcesPreload::PreloadNow(const ZUN::CGrowableArray<ZUN::CObjectId>& contexts) const
{
    CXR_ZPlixPreloader* preloader = CXR_ZPlixPreloader::GetInstance();
    if (!preloader) return;
    // Contexts form the outer loop: for A and B, A's files, pages and textures come before B's
    // files.
    for (size_t i = 0; i < contexts.Count(); ++i)
        for (int kind = 0; kind < kKinds; ++kind)
            if (m_enabled[kind]) PreloadKind(*preloader, kind, contexts[i]);
}
