#include "libs/zunutils/ArchiveLoading.h"

#include <atomic>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "platform/engine/Threads.h"
#include "platform/render/Archive.h"
#include "platform/render/World.h"

namespace {

std::atomic<bool> g_active{true};
std::atomic<uint32_t> g_intervalMs{50};
std::atomic<uint32_t> g_deactivations{0};

// An archive's bytes as read, kept in the block they were read into (a large world's
// geometry is tens of megabytes: it is read once and copied once, into its buffers).
struct ArchiveBytes {
    uint8_t* block = nullptr;
    size_t size = 0;
    ArchiveBytes() = default;
    ArchiveBytes(const ArchiveBytes&) = delete;
    ArchiveBytes& operator=(const ArchiveBytes&) = delete;
    ~ArchiveBytes() { MemFreeAligned(block); }
    const uint8_t* data() const { return block; }
};

bool ReadArchiveBytes(const std::string& name, ArchiveBytes& bytes)
{
    CEnFile* file = CreateEnFile();
    if (!file) return false;
    bool ok = false;
    if (file->Open(name.c_str(), "rb")) {
        int64_t size = 0;
        if (uint8_t* block = ReadWholeFileBlock(*file, &size)) {
            bytes.block = block;
            bytes.size = size_t(size);
            ok = true;
        }
    }
    file->Release();
    return ok;
}

void StripObjects(ZUN::CWorld* world, const ArchiveLoadSettings& settings)
{
    if (settings.m_bKeepObjects || !world) return;
    world->GetObjectManager().RemoveIf([](ZUN::CObject3d*) { return true; });
}

bool Refuse(std::string* error, const std::string& name, const std::string& why)
{
    if (error) *error = name + ": " + why;
    return false;
}

// One target of a load: a world to hand out, or a texture list to fill.
struct Target {
    ZUN::CWorld** world = nullptr;
    uint32_t worldClassId = 0;
    ZUN::TManager<ZUN::ITexture>* textures = nullptr;
};

int LoadArchiveStreaming(const ArchiveBytes& bytes, const Target& target, const ArchiveLoadSettings& settings,
                         std::string& why)
{
    ZUN::Archive archive;
    ZUN::ArchiveLoadHelper helper;
    helper.Set2DTextureSizeThreshold(settings.m_uiTextureSizeThreshold);
    if (target.textures) {
        std::vector<ZUN::ITexture*> list;
        int result = archive.LoadTextureList(bytes.data(), bytes.size, list);
        for (ZUN::ITexture* t : list) {
            if (result == ZUN::Archive::kResultOk) target.textures->Add(t);
            ZUN::ObjectRef::Release(t);
        }
        if (result != ZUN::Archive::kResultOk) why = archive.GetLastError();
        return result;
    }
    ZUN::CWorld* world = nullptr;
    int result = archive.LoadWorld(bytes.data(), bytes.size, target.worldClassId, &world);
    if (result != ZUN::Archive::kResultOk) {
        ZUN::ObjectRef::Release(world);
        why = archive.GetLastError();
        return result;
    }
    StripObjects(world, settings);
    if (target.world) *target.world = world;
    else ZUN::ObjectRef::Release(world);
    return result;
}

bool LoadArchiveInMemory(const ArchiveBytes& bytes, const Target& target, std::vector<uint8_t>* memory,
                         const ArchiveLoadSettings& settings, std::string& why)
{
    ZUN::CDX9Archive archive("Load");
    if (archive.LoadToMemory(bytes.data(), bytes.size) != 1) {
        why = archive.GetLastError();
        return false;
    }
    const ZUN::Archive::Contents& contents = archive.GetContents();
    bool loaded = false;
    if (target.textures) {
        std::vector<ZUN::ITexture*> list;
        loaded = ZUN::Archive::BuildTextures(contents, list);
        for (ZUN::ITexture* t : list) {
            if (loaded) target.textures->Add(t);
            ZUN::ObjectRef::Release(t);
        }
    } else if (contents.kind != ZUN::Archive::kKindWorld) {
        why = "archive holds textures, not a world";
    } else {
        ZUN::CWorld* world = ZUN::Archive::BuildWorld(contents, target.worldClassId);
        loaded = world != nullptr;
        StripObjects(world, settings);
        if (target.world) *target.world = world;
        else ZUN::ObjectRef::Release(world);
    }
    if (loaded && memory) memory->assign(bytes.data(), bytes.data() + bytes.size);
    return loaded;
}

bool LoadWithRetries(const char* fileName, const Target& target, std::vector<uint8_t>* memory,
                     const ArchiveLoadSettings& settings, std::string* error)
{
    if (memory) memory->clear();
    if (!fileName) return Refuse(error, "(no name)", "no file name");
    const std::string name = ArchiveFileName(fileName);
    ArchiveBytes bytes;
    if (!ReadArchiveBytes(name, bytes)) return Refuse(error, name, "cannot be read");
    std::string why;
    bool first = true;
    uint32_t start = 0;
    for (;;) {
        while (!g_active.load()) ZUN::Sleep(g_intervalMs.load());
        const uint32_t count = g_deactivations.load();
        if (first) {
            start = count;
            first = false;
        }
        why.clear();
        const int result = LoadArchiveStreaming(bytes, target, settings, why);
        if (result == ZUN::Archive::kResultOk) {
            if (memory) memory->clear();
            return true;
        }
        if (result == ZUN::Archive::kResultInterrupted) {
            ZUN::Sleep(g_intervalMs.load());
        } else if (result == ZUN::Archive::kResultDeviceLost) {
            if (LoadArchiveInMemory(bytes, target, memory, settings, why)) return true;
        } else {
            if (why.empty()) why = "refused by the device (code " + std::to_string(result) + ")";
            return Refuse(error, name, why);
        }
        if (g_active.load() && g_deactivations.load() == start)
            return Refuse(error, name, why.empty() ? "interrupted by the window losing focus" : why);
        start = g_deactivations.load();
    }
}

} // namespace

ArchiveLoadSettings& GetArchiveLoadSettings()
{
    static ArchiveLoadSettings s_settings;
    return s_settings;
}

void SetApplicationActive(bool active, uint32_t intervalMs)
{
    if (!active) {
        g_intervalMs.store(intervalMs);
        g_deactivations.fetch_add(1);
    }
    g_active.store(active);
}

bool IsApplicationActive() { return g_active.load(); }
uint32_t GetDeactivationCount() { return g_deactivations.load(); }

std::string ArchiveFileName(const char* fileName)
{
    std::string name = fileName ? fileName : "";
    size_t dot = name.find_last_of('.');
    size_t sep = name.find_last_of("\\/");
    if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) name.resize(dot);
    return name + ".bin";
}

bool LoadWorldArchive(ZUN::CRenderDevice* device, const char* fileName, ZUN::CWorld** world,
                      std::vector<uint8_t>* memory, const ArchiveLoadSettings& settings, uint32_t worldClassId,
                      std::string* error)
{
    Target target;
    target.world = world;
    target.worldClassId = worldClassId;
    return LoadWithRetries(fileName, target, memory, settings, error);
}

bool LoadTextureArchive(ZUN::CRenderDevice* device, const char* fileName, ZUN::TManager<ZUN::ITexture>& textures,
                        std::vector<uint8_t>* memory, const ArchiveLoadSettings& settings, std::string* error)
{
    Target target;
    target.textures = &textures;
    return LoadWithRetries(fileName, target, memory, settings, error);
}
