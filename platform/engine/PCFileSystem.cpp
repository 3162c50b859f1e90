// The default file system over POSIX files, with one worker thread for asynchronous files.
#include "platform/engine/PCFileSystem.h"

#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/engine/FilePaths.h"

namespace ZUN {

namespace {

// An open descriptor with its own position. Reads and positioned writes pass pos to the kernel, so
// the descriptor's offset plays no part in them.
struct PosixFile {
    int fd = -1;
    int64_t pos = 0;
    bool append = false; // opened to write at the end: every write lands there
    int pending = 0; // asynchronous operations queued or running (guarded by the worker lock)
    bool closing = false; // the close is asked for: no operation is queued any more (worker lock)
};

PosixFile* FileOf(GFile* f) { return f ? static_cast<PosixFile*>(f->m_pFile) : nullptr; }

// kFileReadWrite creates a missing file but keeps the contents of an existing one, while
// kFileWrite and kFileReadWriteNew empty it. A mode not listed opens read-only.
int OpenFlags(int mode)
{
    switch (mode) {
    case kFileWrite: return O_WRONLY | O_CREAT | O_TRUNC;
    case kFileReadWrite: return O_RDWR | O_CREAT;
    case kFileAppend: return O_WRONLY | O_CREAT | O_APPEND;
    case kFileReadWriteNew: return O_RDWR | O_CREAT | O_TRUNC;
    default: return O_RDONLY;
    }
}

PosixFile* OpenPosix(const char* name, int mode)
{
    std::string native;
    if (!ResolveGamePath(name, native)) return nullptr;
    // Only regular files are opened: a FIFO or a device would block the open (or a read) for
    // ever. The type is checked before opening, and the open itself never waits, in case the
    // name is swapped for such a file in between.
    struct stat st;
    if (::stat(native.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        SetLastFileError((std::string("not a file: ") + name).c_str());
        return nullptr;
    }
    int fd = ::open(native.c_str(), OpenFlags(mode) | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd < 0) {
        SetLastFileError((std::string("cannot open ") + name + ": " + std::strerror(errno)).c_str());
        return nullptr;
    }
    // Checks the descriptor itself, which a swapped name cannot change. It also fills st with the
    // size that an append file takes as its starting position.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        SetLastFileError((std::string("not a file: ") + name).c_str());
        return nullptr;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    PosixFile* p = new PosixFile;
    p->fd = fd;
    p->append = mode == kFileAppend;
    if (p->append) p->pos = st.st_size;
    return p;
}

int64_t FileSize(const PosixFile* p)
{
    struct stat st;
    return p && ::fstat(p->fd, &st) == 0 ? int64_t(st.st_size) : -1;
}

// Loops because pread may return less than asked. A signal restarts the call, and the end of the
// file ends the loop with a short count: 100 bytes asked with 40 left gives 40.
int64_t ReadAt(PosixFile* p, void* buffer, size_t n)
{
    size_t done = 0;
    while (done < n) {
        ssize_t r = ::pread(p->fd, static_cast<char*>(buffer) + done, n - done, p->pos + int64_t(done));
        if (r < 0 && errno == EINTR) continue;
        if (r < 0) return done ? int64_t(done) : -1;
        if (r == 0) break;
        done += size_t(r);
    }
    p->pos += int64_t(done);
    return int64_t(done);
}

int64_t WriteAt(PosixFile* p, const void* buffer, size_t n, bool append)
{
    size_t done = 0;
    while (done < n) {
        // In append mode the kernel picks the place through O_APPEND, so no offset is passed.
        ssize_t r = append ? ::write(p->fd, static_cast<const char*>(buffer) + done, n - done)
                           : ::pwrite(p->fd, static_cast<const char*>(buffer) + done, n - done, p->pos + int64_t(done));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) return done ? int64_t(done) : -1;
        done += size_t(r);
    }
    // After an append the size is asked again, since another writer may have made the file longer
    // too.
    p->pos = append ? FileSize(p) : p->pos + int64_t(done);
    return int64_t(done);
}

// Origins 0, 1 and 2 count from the start, the position and the end: at position 10, offset -4
// with origin 1 gives 6. A target before the start is refused and leaves the position alone; one
// past the end is allowed.
bool SeekTo(PosixFile* p, int64_t offset, int origin)
{
    int64_t target;
    switch (origin) {
    case 0: target = offset; break;
    case 1: target = p->pos + offset; break;
    case 2: target = FileSize(p) + offset; break;
    default: return false;
    }
    if (target < 0) return false;
    p->pos = target;
    return true;
}

GFile* NewRecord(IFileSystem* owner, PosixFile* p, int32_t status)
{
    GFile* f = new GFile;
    f->m_pFile = p;
    f->m_pOwner = owner;
    f->m_iStatus = status;
    f->m_bOwnFile = 1;
    return f;
}

// Closes the descriptor and deletes both structures, so no operation may still hold either
// pointer.
void FreeRecord(GFile* f)
{
    PosixFile* p = FileOf(f);
    if (p) {
        if (p->fd >= 0) ::close(p->fd);
        delete p;
    }
    delete f;
}

// One worker runs every asynchronous operation, first come first served.
class AsyncWorker {
public:
    // A queued operation with its own copy of the completion and user data; changing the record's
    // later does not affect what is already queued.
    struct Op {
        GFile* file;
        uint32_t code;
        std::function<bool(int64_t&)> work; // false = failed; the value goes to the completion
        AsyncCompletionFn completion = nullptr; // the record's, taken when queued
        void* userData = nullptr;
    };

