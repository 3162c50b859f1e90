// UI texture managers: entries by id with their holders, texture sets cut into sprites, and
// the hand-over of textures loaded on the worker.
#include "ui/render/TextureManager.h"

#include <cstdio>
#include <memory>

#include "libs/zunutils/DataRoot.h"
#include "libs/zunutils/DdsHeader.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "ui/render/TextureManagerAsyncLoader.h"

namespace UI {

namespace {

// Shared by all managers; empty means paths are used as given.
std::string s_root;
// Numbers the managers, so the loader can tell whose requests and results are whose.
uint64_t s_nextInstance = 0;

// A description with its number of holders; it goes when the last one releases it.
struct CachedSheet {
    int32_t count = 0;
    std::unique_ptr<SpriteSheet> sheet;
};
// One cache for all managers, so those using the same set share one parsed description and its
// count spans them.
std::map<uint64_t, CachedSheet>& SheetCache()
{
    static std::map<uint64_t, CachedSheet> s_cache;
    return s_cache;
}

// Case is ignored and '/' equals '\', so "c:/data/x" starts with "C:\Data".
bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char a = text[i], b = prefix[i];
        if (a == '/') a = '\\';
        if (b == '/') b = '\\';
        if (std::tolower(static_cast<unsigned char>(a)) != std::tolower(static_cast<unsigned char>(b))) return false;
    }
    return true;
}

// The set's base: folder and base name of the description, then '\' and the base name
// again ("GfxPak\Menu\Icons.lib" gives "GfxPak\Menu\Icons\Icons").
std::string SetBasePath(const std::string& path)
{
    const size_t slash = path.find_last_of("\\/");
    const size_t dot = path.find_last_of('.');
    const size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    // The dot counts only beyond the name's first character: in "a.b\Icons" it belongs to the
    // folder and the path stays whole.
    const std::string stem = dot != std::string::npos && dot > nameStart ? path.substr(0, dot) : path;
    return stem + "\\" + stem.substr(nameStart);
}

} // namespace

TextureManager::TextureManager(ZUN::CRenderDevice* device, const char* name, TextureManagerAsyncLoader* loader)
    : m_pDevice(device), m_sName(name && *name ? std::string(name).substr(0, 64) : "UNNAMED"),
      m_uiInstance(s_nextInstance++), m_pLoader(loader)
{
    m_aTransfer.reserve(8);
}

TextureManager::~TextureManager()
{
    ReleaseAll();
    // What others still hold goes with the manager: its entries are the manager's.
    for (auto& [id, entry] : m_aEntries) delete entry;
    m_aEntries.clear();
}

void TextureManager::SetRootPath(const char* root) { s_root = root ? root : ""; }

// Puts the root before a relative path. With root "D:\Data", "Menu\a.dds" becomes
// "D:\Data\Menu\a.dds"; a path with a drive or already under the root is left alone, so a second
// pass changes nothing.
std::string TextureManager::MakeFullPath(const char* path)
{
    const std::string p = path ? path : "";
    const bool hasDrive = p.size() >= 2 && p[1] == ':';
    if (!hasDrive && !s_root.empty() && !StartsWithNoCase(p, s_root)) return s_root + "\\" + p;
    return p;
}

// The texture comes with one reference for the caller to release; on failure the result is null
// and m_sError holds the reason.
ZUN::ITexture* TextureManager::LoadTextureFile(const char* name, int32_t kind)
{
    (void)kind; // the headless device has one kind of texture
    const std::string full = MakeFullPath(name);
    if (!IsPlainDataName(name ? name : "")) {
        m_sError = std::string(name ? name : "") + ": leaves the data folder";
        return nullptr;
    }
    std::string error;
    ZUN::ITexture* texture = LoadDdsTexture(full.c_str(), name, &error);
    if (!texture) m_sError = error.empty() ? full + ": cannot be read" : error;
    return texture;
}

TextureEntry* TextureManager::AddSprite(ZUN::ITexture* texture, const ZUN::CObjectId& id, const ZUN::GVector2& uv0,
                                        const ZUN::GVector2& uv1, bool rotated, bool skinned)
{
    // A known id only gains a holder: the texture and rectangle passed are ignored, and either way
    // the caller keeps its own texture reference.
    auto it = m_aEntries.find(id.Get64());
    if (it != m_aEntries.end()) {
        ++it->second->m_iRefs;
        return it->second;
    }
    auto* entry = new TextureEntry(texture);
    entry->Set(id, uv0, uv1, rotated, skinned);
    entry->m_iRefs = 1;
    m_aEntries[id.Get64()] = entry;
    return entry;
}

