// A database list that takes records package by package: the game's own files fill the
// "DEFAULT_CONTENT" package, each downloadable pack adds (and may remove) a package of its
// own. The content loader reaches such lists by name through the data-content registry.
#pragma once
#include <cstddef>

#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

class CXR_XmlElement;

namespace DB {

// The package of the game's own data.
inline constexpr ZUN::CObjectId DefaultContentId{"DEFAULT_CONTENT"};

// The id answered where no package or id exists.
const ZUN::CObjectId& GetSharedEmptyId();

} // namespace DB

class IDataContentList {
public:
    virtual ~IDataContentList() = default;
    // Reads a list file into the package. False, with the reason, when the file is missing
    // or damaged: the list is then as it was.
    virtual bool LoadPackage(const char* path, const ZUN::CObjectId& packageId, ZUN::TString* error) = 0;
    // Removes the package and every record in it; an absent package changes nothing.
    virtual void UnloadPackage(const ZUN::CObjectId& packageId) = 0;
};

namespace DB {

// Opens a list file and hands each child of its root named exactly `tag` (comments and
// other names skipped) to `onRecord`, in document order. False, with the reason, when the
// document cannot be loaded.
bool ReadListFile(const char* path, const char16_t* tag, void (*onRecord)(void* context, const CXR_XmlElement* element),
                  void* context, ZUN::TString* error);

template <typename F>
bool ReadListFile(const char* path, const char16_t* tag, F&& onRecord, ZUN::TString* error)
{
    return ReadListFile(
        path, tag, [](void* context, const CXR_XmlElement* element) { (*static_cast<F*>(context))(element); },
        &onRecord, error);
}

} // namespace DB
