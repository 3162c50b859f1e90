// The engine file functions: dispatch to the current file system or to a handle's owner.
#include "platform/engine/FileSystem.h"

#include <atomic>

#include "platform/engine/PCFileSystem.h"

namespace ZUN {

namespace {
std::atomic<IFileSystem*> g_current{nullptr};
}

IFileSystem* IFileSystem::GetCurrentFileSystem() { return g_current.load(); }

IFileSystem* IFileSystem::SetCurrentFileSystem(IFileSystem* fileSystem) { return g_current.exchange(fileSystem); }

bool IFileSystem::MountDefaultFileSystem()
{
    IFileSystem* fs = CPCFileSystem::GetInstance();
    if (!fs) return false;
    IFileSystem* expected = nullptr;
    g_current.compare_exchange_strong(expected, fs);
    return true;
}

IFileSystem* IFileSystem::GetDefaultFileSystem() { return CPCFileSystem::GetInstance(); }

GFile* fopen(const char* name, int mode)
{
    IFileSystem* fs = IFileSystem::GetCurrentFileSystem();
    return fs ? fs->Open(name, mode) : nullptr;
}
int fclose(GFile* f) { return f && f->m_pOwner ? f->m_pOwner->Close(f) : -1; }
int fseek(GFile* f, int64_t offset, int origin) { return f && f->m_pOwner ? f->m_pOwner->Seek(f, offset, origin) : -1; }
size_t fread(void* buffer, size_t size, size_t count, GFile* f)
{
    return f && f->m_pOwner ? f->m_pOwner->Read(buffer, size, count, f) : 0;
}
size_t fwrite(const void* buffer, size_t size, size_t count, GFile* f)
{
    return f && f->m_pOwner ? f->m_pOwner->Write(buffer, size, count, f) : 0;
}
int fgetpos(GFile* f, int64_t* position) { return f && f->m_pOwner ? f->m_pOwner->GetPos(f, position) : -1; }
int64_t ftell(GFile* f)
{
    int64_t p = -1;
    return fgetpos(f, &p) == 0 ? p : -1;
}
int _feof(GFile* f) { return f && f->m_pOwner ? f->m_pOwner->Eof(f) : 1; }
int64_t fsize(GFile* f) { return f && f->m_pOwner ? f->m_pOwner->Size(f) : -1; }
char* fgets(char* buffer, int size, GFile* f) { return f && f->m_pOwner ? f->m_pOwner->Gets(buffer, size, f) : nullptr; }
int fputs(const char* text, GFile* f) { return f && f->m_pOwner ? f->m_pOwner->Puts(text, f) : -1; }
int ftrunc(GFile* f, int64_t size) { return f && f->m_pOwner ? f->m_pOwner->Truncate(f, size) : -1; }
int fflush(GFile* f) { return f && f->m_pOwner ? f->m_pOwner->Flush(f) : -1; }
int fremove(const char* name)
{
    IFileSystem* fs = IFileSystem::GetCurrentFileSystem();
    return fs ? fs->Remove(name) : -1;
}
int fmkdir(const char* name)
{
    IFileSystem* fs = IFileSystem::GetCurrentFileSystem();
    return fs ? fs->MakeDirectory(name) : -1;
}

GFileA* fopenA(const char* name, int mode, AsyncCompletionFn completion, void* userData)
{
    IFileSystem* fs = IFileSystem::GetCurrentFileSystem();
    return fs ? fs->OpenA(name, mode, completion, userData) : nullptr;
}
int fcloseA(GFileA* f) { return f && f->m_pOwner ? f->m_pOwner->CloseA(f) : -1; }
int fseekA(GFileA* f, int64_t offset, int origin) { return f && f->m_pOwner ? f->m_pOwner->SeekA(f, offset, origin) : -1; }
size_t freadA(void* buffer, size_t size, size_t count, GFileA* f)
{
    return f && f->m_pOwner ? f->m_pOwner->ReadA(buffer, size, count, f) : 0;
}
size_t fwriteA(const void* buffer, size_t size, size_t count, GFileA* f)
{
    return f && f->m_pOwner ? f->m_pOwner->WriteA(buffer, size, count, f) : 0;
}
int fgetposA(GFileA* f, int64_t* position) { return f && f->m_pOwner ? f->m_pOwner->GetPosA(f, position) : -1; }
int64_t ftellA(GFileA* f)
{
    int64_t p = -1;
    return fgetposA(f, &p) == 0 ? p : -1;
}
int _feofA(GFileA* f) { return f && f->m_pOwner ? f->m_pOwner->EofA(f) : 1; }
int64_t fsizeA(GFileA* f) { return f && f->m_pOwner ? f->m_pOwner->SizeA(f) : -1; }
int32_t fstatusA(GFileA* f) { return f && f->m_pOwner ? f->m_pOwner->StatusA(f) : kFileStatusFailed; }
int32_t fsyncA(GFileA* f, bool wait) { return f && f->m_pOwner ? f->m_pOwner->SyncA(f, wait) : kFileStatusFailed; }

} // namespace ZUN
