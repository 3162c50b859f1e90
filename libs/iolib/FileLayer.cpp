// File sources, language and platform folders, and the variant searches of the file layer.
#include "libs/iolib/FileLayer.h"

#include <atomic>
#include <cstring>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileWrapper.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/iolib/MixerWrapper.h"
#include "platform/engine/FileSystem.h"

namespace {

// Atomic because GetEffectiveFileSource reads it without the file layer's lock. The setter does
// take the lock, so a change waits for whoever holds it.
std::atomic<int> g_globalSource{kFileSourceDiskThenArchives};
thread_local int t_threadSource = kFileSourceDefault;
std::string g_languageFolder;

constexpr const char* kPlatformFolder = "PC_ZUN";

// Turns a path into the form archive entries are looked up by: "D:\Menu\a.txt" and "\Menu\a.txt"
// both give "Menu\a.txt". One leading separator at most is dropped; case and the other separators
// stay as given.
std::string EntryPathOf(std::string_view path)
{
    size_t colon = path.find(':');
    if (colon != std::string_view::npos) path.remove_prefix(colon + 1);
    if (!path.empty() && (path[0] == '\\' || path[0] == '/')) path.remove_prefix(1);
    return std::string(path);
}

} // namespace

CriticalSection& FileLayerLock()
{
    // Allocated once and never deleted, so code that runs during static destruction can still
    // enter it. Init runs inside the initializer, so no thread can get the lock before it is
    // ready, even when two threads make the first call together.
    static CriticalSection* s_lock = [] {
        CriticalSection* cs = new CriticalSection();
        cs->Init();
        return cs;
    }();
    return *s_lock;
}

bool MountInstallationArchives(const char* listPath)
{
    ZUN::IFileSystem::MountDefaultFileSystem();
    CMixerFileSystem::CreateInstance();
    // The list names the archives to open, so it has to be read from disk, before there is an
    // archive to search.
    SetGlobalFileSource(kFileSourceDisk);
    const bool mounted = CMixerRTLib::MountArchiveList(listPath);
    // Set whether or not the list was read: after a false result the global source is still
    // archives only.
    SetGlobalFileSource(kFileSourceArchives);
    return mounted;
}

void UnmountInstallationArchives()
{
    CMixerRTLib::CloseAll();
    CMixerRTLib::FreeReleasedLibs();
    CMixerRTLib::ClearValidLibs();
}

void SetGlobalFileSource(int source)
{
    ScopedCriticalSection g(FileLayerLock());
    g_globalSource = source;
}

int GetGlobalFileSource() { return g_globalSource; }
void SetThreadFileSource(int source) { t_threadSource = source; }
int GetThreadFileSource() { return t_threadSource; }

// The first source that is not 0 wins. With 0 given, 2 set for the thread and 1 set globally the
// answer is 2; once the thread's source is back to 0 it is 1.
int GetEffectiveFileSource(int given)
{
    if (given != kFileSourceDefault) return given;
    if (t_threadSource != kFileSourceDefault) return t_threadSource;
    return g_globalSource;
}

void SetLanguageFolder(const char* folder)
{
    ScopedCriticalSection g(FileLayerLock());
    g_languageFolder = folder ? folder : "";
    if (g_languageFolder.size() > kMaxFilePath) g_languageFolder.resize(kMaxFilePath);
}

// Returns a copy made under the lock, so the caller's text stays whole when another thread changes
// the folder afterwards.
std::string GetLanguageFolder()
{
    ScopedCriticalSection g(FileLayerLock());
    return g_languageFolder;
}

const char* GetPlatformFolder() { return kPlatformFolder; }

// For "Menu\a.txt" with language "ITA" the order is Menu\PC_ZUN\ITA\a.txt, Menu\PC_ZUN\a.txt,
// Menu\ITA\a.txt, Menu\a.txt. The order is the priority: callers take the first variant that
// works.
FileVariants MakeFileVariants(std::string_view path, bool withPlatform, const std::string& language)
{
    std::string_view drive, folder, name, ext;
    GenericLib::SplitPath(path, &drive, &folder, &name, &ext);
    std::string base = std::string(drive) + std::string(folder);
    std::string file = std::string(name) + std::string(ext);
    std::string platform = withPlatform ? kPlatformFolder : "";
    FileVariants v;
    auto add = [&](std::string p) {
        // A path that is too long is skipped without leaving a gap, so entries 0 to count - 1 are
        // always filled. The four add calls below match the size of the array. The plain path is
        // the shortest, so when it is too long, count is 0.
        if (p.size() <= kMaxFilePath) v.paths[v.count++] = std::move(p);
    };
    if (!platform.empty() && !language.empty()) add(base + platform + "\\" + language + "\\" + file);
    if (!platform.empty()) add(base + platform + "\\" + file);
    if (!language.empty()) add(base + language + "\\" + file);
    add(base + file);
    return v;
}