bool TextureManager::RequestTexture(const char* name, int32_t kind, bool asynchronous)
{
    const ZUN::CObjectId id(name ? name : "");
    auto it = m_aEntries.find(id.Get64());
    if (it != m_aEntries.end()) {
        ++it->second->m_iRefs;
        return true;
    }
    if (!asynchronous) {
        ZUN::ITexture* texture = LoadTextureFile(name, kind);
        if (!texture) return false;
        // The whole texture is one sprite: (0, 0) to (1, 1) leaves the entry's transform at
        // identity.
        TextureEntry* entry = AddSprite(texture, id, {0, 0}, {1, 1}, false, false);
        if (m_pLoader) m_pLoader->TransferPending(m_uiInstance, entry);
        ZUN::ObjectRef::Release(texture);
        return true;
    }
    if (!m_pLoader) return false;
    const std::string full = MakeFullPath(name);
    if (!IsPlainDataName(name ? name : "")) {
        m_sError = std::string(name ? name : "") + ": leaves the data folder";
        return false;
    }
    // No entry is made here; ProcessCompletedLoads makes it once the worker's result is collected.
    return m_pLoader->RequestLoad(m_uiInstance, id, full.c_str(), kind);
}

// Takes one count on the shared description even when loading fails, so every call needs a
// matching ReleaseSheetDescription.
bool TextureManager::LoadSheetDescription(const char* name)
{
    const ZUN::CObjectId id(name ? name : "");
    auto& cache = SheetCache();
    auto it = cache.find(id.Get64());
    if (it != cache.end()) {
        ++it->second.count;
        // A description that failed to load is read again: the file may be there now.
        if (!it->second.sheet->IsLoaded()) {
            const std::string full = MakeFullPath(name);
            if (IsPlainDataName(full)) it->second.sheet->Load(full.c_str());
        }
        return it->second.sheet->IsLoaded();
    }
    CachedSheet& c = cache[id.Get64()];
    c.count = 1;
    c.sheet = std::make_unique<SpriteSheet>();
    const std::string full = MakeFullPath(name);
    if (IsPlainDataName(full)) c.sheet->Load(full.c_str());
    return c.sheet->IsLoaded();
}

SpriteSheet* TextureManager::FindSheetDescription(const ZUN::CObjectId& id)
{
    auto it = SheetCache().find(id.Get64());
    return it == SheetCache().end() ? nullptr : it->second.sheet.get();
}

int32_t TextureManager::GetSheetDescriptionCount(const ZUN::CObjectId& id)
{
    auto it = SheetCache().find(id.Get64());
    return it == SheetCache().end() ? 0 : it->second.count;
}

void TextureManager::ReleaseSheetDescription(const ZUN::CObjectId& id)
{
    auto it = SheetCache().find(id.Get64());
    if (it == SheetCache().end()) return;
    if (--it->second.count <= 0) SheetCache().erase(it);
}

bool TextureManager::LoadTexture(const char* name, int32_t kind)
{
    const std::string n = name ? name : "";
    const ZUN::CObjectId id(n);
    // Sets are not counted: loading one again changes nothing, and a single UnloadTexture undoes
    // it.
    if (m_aLoadedSets.count(id.Get64())) return true;
    const std::string full = MakeFullPath(n.c_str());
    if (!IsPlainDataName(n)) {
        m_sError = n + ": leaves the data folder";
        return false;
    }
    const bool described = LoadSheetDescription(n.c_str());
    // A manager holds at most one count per set. After its failed first try the count is 1, the
    // next try makes it 2, and the release here brings it back to 1.
    if (!m_aDescribedSets.insert(id.Get64()).second) ReleaseSheetDescription(id); // held since a failed try
    SpriteSheet* sheet = FindSheetDescription(id);
    if (!described || !sheet) {
        m_sError = full + ": no usable set description";
        return false;
    }
    const std::string base = SetBasePath(n);
    for (uint32_t t = 0; t < sheet->GetTextureCount(); ++t) {
        char number[16];
        std::snprintf(number, sizeof number, "%02u", t);
        // Texture 3 of "Menu\Icons.lib" is "Menu\Icons\Icons03.dds".
        const std::string file = base + number + ".dds";
        const ZUN::CObjectId fileId(file);
        ZUN::ITexture* texture = nullptr;
        bool loadedHere = false;
        // A file already in the table is borrowed from its entry, so only a texture loaded here is
        // released after its sprites have taken their references.
        auto held = m_aEntries.find(fileId.Get64());
        if (held != m_aEntries.end()) {
            texture = held->second->GetTexture();
        } else {
            texture = LoadTextureFile(file.c_str(), kind);
            loadedHere = true;
        }
        if (!texture) return false; // the description reference stays taken
        // A size of 0 counts as 1 to keep the division defined. Texels 0 to 32 of a 128 wide
        // texture become 0 to 0.25.
        const float w = texture->GetWidth() ? float(texture->GetWidth()) : 1.0f;
        const float h = texture->GetHeight() ? float(texture->GetHeight()) : 1.0f;
        for (const auto& [spriteId, r] : sheet->GetSprites(t))
            AddSprite(texture, ZUN::CObjectId::FromHash(spriteId), {r.x0 / w, r.y0 / h}, {r.x1 / w, r.y1 / h},
                      r.rotated, r.skinned);
        if (loadedHere) ZUN::ObjectRef::Release(texture);
    }
    m_aLoadedSets.insert(id.Get64());
    return true;
}

