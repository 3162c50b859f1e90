/*
 * Carries one capture across several hook runs and the frame between them. The first run takes the
 * scene and section from the input ports, arms the section and turns the scene's flags on. The
 * section later calls OnPicture, which keeps the picture, turns the flags off and sets m_bTaken.
 * The next run sees that, disarms and writes the picture to the output port. Disarm also serves
 * Reset and the destructor, so the section is not left pointing at this command's callback.
 */
#include "game3d/resources/GetScreenShotCommand.h"

#include "libs/renderlib/scene/SceneEntry.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"

const ZUN::CObjectId& GetScreenShotCommand::SceneInput()
{
    static const ZUN::CObjectId id("SCENE_INPUT_PARAM");
    return id;
}

const ZUN::CObjectId& GetScreenShotCommand::SectionInput()
{
    static const ZUN::CObjectId id("WRS_INPUT_PARAM");
    return id;
}

const ZUN::CObjectId& GetScreenShotCommand::PictureOutput()
{
    static const ZUN::CObjectId id("SCREEN_TEXT_OUTPUT");
    return id;
}

const ZUN::CObjectId& GetScreenShotCommand::IconOutput()
{
    static const ZUN::CObjectId id("ICON_OUTPUT_TEXT");
    return id;
}

const ZUN::CObjectId& GetScreenShotCommand::UploadOutput()
{
    static const ZUN::CObjectId id("UPLOAD_OUTPUT_TEXT");
    return id;
}

GetScreenShotCommand::~GetScreenShotCommand()
{
    Disarm();
    ZUN::ObjectRef::Release(m_pPicture);
    m_pPicture = nullptr;
}

void GetScreenShotCommand::DeclareParams()
{
    DeclareParam(SceneInput());
    DeclareParam(SectionInput());
    DeclareParam(PictureOutput());
    DeclareParam(IconOutput());
    DeclareParam(UploadOutput());
}

int GetScreenShotCommand::Reset()
{
    Disarm();
    ZUN::ObjectRef::Release(m_pPicture);
    m_pPicture = nullptr;
    m_bTaken = false;
    return CommandAdapter::Reset();
}

// Does nothing once Disarm has cleared the scene, so the flags have to be changed while the
// command is still armed.
void GetScreenShotCommand::SetSceneFlags(uint32_t flags)
{
    if (!m_pScene) return;
    m_pScene->SetAllSectionFlags(flags);
    m_pScene->SetFlags(flags);
}

void GetScreenShotCommand::Disarm()
{
    if (!m_pSection) return;
    // A capture that never came must not call a command that is gone.
    if (m_pSection->m_pCompletion == &m_onPicture) {
        m_pSection->m_pCompletion = nullptr;
        m_pSection->SetCaptureTexture(nullptr);
    }
    ZUN::ObjectRef::Release(m_pSection);
    m_pSection = nullptr;
    m_pScene = nullptr;
    m_bArmed = false;
}

void GetScreenShotCommand::OnPicture(ZUN::ITexture* picture)
{
    // The picture is stored before m_bTaken is set, as a hook run that sees the flag reads
    // m_pPicture straight away.
    ZUN::AssignRef(m_pPicture, picture);
    SetSceneFlags(0);
    m_bTaken = true;
}

bool GetScreenShotCommand::RunSecondHook(CommandData* store)
{
    if (!m_bArmed) {
        m_bTaken = false;
        auto* scene = GetParam<RenderLib::CWorldScene*>(SceneInput(), store);
        auto* entry = GetParam<RenderLib::SceneEntry*>(SectionInput(), store);
        RenderLib::CWorldRenderSection* section = entry ? entry->section : nullptr;
        // The class id check is what makes the static_cast below valid.
        if (!scene || !section || section->GetClassId() != RenderLib::kSectionScreenCapture) {
            // Nothing to capture with: the run goes on without a picture.
            SetParam<ZUN::ITexture*>(PictureOutput(), store, nullptr);
            return true;
        }
        m_pSection = static_cast<RenderLib::ScreenCaptureRenderSection*>(section);
        ZUN::ObjectRef::AddRef(m_pSection);
        m_pScene = scene;
        m_bArmed = true;
        m_pSection->m_pCompletion = &m_onPicture;
        // Textures first: a section drawn with its render bit set and no texture would
        // disarm itself and report a failed capture.
        m_pSection->SetCaptureTexture(GetParam<ZUN::ITexture*>(IconOutput(), store));
        m_pSection->SetSecondCaptureTexture(GetParam<ZUN::ITexture*>(UploadOutput(), store));
        SetSceneFlags(3);
        return false;
    }
    // False asks for another run; the command stays armed until the picture has come.
    if (!m_bTaken) return false;
    // Lets go of the section and scene but not of the picture, which the command holds until Reset
    // or its destruction.
    Disarm();
    SetParam<ZUN::ITexture*>(PictureOutput(), store, m_pPicture);
    return true;
}
