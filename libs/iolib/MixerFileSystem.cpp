// The game's file system: engine handles over buffered and asynchronous files.
#include "libs/iolib/MixerFileSystem.h"

#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnAsyncFile.h"
#include "libs/iolib/EnFile.h"

namespace {
// Null until CreateInstance has succeeded.
CMixerFileSystem* g_instance = nullptr;

// The file system that was current before ours, or the engine's default one while there is no
// instance. Opening through the current one would lead back into CMixerFileSystem::Open.
ZUN::IFileSystem* Previous()
{
    if (g_instance) {
        if (ZUN::IFileSystem* p = g_instance->GetPreviousForOpen()) return p;
    }
    return ZUN::IFileSystem::GetDefaultFileSystem();
}

// These modes go to the previous file system in Open and OpenA; the others are served by our own
// files, which are only read.
bool IsWriteMode(int mode)
{
    return mode == ZUN::kFileWrite || mode == ZUN::kFileReadWrite || mode == ZUN::kFileAppend ||
           mode == ZUN::kFileReadWriteNew;
}

// A handle holds either a file of our own (a buffered or an asynchronous file, kept as its
// CEnFile base) or a handle of the previous file system.
CEnFile* OwnFile(ZUN::GFile* f) { return static_cast<CEnFile*>(f->m_pFile); }
// m_bOwnFile alone tells what m_pFile points to, so it must be tested before either cast.
ZUN::GFile* ForeignFile(ZUN::GFile* f) { return static_cast<ZUN::GFile*>(f->m_pFile); }

// The synchronous and asynchronous calls share their work: an own file answers for itself,
// a foreign one through the engine function of the call's form.
void CloseHeldFile(ZUN::GFile* file, int (*foreign)(ZUN::GFile*))
{
    // Only the held file is closed. The handle's record stays taken until the caller frees it.
    if (file->m_bOwnFile) {
        OwnFile(file)->Close();
        OwnFile(file)->Release();
    } else {
        foreign(ForeignFile(file));
    }
}

int SeekHeldFile(ZUN::GFile* file, int64_t offset, int origin, int (*foreign)(ZUN::GFile*, int64_t, int))
{
    // Turns the file's true or false into the 0 or -1 of the engine's seek functions.
    if (file->m_bOwnFile) return OwnFile(file)->Seek(offset, origin) ? 0 : -1;
    return foreign(ForeignFile(file), offset, origin);
}

size_t ReadHeldFile(void* buffer, size_t size, size_t count, ZUN::GFile* file,
                    size_t (*foreign)(void*, size_t, size_t, ZUN::GFile*))
{
    if (file->m_bOwnFile) {
        int64_t r = OwnFile(file)->Read(buffer, int64_t(size), int64_t(count));
        // A negative result must not reach the cast, where it would become a huge count. Callers
        // see 0 instead.
        return r > 0 ? size_t(r) : 0;
    }
    return foreign(buffer, size, count, ForeignFile(file));
}

int TellHeldFile(ZUN::GFile* file, int64_t* position, int (*foreign)(ZUN::GFile*, int64_t*))
{
    if (file->m_bOwnFile) {
        *position = OwnFile(file)->Tell();
        return 0;
    }
    return foreign(ForeignFile(file), position);
}

int HeldFileAtEnd(ZUN::GFile* file, int (*foreign)(ZUN::GFile*))
{
    if (file->m_bOwnFile) return OwnFile(file)->IsEof() ? 1 : 0;
    return foreign(ForeignFile(file));
}

int64_t HeldFileSize(ZUN::GFile* file, int64_t (*foreign)(ZUN::GFile*))
{
    if (file->m_bOwnFile) return OwnFile(file)->GetSize();
    return foreign(ForeignFile(file));
}

// An asynchronous handle's status, asked of the engine file being read (0 once an own file
// has none) and kept in the handle under the table's lock (other threads scan the statuses
// for a free handle); the asking, which may wait, is done outside it.
template <typename Query>
int32_t RefreshHeldStatus(ZUN::GFileA* file, CriticalSection& lock, Query query)
{
    // The cast down to CEnAsyncFile holds only for own files opened by OpenA. A handle from Open
    // holds a plain CEnFile and must not get here; Update keeps to this because Open marks its
    // handles done, not pending.
    ZUN::GFileA* target =
        file->m_bOwnFile ? static_cast<CEnAsyncFile*>(OwnFile(file))->GetEngineFile() : ForeignFile(file);
    // The handle must stay open until the call returns, since the status is written to its record
    // after the query.
    const int32_t status = target ? query(target) : 0;
    ScopedCriticalSection g(lock);
    file->m_iStatus = status;
    return status;
}
} // namespace

