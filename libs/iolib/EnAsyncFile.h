// The game's file object for the engine's asynchronous file functions (streamed sound and
// background loads): a loose disk file, a stored archive entry read in whole disk sectors, or
// a compressed archive entry read and decoded whole at open. Every operation reports its end
// through the completion function; text reads and writing are not offered.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>

#include "libs/iolib/EnFile.h"
#include "libs/iolib/MixFormat.h"

namespace ZUN {
struct GFile;
}

class CEnAsyncFile : public CEnFile {
public:
    // Called with the file, its size (the entry's for an archive entry) as two halves, a value
    // (a read's element count; a stored entry's position after a seek), the operation code
    // (2 open, 3 read, 5 seek, 6 closed; the top bit on failure) and the completion data.
    using CompletionFn = void (*)(CEnAsyncFile* file, uint32_t sizeLow, uint32_t sizeHigh, int32_t value,
                                  uint32_t operation, void* data);

    CEnAsyncFile();
    ~CEnAsyncFile() override;

    virtual void SetCompletion(CompletionFn completion, void* data);
    // The engine file being read (null once a compressed entry has been read whole).
    ZUN::GFile* GetEngineFile() const { return m_pEngineFile; }

    void Release() override;
    const char* GetName() const override { return m_name.c_str(); }
    bool OpenFromBuffer(const void*, int64_t) override { return false; }
    // Starts the open; its end is reported with code 2. Source 0 is the global file source.
    bool Open(const char* name, const char* mode, int source = 0, bool ramDriveForbidden = false) override;
    bool Close() override;
    bool IsOpen() const override;
    bool IsReadOnly() const override { return true; }
    bool IsTextMode() const override { return false; }
    const void* GetData() const override { return m_pEngineFile; }
    ZUN::GFile* GetFileHandle() const override { return m_pEngineFile; }
    bool Seek(int64_t offset, int origin) override;
    int64_t Tell() const override;
    bool IsEof() const override;
    int64_t GetSize() const override;
    // Starts a read of count elements; reads served from memory are reported before it returns.
    // Reads are cut at the end of an archive entry. The element count asked for (as cut).
    int64_t Read(void* buffer, int64_t size, int64_t count) override;

    bool Truncate() override { return false; }
    int64_t Write(const void*, int64_t, int64_t) override { return 0; }
    int PutString(const char*) override { return 0; }
    int PutChar(int) override { return 0; }
    int Printf(const char*, ...) override { return 0; }
    char16_t* GetStringT(char16_t*, int) override { return nullptr; }
    char* GetString(char*, int) override { return nullptr; }
    int GetCharT() override { return 0; }
    int GetChar() override { return 0; }
    int ReadTextT(char16_t*, int, const char16_t*, int, bool) override { return 0; }
    int ReadText(char*, int, const char*, int, bool) override { return 0; }
    bool ReadTokenT(char16_t*, int) override { return false; }
    bool ReadToken(char*, int) override { return false; }
    bool ReadFloatT(float*) override { return false; }
    bool ReadFloat(float*) override { return false; }
    bool ReadDoubleT(double*) override { return false; }
    bool ReadDouble(double*) override { return false; }
    bool ReadIntT(int*) override { return false; }
    bool ReadInt(int*) override { return false; }
    bool ReadHexT(int*) override { return false; }
    bool ReadHex(int*) override { return false; }
    bool ReadCharT(char16_t*) override { return false; }
    bool ReadChar(char*) override { return false; }
    int SkipChars(const char*, int) override { return 0; }
    int SkipCharsT(const char16_t*, int) override { return 0; }

private:
    enum class Kind { None, Disk, Stored, Compressed };

    static void EngineCompletion(ZUN::GFile* file, uint32_t low, uint32_t high, int32_t result, uint32_t operation,
                                 void* data);
    void OnStored(ZUN::GFile* file, uint32_t code, bool failed, int64_t value);
    void OnCompressed(ZUN::GFile* file, uint32_t code, bool failed, int64_t value);
    void OnDisk(uint32_t code, bool failed);
    bool OpenArchiveEntry(const char* name);
    bool OpenDisk(const char* name);
    bool StartEngineOpen(const std::string& path, Kind kind);
    void Report(uint32_t code, int32_t value, bool failed);
    void CloseEngineFile(std::unique_lock<std::recursive_mutex>& g);
    bool CloseLocked(std::unique_lock<std::recursive_mutex>& g);
    void FreeBuffers();
    int64_t EntryPosition() const { return m_logical - m_entry.dataOffset; }

    mutable std::recursive_mutex m_mutex;
    CompletionFn m_pfnCompletion = nullptr;
    void* m_pCompletionData = nullptr;
    ZUN::GFile* m_pEngineFile = nullptr;
    Kind m_kind = Kind::None;
    MixEntry m_entry;
    bool m_bOpenPending = false;
    bool m_bClosing = false; // the engine file's close is waiting for its queued reads
    std::string m_name;
    int64_t m_diskSize = 0;
    int64_t m_diskCount = 0;

    // Stored entry.
    unsigned char* m_pSector = nullptr;
    int64_t m_sectorFill = 0;
    int64_t m_aligned = 0;
    int64_t m_logical = 0;
    int64_t m_sectorPos = -1;
    int64_t m_sectorOffset = 0;
    unsigned char* m_pDest = nullptr;
    int64_t m_count = 0;
    int64_t m_remaining = 0;
    int64_t m_direct = 0;
    bool m_bReadToSector = false;
    bool m_bSeekPending = false;

    // Compressed entry.
    unsigned char* m_pBlock = nullptr;
    int64_t m_blockOffset = 0;
    unsigned char* m_pContent = nullptr;
    int64_t m_contentSize = 0;
    int64_t m_readPos = 0;
};
