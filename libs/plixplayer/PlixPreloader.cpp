// The preloader: reading preload contexts and running their lists.
#include "libs/plixplayer/PlixPreloader.h"

#include <algorithm>

#include "libs/iolib/RamDrive.h"
#include "libs/plixplayer/Player.h"
#include "libs/plixplayer/TextureLibrarySets.h"
#include "libs/xmllib/XmlElement.h"
#include "libs/zunutils/DataRoot.h"
#include "ui/render/TextureManager.h"

namespace {

// Set together by Bind and only borrowed. The code tests both for null, so with nothing bound the
// preload and unload calls reach neither the drive nor the player.
CXR_ZPlayer* s_pPlayer = nullptr;
CXR_RamDrive* s_pDrive = nullptr;
// Shared by all reads of all packages; it grows until ClearReports is called.
std::vector<std::string> s_aReports;

// RAM drive modes of preloaded files: the page's own files, and its text dictionary.
constexpr int32_t kFileMode = 2;
constexpr int32_t kTextMode = 3;

// Element names are compared in upper case, so "File" and "FILE" match alike. The cast to unsigned
// char is needed because toupper is undefined for negative char values.
std::string Upper(std::u16string_view text)
{
    std::string s = XmlNames::NarrowAscii(text, 256);
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// A missing attribute and an empty one both give an empty string; callers that must tell them
// apart ask HasAttribute first.
std::string Attribute(const CXR_XmlElement* e, const char16_t* name)
{
    const char16_t* v = e->HasAttribute(name) ? e->GetAttribute(name) : nullptr;
    return v ? XmlNames::NarrowAscii(v, 1024) : std::string();
}

// A name from the file: plain and relative, and short enough for its record.
bool Acceptable(const std::string& name, const char* what)
{
    // The limit is strict: 63 characters pass and 64 do not. A name that breaks both rules is
    // reported as leaving the data folder.
    if (name.size() < CXR_ZPlixPreloader::kNameCapacity && IsPlainDataName(name)) return true;
    s_aReports.push_back(std::string(what) + " \"" + name + "\": " +
                         (IsPlainDataName(name) ? "longer than 63 characters" : "leaves the data folder"));
    return false;
}

// An element without the attribute applies everywhere. Otherwise the platform is searched for as a
// case-sensitive substring, so a list such as "OTHER;PC" matches whatever its separator.
bool ForThisPlatform(const CXR_XmlElement* e)
{
    const std::string only = Attribute(e, u"OnlyInPlatforms");
    return only.empty() || only.find(CXR_ZPlixPreloader::kPlatform) != std::string::npos;
}

std::string TextFolder() { return s_pPlayer ? s_pPlayer->GetTextFolder() : std::string("Text\\"); }

UI::TextureManager* Textures() { return s_pPlayer ? &s_pPlayer->GetTextureManager() : nullptr; }

} // namespace

// UnloadPackage erases the entry it is given, so begin() moves on and the loop ends. The bound
// player and drive must still be alive here, or have been unbound with Bind(nullptr, nullptr).
CXR_ZPlixPreloader::~CXR_ZPlixPreloader()
{
    while (!m_aPackages.empty()) UnloadPackage(ZUN::CObjectId::FromHash(m_aPackages.begin()->first));
}

void CXR_ZPlixPreloader::Bind(CXR_ZPlayer* player, CXR_RamDrive* drive)
{
    s_pPlayer = player;
    s_pDrive = drive;
}

const std::vector<std::string>& CXR_ZPlixPreloader::GetReports() { return s_aReports; }
void CXR_ZPlixPreloader::ClearReports() { s_aReports.clear(); }

// Builds the whole new table aside and only then replaces the package. A null root or a document
// without a keyed context leaves the earlier package as it was. Nothing is loaded here; that waits
// for the Preload calls.
void CXR_ZPlixPreloader::ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId)
{
    if (!root) return;
    std::map<uint64_t, Context> table;
    for (const CXR_XmlElement* c = root->GetFirstChild(); c; c = c->GetNextSibling()) {
        if (!c->IsElement() || Upper(c->GetName()) != "PRELOADCONTEXT") continue;
        Context context;
        for (const CXR_XmlElement* e = c->GetFirstChild(); e; e = e->GetNextSibling()) {
            if (!e->IsElement() || !ForThisPlatform(e)) continue;
            const std::string kind = Upper(e->GetName());
            const std::string value = Attribute(e, u"Value");
            if (kind == "FILE") {
                if (Acceptable(value, "file")) context.files.Add({value});
            } else if (kind == "PAGE") {
                if (!Acceptable(value, "page")) continue;
                // The type is matched in any letter case; a missing or unknown one falls back to
                // kFilesNoRes.
                std::string type = Attribute(e, u"Type");
                for (char& ch : type) ch = char(std::toupper(static_cast<unsigned char>(ch)));
                PageRecord page;
                page.name = value;
                page.type = type == "FILES_AND_RES"    ? kFilesAndRes
                            : type == "PAGE_IN_MEMORY" ? kPageInMemory
                            : type == "LIBRARY"        ? kLibrary
                                                       : kFilesNoRes;
                // No attribute means one instance. Otherwise the leading digits count: "12x" gives
                // 12, and "x" gives 0, which adds no page at all.
                uint32_t instances = 1;
                if (e->HasAttribute(u"Instances")) {
                    const std::string n = Attribute(e, u"Instances");
                    instances = 0;
                    for (char ch : n) {
                        if (ch < '0' || ch > '9') break;
                        // Capping at every digit, not at the end, keeps the product from
                        // overflowing: "5000" goes 5, 50, 500, 1000, and further digits leave it
                        // at 1000.
                        instances = std::min<uint32_t>(instances * 10 + uint32_t(ch - '0'), 1000);
                    }
                }
                // Each copy has its own loaded flag and memory key, so a page of type
                // PAGE_IN_MEMORY with three instances is loaded three times and released three
                // times.
                for (uint32_t i = 0; i < instances; ++i) context.pages.Add(page);
            } else if (kind == "TEXTURE") {
                const bool direct = Attribute(e, u"Direct") == "true";
                TextureRecord t;
                t.kind = direct ? kDirectTexture : kTextureLibrary;
                // The extension is added before the check and counts towards the limit, which
                // leaves 59 characters for the value itself. The id is made from the full name
                // too, because UnloadTexture releases by id what PreloadTexture loaded by name.
                t.name = value + (direct ? ".dds" : ".lib");
                if (!Acceptable(t.name, "texture")) continue;
                t.id = ZUN::CObjectId(t.name);
                context.textures.Add(t);
            } else if (kind == "TEXTURESET") {
                // A set is loaded and unloaded by its id alone, so it gets no extension.
                TextureRecord t;
                t.kind = kTextureSet;
                t.name = value;
                t.id = ZUN::CObjectId(value);
                context.textures.Add(t);
            }
        }
        // A context without a key could not be found again, so it is dropped; its lists have
        // loaded nothing yet. Of two contexts with the same key in one document, the later
        // replaces the earlier.
        if (!c->HasAttribute(u"key")) continue;
        table[ZUN::CObjectId(Attribute(c, u"key")).Get64()] = std::move(context);
    }
    if (table.empty()) return;
    auto old = m_aPackages.find(packageId.Get64());
    // The old records hold the loaded flags and memory keys, so they must be unloaded before they
    // are overwritten; otherwise nothing would know what to release.
    if (old != m_aPackages.end()) UnloadPackage(packageId);
    m_aPackages[packageId.Get64()] = std::move(table);
}

