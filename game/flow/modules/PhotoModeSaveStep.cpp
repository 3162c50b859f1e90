/*
 * One request handle serves two operations in turn: the photo save, started by the caller and
 * announced with OnSaveStarted(), then the photo count, which Update() starts itself. The two
 * pending flags tell which operation the handle's result belongs to. Update() has to be called
 * repeatedly, since nothing else here moves the phases on.
 */
#include "game/flow/modules/PhotoModeSaveStep.h"

#include "game/flow/modules/StartupModules.h"
#include "libs/db/GameEventMng.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "libs/savesystem/PackageDescriptor.h"

ZUN_METADATA_DEFINE(PhotoSavedParams, "PhotoSavedParams")
{
    c.Member("m_iPhotoCount", &PhotoSavedParams::m_iPhotoCount);
}

namespace {

const ZUN::CObjectId kSavedPhotoPackage("PhotoPackage");
const ZUN::CObjectId kPhotoCountFlow("PhotoCountFlow");

} // namespace

PhotoModeSaveStep::PhotoModeSaveStep(ISaveLayerAccess* layer) : m_pLayer(layer ? layer : &ISaveLayerAccess::Game()) {}

void PhotoModeSaveStep::Tell(const char* result) const
{
    if (m_resultListener) m_resultListener(result);
}

void PhotoModeSaveStep::Update()
{
    const int32_t result = m_request.GetResult();
    // Idle counts as unfinished just like running, so a handle that has not started yet triggers
    // nothing.
    const bool finished = result != SaveSystem::kResultRunning && result != SaveSystem::kResultIdle;
    if (m_bSavePending) {
        if (!finished) return;
        m_bSavePending = false;
        switch (result) {
        case SaveSystem::kResultAborted:
            m_pLayer->SetAutosaveEnabled(false, false);
            Tell("FAIL");
            m_request.Reset();
            return;
        case SaveSystem::kResultNoSpace:
        case SaveSystem::kResultInstanceLimit:
            m_request.Reset();
            Tell("FAIL");
            return;
        // Every other finished result is taken as success. The handle is reset before the count
        // reuses it, and the return leaves the count's result to a later call even if it is ready
        // at once.
        default:
            Tell("SUCCESS");
            m_request.Reset();
            m_pLayer->StartOperation(m_request, kSavedPhotoPackage, kPhotoCountFlow, nullptr);
            m_bPhotoPending = true;
            return;
        }
    }
    if (!m_bPhotoPending || !finished) return;
    const SaveSystem::PackageDescriptor* package = m_pLayer->GetPackageDescriptor(kSavedPhotoPackage);
    PhotoSavedParams params;
    params.m_iPhotoCount = m_request.m_iCountedInstances;
    if (m_postEvent)
        m_postEvent("PHOTO_SAVED", PhotoSavedParams::GetMetaClass(), &params);
    else if (dblib::GameEventMng* events = dblib::GameEventMng::GetInstance())
        events->NotifyEvent("PHOTO_SAVED", const_cast<ZUN::Metadata::Class*>(PhotoSavedParams::GetMetaClass()), &params);
    // The limit is told as 0 when the layer has no descriptor for the photo package.
    if (m_pPhotoListener) m_pPhotoListener->OnPhotoCount(params.m_iPhotoCount, package ? int32_t(package->maxInstances) : 0);
    m_request.Reset();
    m_bPhotoPending = false;
}
