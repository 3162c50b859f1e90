// The wrapper of a buffered file that has nothing open: every read gives nothing.
#pragma once
#include "libs/iolib/Stream.h"

class CXR_FakeWrapper : public IFileWrapper {
public:
    // The one shared instance; releasing it does nothing.
    static CXR_FakeWrapper* GetInstance();

    bool Seek(int64_t) override { return false; }
    int64_t Read(void*, int64_t) override { return 0; }
    int64_t Write(const void*, int64_t) override { return 0; }
    int64_t Tell() override { return 0; }
    int64_t Size() override { return 0; }
    void Release() override {}
    const char* GetName() const override { return "FAKE"; }
    bool IsReadOnly() const override { return true; }
    bool IsOpen() const override { return false; }
};