CMixerFileSystem* CMixerFileSystem::CreateInstance()
{
    // A local static is initialised once even when several threads arrive together, so the lock
    // exists before its first use. It is never deleted.
    static CriticalSection* s_create = [] {
        CriticalSection* cs = new CriticalSection();
        cs->Init();
        return cs;
    }();
    ScopedCriticalSection g(*s_create);
    if (!g_instance) {
        CMixerFileSystem* fs = new CMixerFileSystem();
        // The instance is published only once it is initialised. After a failure g_instance stays
        // null and a later call tries again.
        if (!fs->Initialize()) {
            delete fs;
            return nullptr;
        }
        g_instance = fs;
    }
    // Reached on every successful call, also when the instance already existed.
    CEnFile::CreateCachePool();
    return g_instance;
}

CMixerFileSystem* CMixerFileSystem::GetInstance() { return g_instance; }

// Tells about the cache pool, not about the instance.
bool CMixerFileSystem::IsReady() { return CEnFile::IsCachePoolReady(); }

// The letters 'b' and 't' have no effect. "rb" gives read, "r+" read and write, "wb" write and
// "w+" read and write; text with neither 'r' nor 'w', a null mode included, also gives read and
// write.
int CMixerFileSystem::EngineModeFromText(const char* mode)
{
    const char* m = mode ? mode : "";
    bool more = std::strpbrk(m, "w+a") != nullptr;
    if (std::strchr(m, 'r')) return more ? ZUN::kFileReadWrite : ZUN::kFileRead;
    if (std::strchr(m, 'w') && !std::strpbrk(m, "+a")) return ZUN::kFileWrite;
    return ZUN::kFileReadWrite;
}

ZUN::GFile* CMixerFileSystem::OpenOnDefault(const char* name, const char* mode)
{
    ZUN::IFileSystem* p = Previous();
    return p ? p->Open(name, EngineModeFromText(mode)) : nullptr;
}

ZUN::GFileA* CMixerFileSystem::OpenOnDefaultAsync(const char* name, const char* mode, ZUN::AsyncCompletionFn completion,
                                                  void* userData)
{
    ZUN::IFileSystem* p = Previous();
    return p ? p->OpenA(name, EngineModeFromText(mode), completion, userData) : nullptr;
}

// On failure 0 is returned before this object is made current, so CreateInstance can delete it.
int CMixerFileSystem::Initialize()
{
    m_bInitialised = true;
    m_lock.Init();
    for (ZUN::GFileA& h : m_handles) h = ZUN::GFileA();
    // Must be taken before SetCurrentFileSystem below; otherwise this object would be its own
    // previous file system and opening for writing would call itself without end.
    m_pPrevious = ZUN::IFileSystem::GetCurrentFileSystem();
    if (!m_pPrevious) {
        if (!ZUN::IFileSystem::MountDefaultFileSystem()) return 0;
        m_pPrevious = ZUN::IFileSystem::GetCurrentFileSystem();
        if (!m_pPrevious) return 0;
    }
    ZUN::IFileSystem::SetCurrentFileSystem(this);
    return 1;
}

// The previous file system is put back only while this one is current, so one set later is not
// displaced. Held files are not closed here and the lock goes away, so callers close their handles
// first.
int CMixerFileSystem::Shutdown()
{
    if (ZUN::IFileSystem::GetCurrentFileSystem() == this) ZUN::IFileSystem::SetCurrentFileSystem(m_pPrevious);
    m_lock.Delete();
    m_bInitialised = false;
    return 1;
}

ZUN::IFileSystem* CMixerFileSystem::GetPreviousForOpen() const { return m_pPrevious; }

