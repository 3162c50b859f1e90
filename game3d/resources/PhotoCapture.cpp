/*
 * Builds a command graph that takes a photo and compresses it three ways, and runs it once per
 * picture. Setup makes the value entries, files them in one table under names and binds each
 * command's inputs and outputs to those names, so a texture written by the screenshot command is
 * what a compression reads. Prepare then fills the entries for one scene and starts the executor.
 * The entries are the state shared between this class and the running commands, which is why
 * Prepare refuses while a capture runs and Shutdown cancels before it deletes.
 */
#include "game3d/resources/PhotoCapture.h"

#include "game3d/resources/CompressTexture.h"
#include "game3d/resources/GetScreenShotCommand.h"
#include "libs/genericlib/Memory.h"
#include "libs/renderlib/scene/WorldScene.h"
#include "libs/renderlib/sections/ClassIds.h"
#include "libs/renderlib/world/Base3dWorld.h"

namespace {

ZUN::CObjectId Id(const char* name) { return ZUN::CObjectId(name); }

// The executor's stores the graph's phases read: the hooks' second and the worker's.
constexpr int kHookStore = 1;
constexpr int kWorkerStore = 3;

// Files an entry under the id of its name. A table or entry that could not be allocated is
// skipped, so that name is simply not added.
template <typename T>
void Insert(CommandData* table, const char* name, Entry<T>* entry)
{
    if (table && entry) table->Set(Id(name), entry);
}

// The four names must be spelled exactly as in the Insert calls, since an id made from the name is
// the only link between a command and its entry. For the icon, "IconTexture" is the input and
// "IconOutputBuffer" receives the result.
void BindCompress(CommandAdapter* command, CommandData* table, const char* texture, const char* buffer,
                  const char* size, const char* format)
{
    command->BindParam(table, CompressTexture::TextureInput(), Id(texture));
    command->BindParam(table, CompressTexture::BufferOutput(), Id(buffer));
    command->BindParam(table, CompressTexture::SizeOutput(), Id(size));
    command->BindParam(table, CompressTexture::FormatInput(), Id(format));
}

// Takes the pointer by reference to clear the member itself, so a destructor that runs after an
// explicit Shutdown doesn't meet a deleted entry.
template <typename T>
void DeleteEntry(Entry<T>*& entry)
{
    MemDeleteObject(entry);
    entry = nullptr;
}

// For the entries that own a reference to their texture. The release has to come first, because
// the pointer is lost with the entry.
void DeleteTextureEntry(Entry<ZUN::ITexture*>*& entry)
{
    if (entry) ZUN::ObjectRef::Release(entry->m_value);
    DeleteEntry(entry);
}

} // namespace

PhotoCapture::~PhotoCapture() { Shutdown(); }

// Overwrites the slot without deleting what it held, so slots must be empty. Setup ensures this by
// returning early while an executor exists, and Shutdown clears them all.
template <typename T>
Entry<T>* PhotoCapture::Make(Entry<T>*& slot)
{
    slot = MemNew<Entry<T>>();
    return slot;
}

