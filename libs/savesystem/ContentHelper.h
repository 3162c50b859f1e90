// The downloadable-content helper: the add-on packages installed under the game folder's
// "DLC" folder, each checked against its own description, mounted as a drive of its own, its
// archives listed and its resources fed in; and whether a package is installed. The loading
// dialog scans, then loads on the worker thread, one result per package. The platform's
// helper registers itself as the process's helper; until one does, no package is installed.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "libs/genericlib/ObjectId.h"

class IDLCLoader;

class ContentHelper {
public:
    // Result flags.
    static constexpr int32_t kLoaded = 2;
    static constexpr int32_t kFailed = 4;
    static constexpr int32_t kAlreadyInstalled = 8;
    static constexpr size_t kFolderLength = 64;
    // The package's files, beside its folder name.
    static constexpr const char* kIdFile = "DLC_ID.TML";
    static constexpr const char* kArchiveListFile = "MIXFILES.LST";
    static constexpr const char* kConfigFile = "Content\\DLC_CONFIG.XML";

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

    // One file the package's description lists.
    struct FileEntry {
        std::string name; // relative to the package's folder
        bool sizeKnown = false;
        uint32_t size = 0;
    };
    struct Package {
        std::string name; // the "key" of its description: also its drive's name
        ZUN::CObjectId id;
        bool verify = false;
        std::vector<std::string> archives;                          // as listed, relative to the folder
        std::vector<std::pair<std::string, std::string>> resources; // type, file relative to the folder
        std::vector<FileEntry> files;
    };

    ContentHelper() = default;
    ContentHelper(const ContentHelper&) = delete;
    ContentHelper& operator=(const ContentHelper&) = delete;
    // Unloads every installed package.
    virtual ~ContentHelper();
    virtual bool IsLoading() const { return m_bLoadingMode && m_bEnabled; }
    // The number of package folders found.
    virtual int32_t ScanFolders() = 0;
    // Loads every package, telling the listener each one's result; false when the helper
    // does not load now.
    virtual bool LoadAll(ILoadResult* listener) = 0;
    // Every installed package unloaded; the next scan lists the folders again.
    virtual void UnloadAll();
    // Loading mode on with the loader (not owned); false when it was on already.
    virtual bool BeginLoading(IDLCLoader* loader);
    // Loading mode off again when `loader` is the one in use (its owner is going).
    void EndLoading(const IDLCLoader* loader);
    const IDLCLoader* GetLoader() const { return m_pLoader; }
    // The description against the archives and the files on the package's drive.
    virtual bool VerifyPackage(const Package& package, LoadResult& result);

    bool HasContent(const ZUN::CObjectId& package) const;
    // `folder` is the package's folder as a game path; its result flags say how it went.
    void LoadPackage(Package& package, const std::string& folder, LoadResult& result);
    void UnloadPackage(const Package& package);
    const std::vector<Package>& GetInstalled() const { return m_installed; }

    // The readers of a package's description and resource list, from their bytes. False,
    // with the reason, when the text is not XML of the expected shape or names a file
    // outside the package's folder.
    static bool ReadPackageId(const void* data, size_t size, Package& package, std::string* error);
    static bool ReadPackageConfig(const void* data, size_t size, Package& package, std::string* error);
    // A name that stays inside the package's folder: not empty, relative, no drive, no "..".
    static bool IsInsidePackage(const std::string& name);
    // A "key" that can name a drive.
    static bool IsUsableKey(const std::string& key);

    // The process's helper (not owned; null: none).
    static ContentHelper* GetInstance();
    static void SetInstance(ContentHelper* helper);
    // Installed packages: 0 without a helper.
    static int32_t ScanPackages();

protected:
    bool m_bEnabled = true;
    bool m_bSecondFlag = true;
    IDLCLoader* m_pLoader = nullptr;
    bool m_bRescanNeeded = true;
    std::vector<Package> m_installed;
    bool m_bLoadingMode = false;
};