// Moves pending operations along: the previous file system is updated first, then each pending
// handle is asked for its status without waiting.
int CMixerFileSystem::Update()
{
    if (m_pPrevious) m_pPrevious->Update();
    for (ZUN::GFileA& h : m_handles) {
        bool pending = false;
        {
            // Held only for the test, because SyncA takes the lock itself after its query.
            ScopedCriticalSection g(m_lock);
            pending = h.m_pOwner == this && h.m_iStatus == ZUN::kFileStatusPending;
        }
        if (pending) SyncA(&h, false);
    }
    return 1;
}

// Searching and marking happen under one lock, so two threads cannot get the same record. Until
// m_pFile is set, IsOurs refuses it. Null when all MAXFILESYSTEMFILES records are taken.
ZUN::GFileA* CMixerFileSystem::Reserve()
{
    ScopedCriticalSection g(m_lock);
    for (ZUN::GFileA& h : m_handles)
        if (h.m_iStatus == ZUN::kFileStatusFree) {
            h = ZUN::GFileA();
            h.m_iStatus = ZUN::kFileStatusReserved;
            return &h;
        }
    return nullptr;
}

void CMixerFileSystem::SetOwner(ZUN::GFileA* record)
{
    ScopedCriticalSection g(m_lock);
    record->m_pOwner = this;
}

// Clears the owner and file along with the status, so IsOurs refuses the old handle while the
// record is free.
void CMixerFileSystem::Free(ZUN::GFileA* record)
{
    ScopedCriticalSection g(m_lock);
    *record = ZUN::GFileA();
}

// The address range is tested before anything is read through `f`, so a pointer from elsewhere is
// turned down without being followed.
bool CMixerFileSystem::IsOurs(const ZUN::GFile* f) const
{
    return f && f >= m_handles && f < m_handles + MAXFILESYSTEMFILES && f->m_pOwner == this && f->m_pFile;
}

// Counts reserved records too, so an open still in progress is included.
int CMixerFileSystem::GetOpenHandleCount()
{
    ScopedCriticalSection g(m_lock);
    int n = 0;
    for (const ZUN::GFileA& h : m_handles) n += h.m_iStatus != ZUN::kFileStatusFree ? 1 : 0;
    return n;
}

// The record is reserved before any file is touched, so a full table fails with nothing to undo.
ZUN::GFile* CMixerFileSystem::Open(const char* name, int mode)
{
    ZUN::GFileA* rec = Reserve();
    if (!rec) return nullptr;
    if (IsWriteMode(mode)) {
        ZUN::GFile* h = m_pPrevious ? m_pPrevious->Open(name, mode) : nullptr;
        if (h) {
            rec->m_pFile = h;
            rec->m_bOwnFile = 0;
        }
    } else {
        CEnFile* f = CreateEnFile();
        if (f && f->Open(name, mode == ZUN::kFileRead ? "rb" : "_ERROR_", 0, false)) {
            rec->m_pFile = f;
            rec->m_bOwnFile = 1;
        } else if (f) {
            f->Release();
        }
    }
    // Both branches report failure by leaving m_pFile null, and the record is given back here.
    if (!rec->m_pFile) {
        Free(rec);
        return nullptr;
    }
    // Owner and status change under one lock, so Update does not see one without the other. The
    // status "done" keeps Update from polling a synchronous handle.
    ScopedCriticalSection g(m_lock);
    rec->m_pOwner = this;
    rec->m_iStatus = ZUN::kFileStatusDone;
    return rec;
}

// The file is closed before the record is freed: closing still needs m_pFile and m_bOwnFile, and a
// freed record may be taken by another thread at once.
int CMixerFileSystem::Close(ZUN::GFile* file)
{
    if (!IsOurs(file)) return -1;
    CloseHeldFile(file, ZUN::fclose);
    Free(file);
    return 0;
}

int CMixerFileSystem::Seek(ZUN::GFile* file, int64_t offset, int origin)
{
    return IsOurs(file) ? SeekHeldFile(file, offset, origin, ZUN::fseek) : -1;
}

size_t CMixerFileSystem::Read(void* buffer, size_t size, size_t count, ZUN::GFile* file)
{
    return IsOurs(file) ? ReadHeldFile(buffer, size, count, file, ZUN::fread) : 0;
}

