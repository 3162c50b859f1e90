// The downloadable-content helper as the loading dialog uses it: how many packages are
// installed, and loading them all (on the worker thread), one result per package. The
// platform's helper registers itself as the process's helper; until one does, no package
// is installed.
#pragma once
#include <cstdint>

#include "libs/genericlib/ObjectId.h"

class ContentHelper {
public:
    // Result flags.
    static constexpr int32_t kLoaded = 2;
    static constexpr int32_t kFailed = 4;
    static constexpr int32_t kAlreadyInstalled = 8;
    static constexpr size_t kFolderLength = 64;

    struct LoadResult {
        ZUN::CObjectId package;
        int32_t flags = 0;
        char16_t folder[kFolderLength + 1] = {};
    };
    // Told each package's result, on the thread that loads.
    class ILoadResult {
    public:
        virtual ~ILoadResult() = default;
        virtual void OnPackageResult(const LoadResult& result) = 0;
    };

    virtual ~ContentHelper() = default;
    // The number of package folders installed.
    virtual int32_t ScanFolders() = 0;
    // Loads every package, telling the listener each one's result; false when the helper
    // does not load now.
    virtual bool LoadAll(ILoadResult* listener) = 0;

    // The process's helper (not owned; null: none).
    static ContentHelper* GetInstance();
    static void SetInstance(ContentHelper* helper);
    // Installed packages: 0 without a helper.
    static int32_t ScanPackages();
};