    static AsyncWorker& Get()
    {
        static AsyncWorker w;
        return w;
    }

    // The worker leaves its loop only when the queue is empty, so operations still queued at exit
    // are carried out before the join returns.
    ~AsyncWorker()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_stop = true;
        }
        m_wake.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    // False when the file is being closed: nothing more is queued for it.
    bool Post(GFile* file, uint32_t code, std::function<bool(int64_t&)> work)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return PostLocked(file, code, std::move(work));
    }

    // Queues the close once nothing else of the file can still run. Off the worker, waits for
    // the file's queued and running operations; on the worker (a completion closing a file),
    // which cannot wait for its own queue, the file's operations not started yet are dropped
    // and reported failed before this returns. Either way the close's completion is the only
    // one still to come: whatever the file's operations were reading into may be freed.
    void Close(GFile* file)
    {
        // Dropped operations are collected here and reported after the lock is released: a
        // completion may call back into this class, and the mutex is not recursive.
        std::deque<Op> dropped;
        {
            std::unique_lock<std::mutex> g(m_lock);
            PosixFile* p = FileOf(file);
            p->closing = true;
            if (m_worker == std::this_thread::get_id()) {
                for (auto it = m_queue.begin(); it != m_queue.end();) {
                    if (it->file != file) {
                        ++it;
                        continue;
                    }
                    dropped.push_back(std::move(*it));
                    it = m_queue.erase(it);
                    // If the running completion belongs to this file, its own operation stays
                    // counted; Run() takes that one off when the completion returns.
                    p->pending--;
                }
            } else {
                // pending falls after the completion has returned, so this waits for the callbacks
                // as well as for the reads and writes.
                m_idle.wait(g, [&] { return p->pending == 0; });
            }
        }
        for (Op& op : dropped)
            if (op.completion) op.completion(file, 0, 0, kFileStatusFailed, op.code | kAsyncFailureBit, op.userData);
        std::lock_guard<std::mutex> g(m_lock);
        // Passes closing = true, the one way past the check that now turns away new operations for
        // this file.
        PostLocked(file, kAsyncClosed, [](int64_t& v) {
            v = 0;
            return true;
        }, true);
    }

    // The worker writes a file's status under the lock: reading it under the same lock also
    // makes what the finished operation wrote (a read buffer, the position) visible.
    int32_t Status(const GFile* file)
    {
        std::lock_guard<std::mutex> g(m_lock);
        return file->m_iStatus;
    }

