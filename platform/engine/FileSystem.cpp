// The engine file functions: dispatch to the current file system or to a handle's owner.
#include "platform/engine/FileSystem.h"

#include <atomic>

#include "platform/engine/PCFileSystem.h"

namespace ZUN {

namespace {
// A borrowed pointer: it is exchanged here but never deleted, so an installed file system has to
// stay alive for as long as it is the current one.
std::atomic<IFileSystem*> g_current{nullptr};
}

IFileSystem* IFileSystem::GetCurrentFileSystem() { return g_current.load(); }

// Reading the old pointer and storing the new one is a single atomic step, so the result is
// exactly what was replaced and can be put back later. Files already open are unaffected, because
// their calls go by m_pOwner.
IFileSystem* IFileSystem::SetCurrentFileSystem(IFileSystem* fileSystem) { return g_current.exchange(fileSystem); }

bool IFileSystem::MountDefaultFileSystem()
{
    IFileSystem* fs = CPCFileSystem::GetInstance();
    if (!fs) return false;
    IFileSystem* expected = nullptr;
    // Fills the slot only while it is still null. With another file system already installed the
    // exchange fails, that one stays current, and the function still answers true.
    g_current.compare_exchange_strong(expected, fs);
    return true;
}

IFileSystem* IFileSystem::GetDefaultFileSystem() { return CPCFileSystem::GetInstance(); }

namespace {

// An open or a name operation goes to the current file system; `refused` without one.
template <typename R, typename... Params, typename... Args>
R ToCurrent(R refused, R (IFileSystem::*operation)(Params...), Args... args)
{
    // Read once into a local, so that the null test and the call use the same pointer even when
    // another thread replaces the current file system between them.
    IFileSystem* fs = IFileSystem::GetCurrentFileSystem();
    return fs ? (fs->*operation)(args...) : refused;
}

// Any other call goes to the file system that owns the handle; `refused` for a null handle
// or one no file system owns.
template <typename R, typename... Params, typename... Args>
R ToOwner(GFile* f, R refused, R (IFileSystem::*operation)(Params...), Args... args)
{
    // R is deduced from both `refused` and the operation, and the two must agree. Callers whose
    // constant has another type, such as 0 for a size_t or nullptr for a char*, therefore name R
    // explicitly.
    return f && f->m_pOwner ? (f->m_pOwner->*operation)(args...) : refused;
}

// The position through the owner's position query; -1 when it fails.
int64_t TellThrough(GFile* f, int (IFileSystem::*getPos)(GFile*, int64_t*))
{
    int64_t p = -1;
    // The position counts only when the query returned 0; on a failure p may hold anything the
    // owner left there.
    return ToOwner(f, -1, getPos, f, &p) == 0 ? p : -1;
}

} // namespace

GFile* fopen(const char* name, int mode) { return ToCurrent<GFile*>(nullptr, &IFileSystem::Open, name, mode); }
int fclose(GFile* f) { return ToOwner(f, -1, &IFileSystem::Close, f); }
int fseek(GFile* f, int64_t offset, int origin) { return ToOwner(f, -1, &IFileSystem::Seek, f, offset, origin); }
size_t fread(void* buffer, size_t size, size_t count, GFile* f)
{
    return ToOwner<size_t>(f, 0, &IFileSystem::Read, buffer, size, count, f);
}
size_t fwrite(const void* buffer, size_t size, size_t count, GFile* f)
{
    return ToOwner<size_t>(f, 0, &IFileSystem::Write, buffer, size, count, f);
}
int fgetpos(GFile* f, int64_t* position) { return ToOwner(f, -1, &IFileSystem::GetPos, f, position); }
int64_t ftell(GFile* f) { return TellThrough(f, &IFileSystem::GetPos); }
// A refused handle answers 1, as if at the end, so a loop that reads until the end stops instead
// of spinning on a null file.
int _feof(GFile* f) { return ToOwner(f, 1, &IFileSystem::Eof, f); }
int64_t fsize(GFile* f) { return ToOwner<int64_t>(f, -1, &IFileSystem::Size, f); }
char* fgets(char* buffer, int size, GFile* f) { return ToOwner<char*>(f, nullptr, &IFileSystem::Gets, buffer, size, f); }
int fputs(const char* text, GFile* f) { return ToOwner(f, -1, &IFileSystem::Puts, text, f); }
int ftrunc(GFile* f, int64_t size) { return ToOwner(f, -1, &IFileSystem::Truncate, f, size); }
int fflush(GFile* f) { return ToOwner(f, -1, &IFileSystem::Flush, f); }
int fremove(const char* name) { return ToCurrent(-1, &IFileSystem::Remove, name); }
int fmkdir(const char* name) { return ToCurrent(-1, &IFileSystem::MakeDirectory, name); }

GFileA* fopenA(const char* name, int mode, AsyncCompletionFn completion, void* userData)
{
    return ToCurrent<GFileA*>(nullptr, &IFileSystem::OpenA, name, mode, completion, userData);
}
int fcloseA(GFileA* f) { return ToOwner(f, -1, &IFileSystem::CloseA, f); }
int fseekA(GFileA* f, int64_t offset, int origin) { return ToOwner(f, -1, &IFileSystem::SeekA, f, offset, origin); }
size_t freadA(void* buffer, size_t size, size_t count, GFileA* f)
{
    return ToOwner<size_t>(f, 0, &IFileSystem::ReadA, buffer, size, count, f);
}
size_t fwriteA(const void* buffer, size_t size, size_t count, GFileA* f)
{
    return ToOwner<size_t>(f, 0, &IFileSystem::WriteA, buffer, size, count, f);
}
int fgetposA(GFileA* f, int64_t* position) { return ToOwner(f, -1, &IFileSystem::GetPosA, f, position); }
int64_t ftellA(GFileA* f) { return TellThrough(f, &IFileSystem::GetPosA); }
int _feofA(GFileA* f) { return ToOwner(f, 1, &IFileSystem::EofA, f); }
int64_t fsizeA(GFileA* f) { return ToOwner<int64_t>(f, -1, &IFileSystem::SizeA, f); }
// A null or ownerless handle reports failed rather than pending, so code polling for completion
// does not wait for it forever.
int32_t fstatusA(GFileA* f) { return ToOwner<int32_t>(f, kFileStatusFailed, &IFileSystem::StatusA, f); }
int32_t fsyncA(GFileA* f, bool wait)
{
    return ToOwner<int32_t>(f, kFileStatusFailed, &IFileSystem::SyncA, f, wait);
}

} // namespace ZUN
