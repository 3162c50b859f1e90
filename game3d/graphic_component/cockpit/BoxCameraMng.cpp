/*
 * Builds the menu showroom's cameras from files and shows them frame by frame. Set-up collects
 * camera and behaviour records in one parameter object, hands that object to the base manager, and
 * only then creates the playlist set from a record of its own. Each frame runs the base manager
 * first and can then overwrite its view with a fixed eye and target. The records must outlive the
 * cameras made from them, which fixes the order of the steps at set-up and at destruction.
 */
#include "game3d/graphic_component/cockpit/BoxCameraMng.h"

#include <cstring>

#include "libs/cameralib/behaviours/ExternalSetBehav.h"
#include "libs/cameralib/core/CameraFactory.h"
#include "libs/cameralib/core/ClassIds.h"
#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMetadataSerializer.h"

CXR_BoxCameraMng::~CXR_BoxCameraMng()
{
    // The cameras made from the records go before the records (behaviours do not read
    // their records when they go).
    ClearEntries();
    // The base manager may still point at m_oParams, which as a member is destroyed before the
    // base class is, so the pointer is dropped here.
    SetParams(nullptr);
    MemDeleteObject(m_pPlaylistSetParams);
}

void CXR_BoxCameraMng::Initialize(RenderLib::Base3dWorld* world, const char* cameraSetName,
                                  const char* cameraFileName)
{
    if (m_bInitialized) return;
    // Set before any loading, so a set-up whose files fail is not tried again.
    m_bInitialized = true;
    LoadCameraSet(cameraFileName, cameraSetName);
    using Correction = cameralib::CXR_AfxCorrectionBehaviour::SXR_Params;
    if (auto* gamma = static_cast<Correction*>(
            XmlMetadataSerializer().LoadObject(kGammaCorrectionFile, Correction::GetMetaClass()))) {
        gamma->multiplierSource = m_pGammaSource;
        if (!m_oParams.AddBehaviour(gamma)) MemDeleteObject(gamma);
    }
    if (auto* external = MemNew<cameralib::CXR_ExternalSetBehav::SXR_Params>()) {
        if (!m_oParams.AddBehaviour(external)) MemDeleteObject(external);
    }
    SetParams(&m_oParams);
    Initialise();
    InstallPlaylistSet();
    StartAfterEffectFlow(kAfxFlowFile);
    if (m_pViewCamera) ApplyToEngineCamera(*m_pViewCamera);
    m_pWorld = world;
}

void CXR_BoxCameraMng::LoadCameraSet(const char* cameraFileName, const char* cameraSetName)
{
    cameralib::CXR_PlaylistSet::SXR_Params* loaded =
        cameraFileName ? cameralib::CXR_PlaylistSet::Load(cameraFileName, cameraSetName) : nullptr;
    if (loaded) {
        auto* generic = MemNew<cameralib::CXR_Camera::SXR_Params>();
        if (generic && !m_oParams.AddEntry(generic)) MemDeleteObject(generic);
        MemDeleteObject(m_pPlaylistSetParams);
        m_pPlaylistSetParams = loaded;
    }
    std::strncpy(m_szCameraSetName, "Menu", kCameraSetNameSize - 1);
    m_szCameraSetName[kCameraSetNameSize - 1] = '\0';
}

void CXR_BoxCameraMng::InstallPlaylistSet()
{
    if (!m_pPlaylistSetParams) return;
    // The set reads its record, which the manager keeps until it goes; the manager frees
    // the set with its other entries.
    cameralib::CXR_CameraFactory* factory = cameralib::CXR_CameraFactory::GetCurrent();
    cameralib::CXR_Camera* set = factory ? factory->Create(m_pPlaylistSetParams) : nullptr;
    if (!set) return;
    AddEntry(set);
    SelectCamera(set);
    // Comes after AddEntry, because it finds the sets by walking the manager's entries. Parameters
    // given later need another call, as SetShowroomParams only stores the pointer.
    ApplyParamsToPlaylistSets();
}

void CXR_BoxCameraMng::Update(float elapsed)
{
    UpdateFrame(cameralib::CameraFrameInput(m_pViewCamera, m_pWorld, elapsed));
    if (!m_bLookAtOverride || !m_pViewCamera) return;
    // The override goes in after UpdateFrame, so that the frame's own view does not replace it.
    // Only position and interest change; the rest of the context stays as the frame left it.
    cameralib::CameraContext& view = GetContext();
    view.position = m_vOverrideEye;
    view.interest = m_vOverrideTarget;
    ApplyToEngineCamera(*m_pViewCamera);
}

bool CXR_BoxCameraMng::IsPlaylistSet(const cameralib::CXR_Camera* camera)
{
    // GetParams is tested for null before its class id is read, and the ids are compared by value.
    // The casts to CXR_CameraSet in this class rely on this test.
    return camera && camera->IsCameraSet() && camera->GetParams() &&
           *camera->GetParams()->GetClassId() == cameralib::PlaylistSetClassId();
}

cameralib::CXR_CameraSet* CXR_BoxCameraMng::FindPlaylistSet() const
{
    for (size_t i = 0; i < GetEntryCount(); ++i)
        if (IsPlaylistSet(GetEntry(i))) return static_cast<cameralib::CXR_CameraSet*>(GetEntry(i));
    return nullptr;
}

void CXR_BoxCameraMng::ApplyParamsToPlaylistSets()
{
    if (!m_pShowroomParams) return;
    for (size_t i = 0; i < GetEntryCount(); ++i) {
        if (!IsPlaylistSet(GetEntry(i))) continue;
        auto* set = static_cast<cameralib::CXR_CameraSet*>(GetEntry(i));
        for (size_t k = 0; k < set->GetEntryCount(); ++k) set->GetEntry(k)->SetParams(m_pShowroomParams);
    }
}
