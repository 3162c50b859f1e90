// What the game saves, as the core configuration describes it: a package (the career, the
// settings, a championship in progress ...) and the save files it consists of.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "libs/genericlib/ObjectId.h"

namespace SaveSystem {

// Values of a save file's "Type": a request's file mask selects by them.
enum SaveFileType : int32_t {
    kFileTypeHeader = 1,
    kFileTypeBody = 2,
    kFileTypeInternal = 4, // written from its "DefaultTarget" on every save, never loaded
};

// Values of a save file's "Contains": which target carries the file's bytes.
enum SaveFileContent : int32_t {
    kContentNone = 0,
    kContentSerializable = 1,
    kContentMemory = 2,
    kContentFile = 3,
};

// A text of the game's dictionary: its entry name and row.
struct TextEntryRef {
    std::string entry;
    int32_t row = 0;
    bool IsSet() const { return !entry.empty(); }
};

struct SaveFileDescriptor {
    // Longest "FileName" kept: the container's table stores 32 bytes.
    static constexpr size_t kMaxFileName = 31;
    static constexpr size_t kMaxDefaultTarget = 255;

    ZUN::CObjectId id;
    std::string defaultTarget;
    std::string fileName;
    bool isNotSlottable = false;
    bool hasDependencyGroup = false;
    bool isSecured = false;
    bool hasFixedSize = false;
    bool hasMaximumSize = false;
    bool skipOnLoad = false;
    bool isChunked = false;
    uint32_t sizeLimitKB = 0; // "FixedSizeKB" or "MaximumSizeKB", whichever came last
    uint32_t chunkSizeKB = 0;
    uint32_t dependencyGroup = 0;
    int32_t type = 0;
    int32_t contains = kContentNone;
};

struct PackageDescriptor {
    // Longest "Name" and "PackagePrefix" kept.
    static constexpr size_t kMaxName = 31;

    ZUN::CObjectId packageId;
    bool hasUserDefinedName = false;
    bool hasUserDefinedDescription = false;
    TextEntryRef uiName;
    TextEntryRef dashboardName;
    TextEntryRef dashboardDescription;
    bool isNecessary = false;
    bool isAutosave = false;
    bool isMultiSlot = false;
    bool allSlotsNeededOnCreation = false;
    bool isMultiInstance = false;
    uint32_t maxInstances = 0;
    uint32_t slotCount = 0;
    std::string prefix;
    std::string name;
    bool isCopyable = false;
    bool isAsync = false;
    bool useGameUI = false;
    std::vector<SaveFileDescriptor> files;

    // The file of the package with that id, or null.
    const SaveFileDescriptor* FindFile(const ZUN::CObjectId& id) const
    {
        for (const SaveFileDescriptor& f : files)
            if (f.id == id) return &f;
        return nullptr;
    }
    int32_t FindFileIndex(const ZUN::CObjectId& id) const
    {
        for (size_t i = 0; i < files.size(); ++i)
            if (files[i].id == id) return int32_t(i);
        return -1;
    }
};

// The platform's switches of the core configuration.
struct PlatformProperties {
    bool canHaveStreamableFiles = false;
    bool disableAutosaveOnError = true;
};

} // namespace SaveSystem