// Runs over every record, preloaded or not: pages and textures skip themselves by their loaded
// flag, while files are passed to the drive regardless. An unknown package is ignored.
void CXR_ZPlixPreloader::UnloadPackage(const ZUN::CObjectId& packageId)
{
    auto it = m_aPackages.find(packageId.Get64());
    if (it == m_aPackages.end()) return;
    for (auto& [id, context] : it->second) {
        context.files.Unload();
        context.pages.Unload();
        context.textures.Unload();
    }
    m_aPackages.erase(it);
}

// Several packages may define the same context, and f then runs for each of them, in order of
// package hash. An unknown context does nothing. Since f runs inside the loop over m_aPackages, it
// must not add or remove packages.
template <typename F>
void CXR_ZPlixPreloader::ForContext(const ZUN::CObjectId& context, F&& f)
{
    for (auto& [package, table] : m_aPackages) {
        auto it = table.find(context.Get64());
        if (it != table.end()) f(it->second);
    }
}

void CXR_ZPlixPreloader::PreloadFiles(const ZUN::CObjectId& c) { ForContext(c, [](Context& x) { x.files.Preload(); }); }
void CXR_ZPlixPreloader::PreloadPages(const ZUN::CObjectId& c) { ForContext(c, [](Context& x) { x.pages.Preload(); }); }
void CXR_ZPlixPreloader::PreloadTextures(const ZUN::CObjectId& c)
{
    ForContext(c, [](Context& x) { x.textures.Preload(); });
}
void CXR_ZPlixPreloader::UnloadFiles(const ZUN::CObjectId& c) { ForContext(c, [](Context& x) { x.files.Unload(); }); }
void CXR_ZPlixPreloader::UnloadPages(const ZUN::CObjectId& c) { ForContext(c, [](Context& x) { x.pages.Unload(); }); }
void CXR_ZPlixPreloader::UnloadTextures(const ZUN::CObjectId& c)
{
    ForContext(c, [](Context& x) { x.textures.Unload(); });
}

