// Photo mode's screenshot command: it arms a scene's capture section with the icon and
// upload textures, waits for the frame that takes the picture, and hands the picture on to
// the compression commands. Runs in the second hook of the thread command manager.
#pragma once
#include <atomic>

#include "game3d/resources/CommandAdapter.h"
#include "libs/renderlib/sections/ScreenCaptureRenderSection.h"

namespace RenderLib {
class CWorldScene;
struct SceneEntry;
} // namespace RenderLib

class GetScreenShotCommand : public CommandAdapter {
public:
    explicit GetScreenShotCommand(const ZUN::CObjectId& id) : CommandAdapter(id, kSynchronous) {}
    ~GetScreenShotCommand() override;

    void DeclareParams() override;
    // The first run arms the section; later runs wait for its picture and end by writing it
    // to the output port (null when no picture could be taken: the compression after it
    // then fails and the run ends failed).
    bool RunSecondHook(CommandData* store) override;
    // Clears the state and lets go of the picture; a section still armed is disarmed.
    int Reset() override;

    static const ZUN::CObjectId& SceneInput();
    static const ZUN::CObjectId& SectionInput();
    static const ZUN::CObjectId& PictureOutput();
    static const ZUN::CObjectId& IconOutput();
    static const ZUN::CObjectId& UploadOutput();

    ZUN::ITexture* GetPicture() const { return m_pPicture; }
    bool IsArmed() const { return m_bArmed; }

private:
    void OnPicture(ZUN::ITexture* picture);
    // Flags 3 (update and draw) or 0 for the scene and every section of it.
    void SetSceneFlags(uint32_t flags);
    void Disarm();

    ZUN::GFunctor1C<GetScreenShotCommand, ZUN::ITexture*> m_onPicture{this, &GetScreenShotCommand::OnPicture};
    // Held (counted) while armed: the section may outlive its world's wish to drop it.
    RenderLib::ScreenCaptureRenderSection* m_pSection = nullptr;
    RenderLib::CWorldScene* m_pScene = nullptr;
    ZUN::ITexture* m_pPicture = nullptr;
    bool m_bArmed = false;
    // Written by the section's frame, read by the hook.
    std::atomic<bool> m_bTaken{false};
};