    void WaitFile(GFile* file)
    {
        std::unique_lock<std::mutex> g(m_lock);
        if (m_worker == std::this_thread::get_id()) return; // a completion cannot wait for itself
        m_idle.wait(g, [&] { return FileOf(file)->pending == 0; });
    }

    void WaitAll()
    {
        std::unique_lock<std::mutex> g(m_lock);
        if (m_worker == std::this_thread::get_id()) return;
        m_idle.wait(g, [&] { return m_queue.empty() && m_running == 0; });
    }

private:
    // Must be called with m_lock held. It returns false without touching the record's status when
    // the file is closing.
    bool PostLocked(GFile* file, uint32_t code, std::function<bool(int64_t&)> work, bool closing = false)
    {
        if (FileOf(file)->closing && !closing) return false;
        // The thread starts with the first operation, so a program without asynchronous files
        // never has one.
        if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
        FileOf(file)->pending++;
        file->m_iStatus = kFileStatusPending;
        m_queue.push_back(Op{file, code, std::move(work), file->m_pfnCompletion, file->m_pUserData});
        m_wake.notify_one();
        return true;
    }

    // Takes one operation at a time: the work and its completion run without the lock, the
    // bookkeeping around them with it. The operations of a file thus run in the order they were
    // queued and need no lock for its position among themselves.
    void Run()
    {
        {
            std::lock_guard<std::mutex> g(m_lock);
            m_worker = std::this_thread::get_id();
        }
        for (;;) {
            Op op;
            {
                std::unique_lock<std::mutex> g(m_lock);
                m_wake.wait(g, [&] { return m_stop || !m_queue.empty(); });
                // Stop alone does not end the loop; what is queued goes first.
                if (m_queue.empty()) return;
                op = std::move(m_queue.front());
                m_queue.pop_front();
                ++m_running;
            }
            int64_t value = 0;
            bool ok = op.work(value);
            int32_t result = ok ? kFileStatusDone : kFileStatusFailed;
            {
                std::lock_guard<std::mutex> g(m_lock);
                // The current operation is still counted in pending, so more than 1 means others
                // wait. With three queued, the status stays pending after the first two and takes
                // the result of the third.
                op.file->m_iStatus = FileOf(op.file)->pending > 1 ? kFileStatusPending : result;
            }
            // The 64-bit value is passed as two halves, low first: 0x100000002 arrives as 2 and 1.
            // The status was set before, so the completion can already read it.
            if (op.completion)
                op.completion(op.file, uint32_t(uint64_t(value)), uint32_t(uint64_t(value) >> 32), result,
                              op.code | (ok ? 0u : kAsyncFailureBit), op.userData);
            {
                std::lock_guard<std::mutex> g(m_lock);
                FileOf(op.file)->pending--;
                // The close is the file's last operation, and its completion has returned by now,
                // so the record was still valid inside it. Nothing may use op.file after this.
                if (op.code == kAsyncClosed) FreeRecord(op.file);
                --m_running;
            }
            // Wakes all waiters, because each may be waiting for a different file or for the whole
            // queue.
            m_idle.notify_all();
        }
    }

    // Guards the queue, the flags and counters below, and the status, pending and closing of
    // asynchronous files.
    std::mutex m_lock;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Op> m_queue;
    // Stays 1 until the completion has returned; an empty queue alone does not mean the work is
    // done.
    int m_running = 0;
    bool m_stop = false;
    // Holds no thread's id until Run() sets it, so comparisons made before then treat the caller
    // as being off the worker.
    std::thread::id m_worker;
    std::thread m_thread;
};

} // namespace

// Never deleted, so it can still be used by code that runs at program exit.
CPCFileSystem* CPCFileSystem::GetInstance()
{
    static CPCFileSystem* s_instance = new CPCFileSystem();
    return s_instance;
}

