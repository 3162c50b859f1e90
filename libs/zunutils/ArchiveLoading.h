// Loading ".bin" world and texture archives so that a load survives the window losing
// focus: a load waits while the application is inactive and is tried again when it failed
// because focus changed; a device that cannot stream the archive gets it from memory.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace ZUN {
class CRenderDevice;
class CWorld;
template <typename T>
class TManager;
class ITexture;
} // namespace ZUN

struct ArchiveLoadSettings {
    uint32_t m_uiTextureSizeThreshold = 0;
    // False: a loaded world is emptied of its 3D objects.
    bool m_bKeepObjects = true;
};
ArchiveLoadSettings& GetArchiveLoadSettings();

// Written by the window handling of the main thread, polled by loading threads.
void SetApplicationActive(bool active, uint32_t intervalMs);
bool IsApplicationActive();
uint32_t GetDeactivationCount();

// The archive behind a file name: its extension replaced by ".bin".
std::string ArchiveFileName(const char* fileName);

// The world comes with one reference for the caller. `memory`, when given, receives the
// archive's bytes when they had to be loaded into memory (emptied otherwise). A refused
// load answers false with the reason in `error`, when given: the archive's name and what
// was wrong (a file that cannot be read, or what the archive reader found and where).
bool LoadWorldArchive(ZUN::CRenderDevice* device, const char* fileName, ZUN::CWorld** world,
                      std::vector<uint8_t>* memory, const ArchiveLoadSettings& settings,
                      uint32_t worldClassId, std::string* error = nullptr);
bool LoadTextureArchive(ZUN::CRenderDevice* device, const char* fileName, ZUN::TManager<ZUN::ITexture>& textures,
                        std::vector<uint8_t>* memory, const ArchiveLoadSettings& settings,
                        std::string* error = nullptr);