bool TextureManager::UnloadTexture(const ZUN::CObjectId& id)
{
    auto set = m_aLoadedSets.find(id.Get64());
    if (set == m_aLoadedSets.end()) return false;
    // Gives back one holder per sprite, as LoadTexture took them; a name listed under two textures
    // was counted twice and is released twice. This must come before the description is released,
    // which may delete the sheet.
    if (SpriteSheet* sheet = FindSheetDescription(id))
        for (uint32_t t = 0; t < sheet->GetTextureCount(); ++t)
            for (const auto& [spriteId, r] : sheet->GetSprites(t)) ReleaseTexture(ZUN::CObjectId::FromHash(spriteId));
    ReleaseSheetDescription(id);
    m_aDescribedSets.erase(id.Get64());
    m_aLoadedSets.erase(id.Get64());
    return true;
}

// Adds a holder, to be returned through ReleaseTexture; FindTexture only looks.
TextureEntry* TextureManager::AcquireTexture(const ZUN::CObjectId& id)
{
    if (id == ZUN::CObjectId()) return nullptr;
    auto it = m_aEntries.find(id.Get64());
    if (it == m_aEntries.end()) return nullptr;
    ++it->second->m_iRefs;
    return it->second;
}

bool TextureManager::FindTexture(const ZUN::CObjectId& id, TextureEntry** out) const
{
    auto it = m_aEntries.find(id.Get64());
    if (out) *out = it == m_aEntries.end() ? nullptr : it->second;
    return it != m_aEntries.end();
}

// The last holder's release deletes the entry and invalidates the iterator, so callers must not
// use it afterwards.
void TextureManager::ReleaseEntry(std::map<uint64_t, TextureEntry*>::iterator it)
{
    if (--it->second->m_iRefs > 0) return;
    delete it->second;
    m_aEntries.erase(it);
}

bool TextureManager::ReleaseTexture(const ZUN::CObjectId& id)
{
    if (id == ZUN::CObjectId()) return false;
    auto it = m_aEntries.find(id.Get64());
    if (it != m_aEntries.end()) {
        ReleaseEntry(it);
        return true;
    }
    // Without an entry the texture may still be on the worker, so the release is passed on as a
    // cancelled request.
    return m_pLoader ? m_pLoader->CancelRequest(m_uiInstance, id) : false;
}

bool TextureManager::IsLoaded(const ZUN::CObjectId& id) const
{
    return id != ZUN::CObjectId() && m_aEntries.count(id.Get64()) != 0;
}

bool TextureManager::IsPending(const ZUN::CObjectId& id) const
{
    return m_pLoader && m_pLoader->GetPendingCount(m_uiInstance, id) > 0;
}

void TextureManager::ProcessCompletedLoads()
{
    if (!m_pLoader) return;
    m_pLoader->TakeCompleted(m_uiInstance, m_aTransfer);
    for (TextureLoadResult& r : m_aTransfer) {
        TextureEntry* entry = AddSprite(r.texture, r.textureId, {0, 0}, {1, 1}, false, false);
        // AddSprite counted one holder; three requests answered by one load need two more.
        if (r.requestCount > 1) entry->m_iRefs += r.requestCount - 1;
        // If the id was entered meanwhile, AddSprite did not use this texture, and only the load's
        // reference is dropped here.
        ZUN::ObjectRef::Release(r.texture);
    }
    m_aTransfer.clear();
}

// The order matters: sets go first, because unloading reads their descriptions and removes their
// ids from m_aDescribedSets, which leaves only the failed sets for the loop after it. Each
// remaining entry then loses one holder, and those with more stay in the table.
void TextureManager::ReleaseAll()
{
    while (!m_aLoadedSets.empty()) UnloadTexture(ZUN::CObjectId::FromHash(*m_aLoadedSets.begin()));
    // The sets that failed still hold their description.
    for (uint64_t id : m_aDescribedSets) ReleaseSheetDescription(ZUN::CObjectId::FromHash(id));
    m_aDescribedSets.clear();
    if (m_pLoader) m_pLoader->RemoveManager(m_uiInstance);
    // Entries still held elsewhere keep living with their remaining references; an entry
    // the table no longer lists is released by nobody, so the table lets every entry go.
    for (auto it = m_aEntries.begin(); it != m_aEntries.end();) {
        // Taken before the release, which may erase the current element; a map's other iterators
        // stay valid.
        auto next = std::next(it);
        ReleaseEntry(it);
        it = next;
    }
}

} // namespace UI