size_t CMixerFileSystem::Write(const void* buffer, size_t size, size_t count, ZUN::GFile* file)
{
    // Own files are refused, as they are opened for reading only; Puts, Truncate and Flush do the
    // same with -1.
    if (size == 0 || count == 0 || !IsOurs(file) || file->m_bOwnFile) return 0;
    return ZUN::fwrite(buffer, size, count, ForeignFile(file));
}

int CMixerFileSystem::GetPos(ZUN::GFile* file, int64_t* position)
{
    return IsOurs(file) && position ? TellHeldFile(file, position, ZUN::fgetpos) : -1;
}

// A handle that is not ours counts as at its end, so a loop that reads until the end stops.
int CMixerFileSystem::Eof(ZUN::GFile* file) { return IsOurs(file) ? HeldFileAtEnd(file, ZUN::_feof) : 1; }

int64_t CMixerFileSystem::Size(ZUN::GFile* file) { return IsOurs(file) ? HeldFileSize(file, ZUN::fsize) : -1; }

char* CMixerFileSystem::Gets(char* buffer, int size, ZUN::GFile* file)
{
    if (!IsOurs(file)) return nullptr;
    if (!file->m_bOwnFile) return ZUN::fgets(buffer, size, ForeignFile(file));
    CEnFile* own = OwnFile(file);
    // The lambda returns false at the end of the file or on a failed read, which tells
    // ReadLineByChar that no character came.
    return ZUN::ReadLineByChar(buffer, size, [own](char& c) { return own->Read(&c, 1, 1) == 1; });
}

int CMixerFileSystem::Puts(const char* text, ZUN::GFile* file)
{
    return IsOurs(file) && !file->m_bOwnFile ? ZUN::fputs(text, ForeignFile(file)) : -1;
}

int CMixerFileSystem::Truncate(ZUN::GFile* file, int64_t size)
{
    return IsOurs(file) && !file->m_bOwnFile ? ZUN::ftrunc(ForeignFile(file), size) : -1;
}

int CMixerFileSystem::Flush(ZUN::GFile* file)
{
    return IsOurs(file) && !file->m_bOwnFile ? ZUN::fflush(ForeignFile(file)) : -1;
}

// Translates an own file's completion into the engine's form and passes the handle's record, which
// OpenA gave as `data`, in place of the CEnAsyncFile.
void CMixerFileSystem::CompletionAdapter(CEnAsyncFile*, uint32_t low, uint32_t high, int32_t, uint32_t operation,
                                         void* data)
{
    ZUN::GFileA* rec = static_cast<ZUN::GFileA*>(data);
    if (!rec || !rec->m_pfnCompletion) return;
    // The operation's code without the failure bit, so the caller learns which operation failed. A
    // failure is reported with the values 1 and 0 and the failed status; a success passes `low`
    // and `high` on for codes from kAsyncRead to kAsyncSeeked, and zeros for others.
    uint32_t code = operation & ~ZUN::kAsyncFailureBit;
    uint32_t a = 0, b = 0;
    int32_t result = ZUN::kFileStatusDone;
    if (operation & ZUN::kAsyncFailureBit) {
        a = 1;
        result = ZUN::kFileStatusFailed;
    } else if (code >= ZUN::kAsyncRead && code <= ZUN::kAsyncSeeked) {
        a = low;
        b = high;
    }
    rec->m_pfnCompletion(rec, a, b, result, code, rec->m_pUserData);
}

