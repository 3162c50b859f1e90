// The sliding read window shared by the buffered files' caches and the archives' caches:
// many small reads become few block reads, and short seeks back or forward are served by
// extending the window instead of reloading it.
#pragma once
#include <cstdint>

#include "libs/iolib/Stream.h"

class CAbsMixerCache : public IXR_Stream {
public:
    static constexpr int64_t kDefaultBufferSize = 131072;
    static constexpr int64_t kDefaultBlockSize = 65536;

    // A value of 0 or less selects the default (buffer 131072, block 65536, keep 0).
    CAbsMixerCache(int64_t bufferSize, int64_t blockSize, int64_t keepSize);
    ~CAbsMixerCache() override;
    CAbsMixerCache(const CAbsMixerCache&) = delete;
    CAbsMixerCache& operator=(const CAbsMixerCache&) = delete;

    // Clamps to [0, size]; nothing is read until the next read.
    bool Seek(int64_t position) override;
    int64_t Read(void* buffer, int64_t count) override { return StreamRead(buffer, count); }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Tell() override { return m_base + m_cursor; }
    int64_t Size() override { return SourceSize(); }

    int64_t StreamRead(void* destination, int64_t count);
    // Resets the window and reads from `source` from now on (null detaches).
    virtual void Attach(IFileWrapper* source);
    IFileWrapper* GetSource() const { return m_source; }
    bool HasBuffer() const { return m_buffer != nullptr; }

    // The window, for tests and benchmarks: base position and valid bytes.
    int64_t WindowBase() const { return m_base; }
    int64_t WindowFill() const { return m_fill; }
    int64_t BufferSize() const { return m_bufferSize; }

protected:
    virtual int64_t DirectRead(void* destination, int64_t count);
    virtual int64_t SourceSize();
    virtual int64_t SourceTell();
    virtual bool SourceSeek(int64_t position);
    virtual bool BypassAllowed() const { return true; }

    IFileWrapper* m_source = nullptr;

private:
    int64_t Fill(int64_t at, int64_t count);
    int64_t CopyOut(unsigned char* destination, int64_t count);
    bool SyncSource(bool toBase);
    void Restart();
    void PrepareInsert(int64_t n);
    void TakeOverDirectRead(const unsigned char* data, int64_t n);
    void SeekAdjust(int64_t count);

    unsigned char* m_buffer = nullptr;
    int64_t m_bufferSize = 0; // A
    int64_t m_fill = 0;       // F
    int64_t m_keep = 0;       // K
    int64_t m_block = 0;      // B
    int64_t m_cursor = 0;     // C, relative to the window
    int64_t m_base = 0;       // P
    int64_t m_reachBack = 1;
    int64_t m_reachForward = 1;
};
