// One entry of an open archive read as a file: stored bytes through the archive's cache, or
// a raw deflate stream decoded on the way.
#pragma once
#include <string>

#include "libs/iolib/MixFormat.h"
#include "libs/iolib/Stream.h"

class CMixerRTLib;
class CRawInflater;

class CMixerWrapper : public IFileWrapper {
public:
    // Holds one use of the archive from construction to destruction.
    CMixerWrapper(CMixerRTLib* archive, const MixEntry* entry, const char* entryPath);
    ~CMixerWrapper() override;

    // Within [0, size]. A compressed entry gets there by decoding (from its start when moving
    // back); false, with the position where it really is, when the stream cannot get there.
    bool Seek(int64_t position) override;
    // At most the bytes left in the entry; 0 at the end and after a decoding failure.
    int64_t Read(void* buffer, int64_t count) override;
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Tell() override { return m_position; }
    int64_t Size() override { return m_entry->size; }
    void Release() override;
    const char* GetName() const override { return m_path.c_str(); }
    bool IsReadOnly() const override { return true; }
    bool IsOpen() const override { return m_archive != nullptr; }
    bool IsPacked() const override { return true; }
    bool IsCompressed() const override { return m_entry->compressed != 0; }
    // Whether a compressed entry's stream was found damaged or short.
    bool HasFailed() const { return m_bFailed; }

private:
    int64_t Decode(unsigned char* out, int64_t count);
    bool RestartDecoder();

    std::string m_path;
    const MixEntry* m_entry;
    CMixerRTLib* m_archive;
    int64_t m_position = 0;
    int64_t m_physical = 0;
    int64_t m_consumed = 0; // compressed bytes taken so far
    CRawInflater* m_decoder = nullptr;
    bool m_bFailed = false;
};

// Null when not read-only, without an archive, or when the archive holds no such entry's bytes.
CMixerWrapper* CreateEntryWrapper(CMixerRTLib* archive, const char* entryPath, bool readOnly);