// The callback and its data are stored before the file is opened, because CompletionAdapter reads
// them from the record and may be called as soon as the open starts.
ZUN::GFileA* CMixerFileSystem::OpenA(const char* name, int mode, ZUN::AsyncCompletionFn completion, void* userData)
{
    ZUN::GFileA* rec = Reserve();
    if (!rec) return nullptr;
    rec->m_pfnCompletion = completion;
    rec->m_pUserData = userData;
    if (IsWriteMode(mode)) {
        ZUN::GFileA* h = m_pPrevious ? m_pPrevious->OpenA(name, mode, completion, userData) : nullptr;
        if (h) {
            rec->m_pFile = h;
            rec->m_bOwnFile = 0;
        }
    } else {
        CEnAsyncFile* f = MemNew<CEnAsyncFile>();
        if (f) {
            f->SetCompletion(&CMixerFileSystem::CompletionAdapter, rec);
            // Stored as the base pointer because OwnFile casts m_pFile straight back to CEnFile;
            // the address of a base can differ from that of the whole object.
            rec->m_pFile = static_cast<CEnFile*>(f);
            rec->m_bOwnFile = 1;
            // Set before the open, so that a completion arriving early can already use the handle:
            // IsOurs needs both the owner and m_pFile.
            SetOwner(rec);
            if (!f->Open(name, "rb", 0, false)) {
                // Cleared before the release so that the record does not point to a file that is
                // gone, and so that the test below takes the failure path.
                rec->m_pFile = nullptr;
                f->Release();
            }
        }
    }
    if (!rec->m_pFile) {
        Free(rec);
        return nullptr;
    }
    // Needed for handles of the previous file system, which have no owner yet; for own files it
    // changes nothing.
    SetOwner(rec);
    // Replaces the reserved mark with the engine's status, from which Update sees whether the
    // handle needs polling.
    StatusA(rec);
    return rec;
}

int CMixerFileSystem::CloseA(ZUN::GFileA* file)
{
    if (!IsOurs(file)) return -1;
    CloseHeldFile(file, ZUN::fcloseA);
    Free(file);
    return 0;
}

int CMixerFileSystem::SeekA(ZUN::GFileA* file, int64_t offset, int origin)
{
    if (!IsOurs(file)) return -1;
    int r = SeekHeldFile(file, offset, origin, ZUN::fseekA);
    // The seek may have started an operation, and Update polls only handles whose kept status is
    // pending. ReadA and WriteA refresh it for the same reason.
    StatusA(file);
    return r;
}

size_t CMixerFileSystem::ReadA(void* buffer, size_t size, size_t count, ZUN::GFileA* file)
{
    if (!IsOurs(file)) return 0;
    size_t r = ReadHeldFile(buffer, size, count, file, ZUN::freadA);
    StatusA(file);
    return r;
}

size_t CMixerFileSystem::WriteA(const void* buffer, size_t size, size_t count, ZUN::GFileA* file)
{
    if (!IsOurs(file) || file->m_bOwnFile) return 0;
    size_t r = ZUN::fwriteA(buffer, size, count, ForeignFile(file));
    StatusA(file);
    return r;
}

int CMixerFileSystem::GetPosA(ZUN::GFileA* file, int64_t* position)
{
    return IsOurs(file) && position ? TellHeldFile(file, position, ZUN::fgetposA) : -1;
}

int CMixerFileSystem::EofA(ZUN::GFileA* file) { return IsOurs(file) ? HeldFileAtEnd(file, ZUN::_feofA) : 1; }

int64_t CMixerFileSystem::SizeA(ZUN::GFileA* file) { return IsOurs(file) ? HeldFileSize(file, ZUN::fsizeA) : -1; }

// A handle that is not ours reports failure, not pending, so a caller waiting for the end of an
// operation does not wait forever.
int32_t CMixerFileSystem::StatusA(ZUN::GFileA* file)
{
    if (!IsOurs(file)) return ZUN::kFileStatusFailed;
    return RefreshHeldStatus(file, m_lock, [](ZUN::GFileA* f) { return ZUN::fstatusA(f); });
}

// With `wait` the engine call may block; the table's lock is not held meanwhile, so other threads
// can still open and close files.
int32_t CMixerFileSystem::SyncA(ZUN::GFileA* file, bool wait)
{
    if (!IsOurs(file)) return ZUN::kFileStatusFailed;
    return RefreshHeldStatus(file, m_lock, [wait](ZUN::GFileA* f) { return ZUN::fsyncA(f, wait); });
}

// Changes on disk, here and in MakeDirectory, are left to the previous file system; without one
// the result is -1.
int CMixerFileSystem::Remove(const char* name) { return m_pPrevious ? m_pPrevious->Remove(name) : -1; }
int CMixerFileSystem::MakeDirectory(const char* name) { return m_pPrevious ? m_pPrevious->MakeDirectory(name) : -1; }