bool PhotoCapture::Setup(ZUN::CThreadManager* threads, WorkingThread* worker)
{
    // The executor pointer stands for the whole graph: a second call keeps the existing threads,
    // commands and entries.
    if (m_pExecutor) return true;
    m_pExecutor = MemNew<CommandsExecutor>();
    if (!m_pExecutor) return true;
    m_pExecutor->SetThreading(threads, worker);

    Make(m_pSection);
    Make(m_pScene);
    Make(m_pPicture);
    Make(m_pIcon);
    Make(m_pBuffer);
    Make(m_pBufferSize);
    Make(m_pIconBuffer);
    Make(m_pIconBufferSize);
    Make(m_pFormat);
    Make(m_pIconFormat);
    Make(m_pUpload);
    Make(m_pUploadBufferSize);
    Make(m_pUploadBuffer);
    Make(m_pUploadFormat);
    m_pTable = MemNew<CommandData>();

    Insert(m_pTable, "WRSScreenCapture", m_pSection);
    Insert(m_pTable, "SceneScreenCapture", m_pScene);
    Insert(m_pTable, "OutputTexture", m_pPicture);
    Insert(m_pTable, "IconTexture", m_pIcon);
    Insert(m_pTable, "OutputBuffer", m_pBuffer);
    Insert(m_pTable, "OutputBufferSize", m_pBufferSize);
    Insert(m_pTable, "IconOutputBufferSize", m_pIconBufferSize);
    Insert(m_pTable, "IconOutputBuffer", m_pIconBuffer);
    Insert(m_pTable, "TextureFormat", m_pFormat);
    Insert(m_pTable, "IconTextureFormat", m_pIconFormat);

    // The screenshot command's name is spelled so in the data the photo mode's observers
    // compare against.
    auto* screenshot = MemNew<GetScreenShotCommand>(Id("ScreehShotCommand"));
    auto* compress = MemNew<CompressTexture>(Id("Compress"));
    auto* compressIcon = MemNew<CompressTexture>(Id("CompressIcon"));
    if (screenshot) {
        screenshot->BindParam(m_pTable, GetScreenShotCommand::SceneInput(), Id("SceneScreenCapture"));
        screenshot->BindParam(m_pTable, GetScreenShotCommand::SectionInput(), Id("WRSScreenCapture"));
        screenshot->BindParam(m_pTable, GetScreenShotCommand::PictureOutput(), Id("OutputTexture"));
        screenshot->BindParam(m_pTable, GetScreenShotCommand::IconOutput(), Id("IconTexture"));
    }
    if (compress) BindCompress(compress, m_pTable, "OutputTexture", "OutputBuffer", "OutputBufferSize", "TextureFormat");
    if (compressIcon)
        BindCompress(compressIcon, m_pTable, "IconTexture", "IconOutputBuffer", "IconOutputBufferSize",
                     "IconTextureFormat");
    m_pExecutor->AddCommand(screenshot);
    m_pExecutor->AddCommand(compress);
    m_pExecutor->AddCommand(compressIcon);
    // Both stores get the same table, so what one phase writes to an entry is what the other
    // reads.
    m_pExecutor->SetStore(kHookStore, m_pTable);
    m_pExecutor->SetStore(kWorkerStore, m_pTable);

    Insert(m_pTable, "UploadOutputTexture", m_pUpload);
    Insert(m_pTable, "UploadOutputBufferSize", m_pUploadBufferSize);
    Insert(m_pTable, "UploadTextureFormat", m_pUploadFormat);
    Insert(m_pTable, "UploadOutputBuffer", m_pUploadBuffer);
    // The screenshot command already belongs to the executor here, but the local pointer stays
    // good because commands are deleted only with the executor.
    if (screenshot) screenshot->BindParam(m_pTable, GetScreenShotCommand::UploadOutput(), Id("UploadOutputTexture"));
    auto* compressUpload = MemNew<CompressTexture>(Id("CompressUploadTexture"));
    if (compressUpload)
        BindCompress(compressUpload, m_pTable, "UploadOutputTexture", "UploadOutputBuffer", "UploadOutputBufferSize",
                     "UploadTextureFormat");
    m_pExecutor->AddCommand(compressUpload);
    m_pExecutor->Ready();
    return true;
}

bool PhotoCapture::IsRunning() const
{
    return m_pExecutor && m_pExecutor->GetState() == CommandsExecutor::kRunning;
}

// Returns a texture whose reference passes to the caller, or null. Any result of Create other than
// 1 counts as failure, and the unfinished texture is released here.
ZUN::ITexture* PhotoCapture::NewTarget(uint32_t width, uint32_t height)
{
    auto* texture = static_cast<ZUN::CTexture2D*>(ZUN::CTextureManager::Create(ZUN::kClassTexture2D));
    if (!texture) return nullptr;
    if (texture->Create(width, height, 1, 2, 0, 1, 4, 0, 0) != 1) {
        ZUN::ObjectRef::Release(texture);
        return nullptr;
    }
    return texture;
}

