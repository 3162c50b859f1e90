// The crew's animation list file: which of the world's animations a crew member plays, the
// category tag of each and whether it is turned into a delta animation when loaded.
#pragma once
#include <string>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "platform/engine/String.h"

namespace AnimationsInfoList {

struct Entry {
    ZUN::TString m_szName;         // an animation of the world
    ZUN::TString m_szAnimationTag; // empty for untagged
    bool m_bDeltaAnimation = false;
    ZUN_METADATA_DECLARE(Entry);
};

struct EntryList {
    ZUN::CGrowableArray<Entry> m_oAnimationInfoList;
    ZUN_METADATA_DECLARE(EntryList);
};

// The list in the file (the caller frees it with Free), or null with the reason in `error`.
EntryList* Load(const char* path, std::string* error);
void Free(EntryList* list);

} // namespace AnimationsInfoList