// Mounts a folder directly under the save root, or under the install root if no save root is set.
bool CPCFileSystem::MountCacheDrive(const char* drive, const char* folderName, bool create)
{
    if (!drive || !folderName || !*folderName) return false;
    std::string name(folderName);
    // The name must be a single plain folder name; separators, a colon or a dot name could lead
    // out of the base folder.
    if (name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..") return false;
    std::string base = GetSaveRoot();
    if (base.empty()) base = GetInstallRoot();
    char here[4096];
    if (base.empty()) base = ::getcwd(here, sizeof(here)) ? here : "."; // no root: the current folder
    std::string folder = base + "/" + name;
    // The result is not used: mkdir also fails when the folder exists already, which must not stop
    // the mount.
    if (create) ::mkdir(folder.c_str(), 0777);
    return MountDrive(drive, folder.c_str());
}

GFile* CPCFileSystem::Open(const char* name, int mode)
{
    PosixFile* p = OpenPosix(name, mode);
    return p ? NewRecord(this, p, kFileStatusDone) : nullptr;
}

int CPCFileSystem::Close(GFile* file)
{
    if (!FileOf(file)) return -1;
    FreeRecord(file);
    return 0;
}

int CPCFileSystem::Seek(GFile* file, int64_t offset, int origin)
{
    PosixFile* p = FileOf(file);
    return p && SeekTo(p, offset, origin) ? 0 : -1;
}

// Returns whole items, as fread does: 10 bytes read with size 4 count as 2, though the position
// moves by all 10. The division guards size * count against overflow.
size_t CPCFileSystem::Read(void* buffer, size_t size, size_t count, GFile* file)
{
    PosixFile* p = FileOf(file);
    if (!p || !buffer || size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    int64_t r = ReadAt(p, buffer, size * count);
    return r > 0 ? size_t(r) / size : 0;
}

size_t CPCFileSystem::Write(const void* buffer, size_t size, size_t count, GFile* file)
{
    PosixFile* p = FileOf(file);
    if (!p || !buffer || size == 0 || count == 0 || count > SIZE_MAX / size) return 0;
    int64_t r = WriteAt(p, buffer, size * count, p->append);
    return r > 0 ? size_t(r) / size : 0;
}

int CPCFileSystem::GetPos(GFile* file, int64_t* position)
{
    PosixFile* p = FileOf(file);
    if (!p || !position) return -1;
    *position = p->pos;
    return 0;
}

// True as soon as the position reaches the size, without a read having to fail first. A missing
// file also counts as ended, so a read loop stops.
int CPCFileSystem::Eof(GFile* file)
{
    PosixFile* p = FileOf(file);
    return !p || p->pos >= FileSize(p) ? 1 : 0;
}

int64_t CPCFileSystem::Size(GFile* file) { return FileSize(FileOf(file)); }

// Fetches one byte at a time, so nothing is read ahead and the position ends right behind the last
// character taken.
char* CPCFileSystem::Gets(char* buffer, int size, GFile* file)
{
    PosixFile* p = FileOf(file);
    if (!p) return nullptr;
    return ReadLineByChar(buffer, size, [p](char& c) { return ReadAt(p, &c, 1) == 1; });
}

// Adds no line break. Empty text succeeds before the file is looked at; a partial write counts as
// a failure.
int CPCFileSystem::Puts(const char* text, GFile* file)
{
    if (!text) return -1;
    size_t n = std::strlen(text);
    if (n == 0) return 0;
    return Write(text, 1, n, file) == n ? 0 : -1;
}

// The position is left as it was, even if it now lies past the end.
int CPCFileSystem::Truncate(GFile* file, int64_t size)
{
    PosixFile* p = FileOf(file);
    if (!p || size < 0) return -1;
    return ::ftruncate(p->fd, size) == 0 ? 0 : -1;
}

// Waits until the system has passed the data to storage, which can take long; writes here have no
// buffer of their own to empty.
int CPCFileSystem::Flush(GFile* file)
{
    PosixFile* p = FileOf(file);
    return p && ::fsync(p->fd) == 0 ? 0 : -1;
}

// The file is opened at once on the calling thread, so a failure gives null and no completion.
// What is queued is the report, whose value is the file size.
GFileA* CPCFileSystem::OpenA(const char* name, int mode, AsyncCompletionFn completion, void* userData)
{
    PosixFile* p = OpenPosix(name, mode);
    if (!p) return nullptr;
    GFile* f = NewRecord(this, p, kFileStatusPending);
    // Set before Post(), which copies both into the operation.
    f->m_pfnCompletion = completion;
    f->m_pUserData = userData;
    AsyncWorker::Get().Post(f, kAsyncOpened, [p](int64_t& v) {
        v = FileSize(p);
        return v >= 0;
    });
    return f;
}

int CPCFileSystem::CloseA(GFileA* file)
{
    PosixFile* p = FileOf(file);
    if (!p) return -1;
    AsyncWorker::Get().Close(file);
    return 0;
}

// Takes its turn in the queue, so a read queued after it starts at the new position. The
// completion gets the resulting position.
int CPCFileSystem::SeekA(GFileA* file, int64_t offset, int origin)
{
    PosixFile* p = FileOf(file);
    if (!p) return -1;
    bool queued = AsyncWorker::Get().Post(file, kAsyncSeeked, [p, offset, origin](int64_t& v) {
        bool ok = SeekTo(p, offset, origin);
        v = p->pos;
        return ok;
    });
    return queued ? 0 : -1;
}

// Returns the count asked for once the read is queued, not what was read. The buffer must stay
// valid until the completion has run or the file has been waited for.
size_t CPCFileSystem::ReadA(void* buffer, size_t size, size_t count, GFileA* file)
{
    PosixFile* p = FileOf(file);
    if (!p || !buffer || size == 0 || count > SIZE_MAX / size) return 0;
    size_t n = size * count;
    bool queued = AsyncWorker::Get().Post(file, kAsyncRead, [p, buffer, n](int64_t& v) {
        v = ReadAt(p, buffer, n);
        if (v < 0) {
            v = 0;
            return false;
        }
        // A short read at the end of the file still succeeds; the completion's value tells how
        // many bytes came.
        return true;
    });
    return queued ? count : 0;
}

size_t CPCFileSystem::WriteA(const void* buffer, size_t size, size_t count, GFileA* file)
{
    PosixFile* p = FileOf(file);
    if (!p || !buffer || size == 0 || count > SIZE_MAX / size) return 0;
    size_t n = size * count;
    bool queued = AsyncWorker::Get().Post(file, kAsyncWritten, [p, buffer, n](int64_t& v) {
        v = WriteAt(p, buffer, n, p->append);
        if (v < 0) {
            v = 0;
            return false;
        }
        // Unlike a read, a short write is reported as failed, with the bytes that did get written
        // as the value.
        return size_t(v) == n;
    });
    return queued ? count : 0;
}

int CPCFileSystem::GetPosA(GFileA* file, int64_t* position) { return GetPos(file, position); }
int CPCFileSystem::EofA(GFileA* file) { return Eof(file); }
int64_t CPCFileSystem::SizeA(GFileA* file) { return Size(file); }
int32_t CPCFileSystem::StatusA(GFileA* file) { return file ? AsyncWorker::Get().Status(file) : kFileStatusFailed; }

// On the worker itself the wait returns at once, so a completion that calls this may still get the
// pending status.
int32_t CPCFileSystem::SyncA(GFileA* file, bool wait)
{
    if (!FileOf(file)) return kFileStatusFailed;
    if (wait) AsyncWorker::Get().WaitFile(file);
    return AsyncWorker::Get().Status(file);
}

int CPCFileSystem::Remove(const char* name)
{
    std::string native;
    if (!ResolveGamePath(name, native)) return -1;
    return ::unlink(native.c_str()) == 0 ? 0 : -1;
}

int CPCFileSystem::MakeDirectory(const char* name)
{
    std::string native;
    if (!ResolveGamePath(name, native)) return -1;
    if (::mkdir(native.c_str(), 0777) == 0) return 0;
    struct stat st;
    // A directory that exists already counts as success, a file of that name does not. errno is
    // tested first because stat may overwrite it.
    return errno == EEXIST && ::stat(native.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : -1;
}

// Returns once the queue is empty and the last completion is done; called from a completion it
// returns at once.
void WaitForAsyncFiles() { AsyncWorker::Get().WaitAll(); }

} // namespace ZUN