int PhotoCapture::Prepare(RenderLib::Base3dWorld* world, uint64_t sceneId, uint64_t sectionEntryId)
{
    // Before Setup every entry is missing; during a capture the screenshot command and the
    // compressions use the textures this would replace.
    if (!m_pExecutor || !m_pTable || !world || IsRunning()) return kPrepareRefused;
    RenderLib::CWorldScene* scene = world->FindScene(sceneId);
    RenderLib::SceneEntry* entry = scene ? scene->FindEntry(sectionEntryId) : nullptr;
    // The entry must hold a section of the screen capture class, as it is handed to the screenshot
    // command as its section input.
    if (!entry || !entry->section || entry->section->GetClassId() != RenderLib::kSectionScreenCapture)
        return kPrepareRefused;
    // Both textures are made before any entry is touched, so a refusal leaves the previous photo's
    // values in place. If the icon fails, the upload texture isn't tried; if only the upload
    // fails, the icon is given back.
    ZUN::ITexture* icon = NewTarget(kIconWidth, kIconHeight);
    ZUN::ITexture* upload = icon ? NewTarget(kUploadWidth, kUploadHeight) : nullptr;
    if (!upload) {
        ZUN::ObjectRef::Release(icon);
        return kPrepareRefused;
    }

    scene->SetFlags(3);
    m_pScene->m_value = scene;
    m_pSection->m_value = entry;
    // Drops the previous photo's icon. Code that took the pointer from the table can't count on
    // this reference beyond the next Prepare.
    ZUN::ObjectRef::Release(m_pIcon->m_value);
    m_pIcon->m_value = icon;
    // Cleared without a release, unlike the icon and upload textures: this class doesn't create
    // the picture, it only provides the entry for it.
    m_pPicture->m_value = nullptr;
    m_pBuffer->m_value = nullptr;
    m_pBufferSize->m_value = 0;
    m_pIconBuffer->m_value = nullptr;
    m_pIconBufferSize->m_value = 0;
    m_pFormat->m_value = ZUN::kSaveTextureFormat3;
    m_pIconFormat->m_value = ZUN::kSaveTextureFormat2;
    ZUN::ObjectRef::Release(m_pUpload->m_value);
    m_pUpload->m_value = upload;
    m_pUploadBufferSize->m_value = 0;
    m_pUploadBuffer->m_value = nullptr;
    // The photo site keeps at most 1 MiB: the upload image is packed.
    m_pUploadFormat->m_value = ZUN::kSaveTextureFormat4;
    // Commands that finished the last photo would otherwise count as done at once.
    m_pExecutor->ResetCommands();
    return m_pExecutor->Start();
}

bool PhotoCapture::Reset()
{
    // The graph stays built, so Prepare can follow without another Setup.
    if (m_pExecutor) m_pExecutor->ResetCommands();
    return true;
}

void PhotoCapture::Shutdown()
{
    if (m_pExecutor) {
        // The command in progress hears it is given up before anything is deleted; the
        // commands go with the executor, before the entries they point at.
        m_pExecutor->Cancel();
        MemDeleteObject(m_pExecutor);
        m_pExecutor = nullptr;
    }
    DeleteEntry(m_pSection);
    DeleteEntry(m_pScene);
    DeleteEntry(m_pPicture);
    // Only the icon and upload entries release a texture, matching the two that Prepare makes.
    DeleteTextureEntry(m_pIcon);
    DeleteEntry(m_pBuffer);
    DeleteEntry(m_pBufferSize);
    DeleteEntry(m_pIconBuffer);
    DeleteEntry(m_pIconBufferSize);
    DeleteEntry(m_pFormat);
    DeleteEntry(m_pIconFormat);
    DeleteTextureEntry(m_pUpload);
    DeleteEntry(m_pUploadBufferSize);
    DeleteEntry(m_pUploadBuffer);
    DeleteEntry(m_pUploadFormat);
    // Deleting the entries doesn't take their names out of the table, so nothing may look up a
    // name between the first deletion and this point.
    MemDeleteObject(m_pTable);
    m_pTable = nullptr;
}
