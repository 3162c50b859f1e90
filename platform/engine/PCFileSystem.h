// The engine's default file system: loose files of the installation and save folders over
// POSIX, with a cache drive and asynchronous files served by one worker thread in the order
// they were asked for.
#pragma once
#include "platform/engine/FileSystem.h"

namespace ZUN {

class CPCFileSystem : public IFileSystem {
public:
    // The one default file system, created on first use.
    static CPCFileSystem* GetInstance();

    // Maps `drive` (such as "cache:\") onto the folder `folderName` under the save folder (the
    // installation folder while no save folder is set), creating it when `create` is set.
    bool MountCacheDrive(const char* drive, const char* folderName, bool create);

    int Initialize() override { return 1; }
    int Shutdown() override { return 1; }
    int Update() override { return 1; }

    GFile* Open(const char* name, int mode) override;
    int Close(GFile* file) override;
    int Seek(GFile* file, int64_t offset, int origin) override;
    size_t Read(void* buffer, size_t size, size_t count, GFile* file) override;
    size_t Write(const void* buffer, size_t size, size_t count, GFile* file) override;
    int GetPos(GFile* file, int64_t* position) override;
    int Eof(GFile* file) override;
    int64_t Size(GFile* file) override;
    char* Gets(char* buffer, int size, GFile* file) override;
    int Puts(const char* text, GFile* file) override;
    int Truncate(GFile* file, int64_t size) override;
    int Flush(GFile* file) override;

    // Opens at once (null when the file cannot be opened) and reports kAsyncOpened through the
    // completion function from the worker.
    GFileA* OpenA(const char* name, int mode, AsyncCompletionFn completion, void* userData) override;
    // Queue the operation; the completion reports its end. 0 (or the count asked for a read or
    // write) when queued; nothing is queued once the file's close is asked for.
    // The close first waits for the file's queued operations; asked from a completion, which
    // cannot wait for the worker, it drops those not started and reports them failed. When it
    // returns only the close's own completion is still to come.
    int CloseA(GFileA* file) override;
    int SeekA(GFileA* file, int64_t offset, int origin) override;
    size_t ReadA(void* buffer, size_t size, size_t count, GFileA* file) override;
    size_t WriteA(const void* buffer, size_t size, size_t count, GFileA* file) override;
    int GetPosA(GFileA* file, int64_t* position) override;
    int EofA(GFileA* file) override;
    int64_t SizeA(GFileA* file) override;
    int32_t StatusA(GFileA* file) override;
    int32_t SyncA(GFileA* file, bool wait) override;

    int Remove(const char* name) override;
    int MakeDirectory(const char* name) override;

private:
    CPCFileSystem() = default;
};

// Blocks until every queued asynchronous operation, and every one its completion started,
// has finished. Tests and shutdown use it.
void WaitForAsyncFiles();

} // namespace ZUN
