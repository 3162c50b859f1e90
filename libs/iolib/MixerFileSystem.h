// The game's file system, made the engine's current one at start-up: every file the engine
// or the game opens for reading is looked up in the RAM drive, the ".mix" archives and the
// disk in the order of the file source; files opened for writing go to the engine's default
// file system unchanged. At most 16 files are open through it at once.
#pragma once
#include "libs/genericlib/CriticalSection.h"
#include "platform/engine/FileSystem.h"

class CEnAsyncFile;

class CMixerFileSystem : public ZUN::IFileSystem {
public:
    static constexpr int MAXFILESYSTEMFILES = 16;

    // Creates and initialises the one instance (and the pool of read caches) when it does not
    // exist yet; later calls change nothing.
    static CMixerFileSystem* CreateInstance();
    static CMixerFileSystem* GetInstance();
    // Whether the pool of read caches exists.
    static bool IsReady();

    // Opens on the file system that was current before this one (the engine's default one
    // when there is no instance): a mode text with 'r' reads, or reads and writes with 'w', '+'
    // or 'a'; without 'r', "w" writes and anything else reads and writes.
    static ZUN::GFile* OpenOnDefault(const char* name, const char* mode);
    static ZUN::GFileA* OpenOnDefaultAsync(const char* name, const char* mode, ZUN::AsyncCompletionFn completion,
                                           void* userData);
    static int EngineModeFromText(const char* mode);

    int Initialize() override;
    int Shutdown() override;
    // Forwards to the previous file system, then refreshes the asynchronous files still busy.
    int Update() override;

    ZUN::GFile* Open(const char* name, int mode) override;
    int Close(ZUN::GFile* file) override;
    int Seek(ZUN::GFile* file, int64_t offset, int origin) override;
    size_t Read(void* buffer, size_t size, size_t count, ZUN::GFile* file) override;
    size_t Write(const void* buffer, size_t size, size_t count, ZUN::GFile* file) override;
    int GetPos(ZUN::GFile* file, int64_t* position) override;
    int Eof(ZUN::GFile* file) override;
    int64_t Size(ZUN::GFile* file) override;
    char* Gets(char* buffer, int size, ZUN::GFile* file) override;
    int Puts(const char* text, ZUN::GFile* file) override;
    int Truncate(ZUN::GFile* file, int64_t size) override;
    int Flush(ZUN::GFile* file) override;

    // Reading opens an asynchronous buffered file whose completions reach `completion` as
    // (handle, size halves or (1, 0) on failure, result 3 or 4, operation code, data).
    ZUN::GFileA* OpenA(const char* name, int mode, ZUN::AsyncCompletionFn completion, void* userData) override;
    int CloseA(ZUN::GFileA* file) override;
    int SeekA(ZUN::GFileA* file, int64_t offset, int origin) override;
    size_t ReadA(void* buffer, size_t size, size_t count, ZUN::GFileA* file) override;
    size_t WriteA(const void* buffer, size_t size, size_t count, ZUN::GFileA* file) override;
    int GetPosA(ZUN::GFileA* file, int64_t* position) override;
    int EofA(ZUN::GFileA* file) override;
    int64_t SizeA(ZUN::GFileA* file) override;
    int32_t StatusA(ZUN::GFileA* file) override;
    int32_t SyncA(ZUN::GFileA* file, bool wait) override;

    int Remove(const char* name) override;
    int MakeDirectory(const char* name) override;

    // Handle records in use (open or being opened).
    int GetOpenHandleCount();
    ZUN::IFileSystem* GetPreviousForOpen() const;

private:
    CMixerFileSystem() = default;
    ZUN::GFileA* Reserve();
    void Free(ZUN::GFileA* record);
    // The handle marked as this file system's, under the table's lock.
    void SetOwner(ZUN::GFileA* record);
    bool IsOurs(const ZUN::GFile* file) const;
    static void CompletionAdapter(CEnAsyncFile* file, uint32_t low, uint32_t high, int32_t value, uint32_t operation,
                                  void* record);

    ZUN::GFileA m_handles[MAXFILESYSTEMFILES];
    ZUN::IFileSystem* m_pPrevious = nullptr;
    bool m_bInitialised = false;
    CriticalSection m_lock;
};
