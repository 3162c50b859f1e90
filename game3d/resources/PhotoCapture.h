// Photo mode's capture graph: one screenshot command and three compressions (picture, icon,
// upload image) on a command executor, wired through one table of named entries. Built once
// and reused for every photo; each preparation binds the scene to capture and makes new
// icon and upload textures. Shutdown takes it all down again (photo mode ending) and leaves
// an object that can be set up anew.
#pragma once
#include <cstdint>

#include "game3d/resources/CommandData.h"
#include "game3d/resources/CommandsExecutor.h"
#include "platform/render/TextureSaver.h"

namespace RenderLib {
class Base3dWorld;
class CWorldScene;
struct SceneEntry;
} // namespace RenderLib

class GetScreenShotCommand;

class PhotoCapture {
public:
    // What Prepare answers when it starts nothing.
    static constexpr int kPrepareRefused = -1;
    static constexpr uint32_t kIconWidth = 320, kIconHeight = 176;
    static constexpr uint32_t kUploadWidth = 1280, kUploadHeight = 720;

    PhotoCapture() = default;
    PhotoCapture(const PhotoCapture&) = delete;
    PhotoCapture& operator=(const PhotoCapture&) = delete;
    ~PhotoCapture();

    // Builds the graph on the thread manager and worker given; true. Nothing happens when
    // the graph exists.
    bool Setup(ZUN::CThreadManager* threads, WorkingThread* worker);
    // Binds the scene and its capture section for the next picture, makes the two target
    // textures, clears the outputs and starts the executor (0). Refused (kPrepareRefused,
    // nothing changed) before Setup, while a capture runs, when the world has no such scene
    // or the scene no such capture section, or when a texture cannot be made.
    int Prepare(RenderLib::Base3dWorld* world, uint64_t sceneId, uint64_t sectionEntryId);
    // Resets every command (results and state); true.
    bool Reset();
    // Cancels a capture in progress, deletes the executor with its commands, releases both
    // textures and deletes every entry and the table. A second call finds nothing.
    void Shutdown();

    CommandsExecutor* GetExecutor() const { return m_pExecutor; }
    CommandData* GetTable() const { return m_pTable; }
    bool IsRunning() const;
    // The entry under the name's id in the table, of that type; null when none.
    template <typename T>
    Entry<T>* Find(const char* name) const
    {
        return m_pTable ? dynamic_cast<Entry<T>*>(m_pTable->Find(ZUN::CObjectId(name))) : nullptr;
    }

private:
    template <typename T>
    Entry<T>* Make(Entry<T>*& slot);
    static ZUN::ITexture* NewTarget(uint32_t width, uint32_t height);

    CommandsExecutor* m_pExecutor = nullptr;
    Entry<RenderLib::SceneEntry*>* m_pSection = nullptr;
    Entry<RenderLib::CWorldScene*>* m_pScene = nullptr;
    Entry<ZUN::ITexture*>* m_pPicture = nullptr;
    Entry<ZUN::ITexture*>* m_pIcon = nullptr;
    Entry<uint8_t*>* m_pBuffer = nullptr;
    Entry<uint32_t>* m_pBufferSize = nullptr;
    Entry<uint8_t*>* m_pIconBuffer = nullptr;
    Entry<uint32_t>* m_pIconBufferSize = nullptr;
    Entry<ZUN::eSaveTexture>* m_pFormat = nullptr;
    Entry<ZUN::eSaveTexture>* m_pIconFormat = nullptr;
    Entry<ZUN::ITexture*>* m_pUpload = nullptr;
    Entry<uint32_t>* m_pUploadBufferSize = nullptr;
    Entry<uint8_t*>* m_pUploadBuffer = nullptr;
    Entry<ZUN::eSaveTexture>* m_pUploadFormat = nullptr;
    CommandData* m_pTable = nullptr;
};