// Every archive returned carries one use that the caller must give back with ReleaseUse.
CMixerRTLib* FindArchiveHolding(const std::string& dir, const std::string& file, const std::string& language,
                                const MixEntry** entry)
{
    const std::string plain = dir + file;
    const std::string local = language.empty() ? std::string() : dir + language + "\\" + file;
    CMixerRTLib* lib = nullptr;
    if (!local.empty()) lib = CMixerRTLib::FindOpenLibWithFile(local.c_str(), entry);
    if (!lib && !local.empty()) {
        // The language's file may lie in a listed archive not opened yet (a translation's
        // "Menu\Text\French.mix"): it is looked for by the folder walk before the plain file
        // of an open archive takes its place. A walk that finds nothing is no error.
        CMixerRTLib::QuietLookups quiet;
        // The walk picks an archive by folder, which does not prove that it holds the file, hence
        // the FindEntry check before it is accepted.
        if (CMixerRTLib* walked = CMixerRTLib::FindLibForPath(local.c_str())) {
            if (const MixEntry* e = walked->FindEntry(local.c_str())) {
                if (entry) *entry = e;
                return walked;
            }
            // The walked archive lacks the language's file, so its use is given back before the
            // search goes on.
            walked->ReleaseUse();
        }
    }
    if (!lib) lib = CMixerRTLib::FindOpenLibWithFile(plain.c_str(), entry);
    if (lib) return lib;
    // The quiet scope has ended with the block above, so this last walk runs with the normal
    // reporting.
    lib = CMixerRTLib::FindLibForPath(plain.c_str());
    if (lib && entry) {
        *entry = local.empty() ? nullptr : lib->FindEntry(local.c_str());
        if (!*entry) *entry = lib->FindEntry(plain.c_str());
    }
    return lib;
}

// For an archive "C:\Game\Menu.mix" and the entry "Text\a.txt" this gives "C:\Game\Text\a.txt".
// The archive's own name plays no part.
std::string LooseEntryPath(const char* archivePath, std::string_view entryPath)
{
    std::string_view drive, folder;
    GenericLib::SplitPath(archivePath, &drive, &folder, nullptr, nullptr);
    return std::string(drive) + std::string(folder) + std::string(entryPath);
}

IFileWrapper* CreateWrapperFor(CMixerRTLib* archive, const char* path, bool readOnly, int place)
{
    if (!path) return nullptr;
    if (place == kFileSourceDisk) return CreateDiskWrapper(path, readOnly, 0);
    if (place != kFileSourceArchives || !archive) return nullptr;
    std::string entryPath = EntryPathOf(path);
    const MixEntry* e = archive->FindEntry(entryPath.c_str());
    if (!e) return nullptr;
    // An external entry has only its record in the archive; its data is a loose file, opened from
    // disk below.
    if (!e->external) return CreateEntryWrapper(archive, entryPath.c_str(), readOnly);
    std::string loose = LooseEntryPath(archive->GetPath(), entryPath);
    if (loose.size() > kMaxFilePath) return nullptr;
    return CreateDiskWrapper(loose.c_str(), readOnly, 0);
}

// The search picks one archive by the language and plain paths; the platform variants are then
// looked up inside that archive only.
IFileWrapper* OpenFromArchives(const char* name, bool readOnly)
{
    if (!name || !*name) return nullptr;
    std::string language = GetLanguageFolder();
    std::string_view drive, folder, base, ext;
    GenericLib::SplitPath(name, &drive, &folder, &base, &ext);
    std::string dir = std::string(drive) + std::string(folder);
    std::string file = std::string(base) + std::string(ext);
    CMixerRTLib* lib = FindArchiveHolding(dir, file, language, nullptr);
    if (!lib) return nullptr;
    IFileWrapper* w = nullptr;
    FileVariants v = MakeFileVariants(dir + file, true, language);
    for (int i = 0; i < v.count && !w; ++i) {
        // A variant without an entry is passed over quietly. One that has an entry but fails to
        // open ends the loop instead, so a lower-priority variant never stands in for it.
        if (!lib->FindEntry(EntryPathOf(v.paths[i]).c_str())) continue;
        w = CreateWrapperFor(lib, v.paths[i].c_str(), readOnly, kFileSourceArchives);
        if (!w) break; // the entry exists but cannot be opened this way
    }
    // Given back on success and failure alike, and only now because the lookups and the opening
    // above need the archive.
    lib->ReleaseUse();
    return w;
}

// When writing, a variant that does not exist is tried as a new file, so the first path that can
// be opened or created is taken, even if a later one already exists.
IFileWrapper* OpenFromDisk(const char* name, bool readOnly)
{
    if (!name || !*name) return nullptr;
    FileVariants v = MakeFileVariants(name, true, GetLanguageFolder());
    for (int i = 0; i < v.count; ++i)
        if (IFileWrapper* w = CreateDiskWrapper(v.paths[i].c_str(), readOnly, 0)) return w;
    return nullptr;
}

bool FileExists(const char* name)
{
    // A question, not a read: a name that is not there is no input/output error.
    CMixerRTLib::QuietLookups quiet;
    // Answered by a real open, so it follows the calling thread's file source and needs a free
    // cache from the pool for as long as it lasts.
    CEnFile f;
    return f.Open(name, "r", kFileSourceDefault, false);
}

bool FindDiskVariant(char* out, size_t size, const char* path)
{
    if (!path || !out || size == 0) return false;
    FileVariants v = MakeFileVariants(path, true, GetLanguageFolder());
    for (int i = 0; i < v.count; ++i) {
        // Opening is the test for existence; the handle is closed at once and only the path is
        // kept.
        ZUN::GFile* f = CMixerFileSystem::OpenOnDefault(v.paths[i].c_str(), "rb");
        if (!f) continue;
        ZUN::fclose(f);
        // The path is cut to fit: with size 8 and a path of 12 characters, 7 are copied and out[7]
        // is the terminator. The result is still true. The check for size 0 above keeps size - 1
        // from wrapping round.
        size_t n = v.paths[i].size() < size - 1 ? v.paths[i].size() : size - 1;
        std::memcpy(out, v.paths[i].data(), n);
        out[n] = 0;
        return true;
    }
    return false;
}
