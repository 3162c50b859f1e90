// The engine's file interface: every file the engine or the game opens goes through the
// current file system, reached with the narrow file functions below and their asynchronous
// forms. The game installs its archive file system as the current one; the default mount
// is the PC file system over the installation and save folders (PCFileSystem.h).
#pragma once
#include <cstddef>
#include <cstdint>

namespace ZUN {

class IFileSystem;
struct GFile;

// Open modes of the engine file functions.
enum EFileMode : int {
    kFileRead = 1,       // read an existing file
    kFileWrite = 2,      // create or truncate, then write
    kFileReadWrite = 4,  // read and write an existing file, created when missing; never truncated
    kFileAppend = 8,     // write at the end, created when missing
    kFileReadWriteNew = 22, // create or truncate, then read and write
};

// Status of a handle: a synchronous file is open (3); an asynchronous file reports whether its
// last operation is still running (2), is done (3) or failed (4).
enum EFileStatus : int32_t {
    kFileStatusFree = 1,
    kFileStatusPending = 2,
    kFileStatusDone = 3,
    kFileStatusFailed = 4,
    kFileStatusReserved = 6,
};

// Operation codes of asynchronous completions; a failure sets the top bit.
enum EAsyncOp : uint32_t {
    kAsyncOpened = 2,
    kAsyncRead = 3,
    kAsyncWritten = 4,
    kAsyncSeeked = 5,
    kAsyncClosed = 6,
};
constexpr uint32_t kAsyncFailureBit = 0x80000000u;

// The function given at an asynchronous open, called once per finished operation with the
// handle, a 64-bit value as two halves, the result (3 done, 4 failed), the operation code
// and the caller's data. The default file system's value is the file size for an open, the
// bytes moved for a read or write, the new position for a seek and 0 for a close.
using AsyncCompletionFn = void (*)(GFile* file, uint32_t low, uint32_t high, int32_t result, uint32_t operation,
                                   void* userData);

// The engine's view of an open file. The engine file functions reach the owning file system
// through it; the fields belong to that file system.
struct GFile {
    void* m_pFile = nullptr;            // the owner's file object
    IFileSystem* m_pOwner = nullptr;    // null while the record is free
    int32_t m_iStatus = kFileStatusFree;
    uint8_t m_bOwnFile = 0;             // set when the file object is the owner's own kind
    AsyncCompletionFn m_pfnCompletion = nullptr;
    void* m_pUserData = nullptr;
};
// Handles of asynchronous files have the same record.
using GFileA = GFile;

class IFileSystem {
public:
    virtual ~IFileSystem() = default;

    virtual int Initialize() = 0;
    virtual int Shutdown() = 0;
    virtual int Update() = 0;

    virtual GFile* Open(const char* name, int mode) = 0;
    virtual int Close(GFile* file) = 0;
    // 0 on success, -1 on failure. Origins: 0 start, 1 current position, 2 end.
    virtual int Seek(GFile* file, int64_t offset, int origin) = 0;
    virtual size_t Read(void* buffer, size_t size, size_t count, GFile* file) = 0;
    virtual size_t Write(const void* buffer, size_t size, size_t count, GFile* file) = 0;
    virtual int GetPos(GFile* file, int64_t* position) = 0;
    virtual int Eof(GFile* file) = 0;
    virtual int64_t Size(GFile* file) = 0;
    virtual char* Gets(char* buffer, int size, GFile* file) = 0;
    virtual int Puts(const char* text, GFile* file) = 0;
    virtual int Truncate(GFile* file, int64_t size) = 0;
    virtual int Flush(GFile* file) = 0;

    virtual GFileA* OpenA(const char* name, int mode, AsyncCompletionFn completion, void* userData) = 0;
    // When it returns, no completion of the file's earlier operations is still to come (they
    // are finished, or dropped and reported failed) and nothing reads into the buffers they
    // were given; only the close's own completion follows.
    virtual int CloseA(GFileA* file) = 0;
    virtual int SeekA(GFileA* file, int64_t offset, int origin) = 0;
    virtual size_t ReadA(void* buffer, size_t size, size_t count, GFileA* file) = 0;
    virtual size_t WriteA(const void* buffer, size_t size, size_t count, GFileA* file) = 0;
    virtual int GetPosA(GFileA* file, int64_t* position) = 0;
    virtual int EofA(GFileA* file) = 0;
    virtual int64_t SizeA(GFileA* file) = 0;
    virtual int32_t StatusA(GFileA* file) = 0;
    // Refreshes the status; with `wait`, first waits until the file's queued operations
    // (and those their completions started) are finished.
    virtual int32_t SyncA(GFileA* file, bool wait) = 0;

    // Deletes a file; 0 on success.
    virtual int Remove(const char* name) = 0;
    // Creates a folder (its parent must exist); 0 on success or when it exists.
    virtual int MakeDirectory(const char* name) = 0;

    static IFileSystem* GetCurrentFileSystem();
    // Returns the previous current file system.
    static IFileSystem* SetCurrentFileSystem(IFileSystem* fileSystem);
    // Creates the default file system when needed and makes it current when none is.
    static bool MountDefaultFileSystem();
    static IFileSystem* GetDefaultFileSystem();
};

// How a file system answers Gets from a source of single characters (`readChar(c)` is false
// at the end or on an error): at most size - 1 characters, a '\n' kept and ending the line,
// always terminated; null when nothing was read.
template <typename ReadChar>
char* ReadLineByChar(char* buffer, int size, ReadChar readChar)
{
    if (!buffer || size <= 0) return nullptr;
    int n = 0;
    while (n < size - 1) {
        char c;
        if (!readChar(c)) break;
        buffer[n++] = c;
        if (c == '\n') break;
    }
    buffer[n] = 0;
    return n ? buffer : nullptr;
}

// The narrow file functions: opens go to the current file system, every other call to the
// file system that owns the handle. A null handle is refused (0, -1 or null as fits).
GFile* fopen(const char* name, int mode);
int fclose(GFile* file);
int fseek(GFile* file, int64_t offset, int origin);
size_t fread(void* buffer, size_t size, size_t count, GFile* file);
size_t fwrite(const void* buffer, size_t size, size_t count, GFile* file);
int fgetpos(GFile* file, int64_t* position);
int64_t ftell(GFile* file);
int _feof(GFile* file);
int64_t fsize(GFile* file);
char* fgets(char* buffer, int size, GFile* file);
int fputs(const char* text, GFile* file);
int ftrunc(GFile* file, int64_t size);
int fflush(GFile* file);
int fremove(const char* name);
int fmkdir(const char* name);

GFileA* fopenA(const char* name, int mode, AsyncCompletionFn completion, void* userData);
int fcloseA(GFileA* file);
int fseekA(GFileA* file, int64_t offset, int origin);
size_t freadA(void* buffer, size_t size, size_t count, GFileA* file);
size_t fwriteA(const void* buffer, size_t size, size_t count, GFileA* file);
int fgetposA(GFileA* file, int64_t* position);
int64_t ftellA(GFileA* file);
int _feofA(GFileA* file);
int64_t fsizeA(GFileA* file);
int32_t fstatusA(GFileA* file);
int32_t fsyncA(GFileA* file, bool wait);

} // namespace ZUN
