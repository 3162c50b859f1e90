// Camera data in little-endian binary files without names or framing: every value is read
// in order, four bytes each. A failed read leaves its value as it was. Writing is not
// available: a writing stream opens no file and stores zeros.
#pragma once
#include "libs/cameralib/cameras/Stream.h"
#include "platform/engine/String.h"

namespace ZUN {
class GFile;
}

namespace cameralib {

class FileBinaryStream : public Stream {
public:
    enum Mode { kRead = 0, kWrite = 1 };

    // The folder recorded tracks are read from (at most 259 characters; null empties it).
    static void SetTrackFolder(const char* folder);
    static const char* GetTrackFolder();

    FileBinaryStream(const char* path, int mode);
    ~FileBinaryStream() override;
    FileBinaryStream(const FileBinaryStream&) = delete;
    FileBinaryStream& operator=(const FileBinaryStream&) = delete;

    bool IsOpen() const { return m_pFile != nullptr; }
    // The path opened (with the track folder in front when one is set).
    const ZUN::TString& GetPath() const { return m_path; }
    int BeginObject(const char* name, int version) override;
    void EndObject() override {}
    void SerializeBytes(const char* name, void* bytes, size_t size) override;
    void SerializeInt(const char* name, int32_t& value) override;
    void SerializeUInt(const char* name, uint32_t& value) override;
    void SerializeFloat(const char* name, float& value) override;
    bool IsWriting() const override { return m_mode == kWrite; }
    int64_t GetRemaining() const override;

protected:
    // Reads exactly `size` bytes into `to`; false (nothing stored) otherwise.
    virtual bool Read(void* to, size_t size);

private:
    int m_mode;
    ZUN::TString m_path;
    ZUN::GFile* m_pFile = nullptr;
};

} // namespace cameralib