// The pointer stays valid until its package is read again or unloaded.
const CXR_ZPlixPreloader::Context* CXR_ZPlixPreloader::FindContext(const ZUN::CObjectId& package,
                                                                   const ZUN::CObjectId& context) const
{
    auto p = m_aPackages.find(package.Get64());
    if (p == m_aPackages.end()) return nullptr;
    auto c = p->second.find(context.Get64());
    return c == p->second.end() ? nullptr : &c->second;
}

// File records keep no loaded flag, so each call goes to the drive again.
void CXR_ZPlixPreloader::PreloadFile(FileRecord& r)
{
    if (s_pDrive) s_pDrive->Load(r.name.c_str(), kFileMode);
}

void CXR_ZPlixPreloader::UnloadFile(FileRecord& r)
{
    if (s_pDrive) s_pDrive->Unload(r.name.c_str());
}

namespace {

// The files of a page of type 0 (and 1, with its resources), in loading order.
std::vector<std::pair<std::string, int32_t>> PageFiles(const CXR_ZPlixPreloader::PageRecord& r)
{
    // With the default text folder, "Menu\Main" gives Menu\Main.mwf, Text\Menu\Main.ztd,
    // Menu\Main.lib and Menu\Main.bin, plus Menu\Main.res for type 1. UnloadPage builds the list
    // anew, so the text folder must be the same at preload and unload for the names to match.
    std::vector<std::pair<std::string, int32_t>> files = {{r.name + ".mwf", kFileMode},
                                                          {TextFolder() + r.name + ".ztd", kTextMode},
                                                          {r.name + ".lib", kFileMode},
                                                          {r.name + ".bin", kFileMode}};
    if (r.type == CXR_ZPlixPreloader::kFilesAndRes) files.push_back({r.name + ".res", kFileMode});
    return files;
}

} // namespace

void CXR_ZPlixPreloader::PreloadPage(PageRecord& r)
{
    // Makes repeated preloads harmless: a page is taken once per record, to be matched by one
    // release.
    if (r.loaded) return;
    switch (r.type) {
    case kFilesNoRes:
    case kFilesAndRes:
        if (s_pDrive)
            for (const auto& [name, mode] : PageFiles(r)) s_pDrive->Load(name.c_str(), mode);
        r.loaded = true;
        break;
    case kPageInMemory:
        // Key 0 stands for failure; the page then stays unloaded and the next preload tries again.
        r.inMemoryKey = s_pPlayer ? s_pPlayer->LoadInMemory((r.name + ".mwf").c_str(), true) : 0;
        r.loaded = r.inMemoryKey != 0;
        break;
    case kLibrary: r.loaded = s_pPlayer && s_pPlayer->AcquireSharedMovie((r.name + ".mwf").c_str()); break;
    default: break;
    }
}

void CXR_ZPlixPreloader::UnloadPage(PageRecord& r)
{
    if (!r.loaded) return;
    switch (r.type) {
    case kFilesNoRes:
    case kFilesAndRes:
        if (s_pDrive)
            for (const auto& [name, mode] : PageFiles(r)) s_pDrive->Unload(name.c_str());
        r.loaded = false;
        break;
    case kPageInMemory:
        // The key is given up only when the player confirms the release; after a refusal the
        // record stays loaded, so a later unload can retry.
        if (s_pPlayer && s_pPlayer->UnloadFromMemory(r.inMemoryKey)) {
            r.inMemoryKey = 0;
            r.loaded = false;
        }
        break;
    case kLibrary:
        if (s_pPlayer && s_pPlayer->ReleaseSharedMovie((r.name + ".mwf").c_str())) r.loaded = false;
        break;
    default: break;
    }
}

// Each kind has its own pair of calls, and UnloadTexture must use the partner of the one used
// here. A failed load leaves the flag false, so the next preload retries.
void CXR_ZPlixPreloader::PreloadTexture(TextureRecord& r)
{
    UI::TextureManager* m = Textures();
    if (r.loaded || !m) return;
    switch (r.kind) {
    case kTextureLibrary: r.loaded = m->LoadTexture(r.name.c_str(), UI::TextureManager::kDefaultKind); break;
    case kDirectTexture: r.loaded = m->RequestTexture(r.name.c_str(), UI::TextureManager::kDefaultKind, false); break;
    case kTextureSet: r.loaded = TextureLibrarySets::GetInstance()->LoadSet(m, r.id); break;
    default: break;
    }
}

void CXR_ZPlixPreloader::UnloadTexture(TextureRecord& r)
{
    UI::TextureManager* m = Textures();
    // Without a manager the flag stays set, so the texture can still be released once a player is
    // bound.
    if (!r.loaded || r.id == ZUN::CObjectId() || !m) return;
    bool released = false;
    switch (r.kind) {
    case kTextureLibrary: released = m->UnloadTexture(r.id); break;
    case kDirectTexture: released = m->ReleaseTexture(r.id); break;
    case kTextureSet: released = TextureLibrarySets::GetInstance()->UnloadSet(m, r.id); break;
    default: break;
    }
    if (released) r.loaded = false;
}
