// The textures and sprites of one UI owner (the player, a movie), by id and counted: single
// texture files loaded at once or on the worker, sprite sheets whose every sprite becomes an
// entry of its own, and sprites added by code. Names from data stay inside the data root.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/Math.h"
#include "ui/render/SpriteSheet.h"
#include "ui/render/TextureEntry.h"
#include "ui/render/TextureLoadResult.h"

namespace ZUN {
class CRenderDevice;
class ITexture;
} // namespace ZUN

namespace UI {

class TextureManagerAsyncLoader;

class TextureManager {
public:
    // The kind every caller passes to the texture load.
    static constexpr int32_t kDefaultKind = 4;

    TextureManager(ZUN::CRenderDevice* device, const char* name, TextureManagerAsyncLoader* loader);
    ~TextureManager();
    TextureManager(const TextureManager&) = delete;
    TextureManager& operator=(const TextureManager&) = delete;

    // The folder relative paths are taken from ("GfxPak" once the UI is set up).
    static void SetRootPath(const char* root);
    static std::string MakeFullPath(const char* path);

    // One texture file; false when a synchronous load failed or there is no loader for an
    // asynchronous one.
    bool RequestTexture(const char* name, int32_t kind, bool asynchronous);
    // A texture set by its description's name, loaded once per manager.
    bool LoadTexture(const char* name, int32_t kind);
    bool UnloadTexture(const ZUN::CObjectId& id);
    TextureEntry* AddSprite(ZUN::ITexture* texture, const ZUN::CObjectId& id, const ZUN::GVector2& uv0,
                            const ZUN::GVector2& uv1, bool rotated, bool skinned);
    TextureEntry* AcquireTexture(const ZUN::CObjectId& id);
    bool FindTexture(const ZUN::CObjectId& id, TextureEntry** out) const;
    bool ReleaseTexture(const ZUN::CObjectId& id);
    bool IsLoaded(const ZUN::CObjectId& id) const;
    bool IsPending(const ZUN::CObjectId& id) const;
    void ProcessCompletedLoads();
    void ReleaseAll();

    // The process-wide cache of set descriptions.
    static bool LoadSheetDescription(const char* name);
    static SpriteSheet* FindSheetDescription(const ZUN::CObjectId& id);
    static void ReleaseSheetDescription(const ZUN::CObjectId& id);
    // Users of a cached description (0 when it is not cached).
    static int32_t GetSheetDescriptionCount(const ZUN::CObjectId& id);

    const std::string& GetName() const { return m_sName; }
    uint64_t GetInstanceId() const { return m_uiInstance; }
    // The loader asynchronous requests go through; null: they are refused.
    TextureManagerAsyncLoader* GetLoader() const { return m_pLoader; }
    size_t GetEntryCount() const { return m_aEntries.size(); }
    bool IsSetLoaded(const ZUN::CObjectId& id) const { return m_aLoadedSets.count(id.Get64()) != 0; }
    // Why the last load was refused (file, what was wrong).
    const std::string& GetLastError() const { return m_sError; }

private:
    ZUN::ITexture* LoadTextureFile(const char* name, int32_t kind);
    void ReleaseEntry(std::map<uint64_t, TextureEntry*>::iterator it);

    std::map<uint64_t, TextureEntry*> m_aEntries;
    std::set<uint64_t> m_aLoadedSets;
    // The sets whose shared description this manager holds one reference to, loaded or failed:
    // a retry takes no second one, and the manager's end gives each back.
    std::set<uint64_t> m_aDescribedSets;
    ZUN::CRenderDevice* m_pDevice;
    std::string m_sName;
    uint64_t m_uiInstance;
    TextureManagerAsyncLoader* m_pLoader;
    std::vector<TextureLoadResult> m_aTransfer;
    std::string m_sError;
};

} // namespace UI
