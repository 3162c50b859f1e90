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
    virtual bool LoadPackage(const char* path, const ZUN::CObjectId& packageId, ZUN::TString* error);
    // Removes the package and every record in it; an absent package changes nothing.
    virtual void UnloadPackage(const ZUN::CObjectId& packageId) = 0;
    // Reads the records under a list document's root into the package.
    virtual void ReadPackage(const CXR_XmlElement* root, const ZUN::CObjectId& packageId) = 0;
};

namespace DB {

// Hands each child of a list document's root named exactly `tag` (comments and other
// names skipped) to `onRecord`, in document order.
template <typename F>
void ForEachRecordElement(const CXR_XmlElement* root, const char16_t* tag, F&& onRecord);

} // namespace DB

#include "libs/xmllib/XmlElement.h"

template <typename F>
void DB::ForEachRecordElement(const CXR_XmlElement* root, const char16_t* tag, F&& onRecord)
{
    if (!root) return;
    std::u16string_view wanted(tag);
    for (const CXR_XmlElement* child = root->GetFirstChild(); child; child = child->GetNextSibling())
        if (child->IsElement() && std::u16string_view(child->GetName()) == wanted) onRecord(child);
}
