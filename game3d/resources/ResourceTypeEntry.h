// One resource type as the graphic resource manager keeps it: its key parameters, the
// work that builds it, its files and the types it is built from; and how a request picks
// the type's files.
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "game3d/resources/ResourceMetadata.h"
#include "game3d/resources/ResourceParams.h"
#include "libs/genericlib/ObjectId.h"
#include "platform/engine/String.h"

namespace ResourceManagement {

struct FileEntry {
    ZUN::CObjectId label;
    ZUN::TString path;
    bool isTexture = false;
    bool keepLights = false;
};

class ResourceTypeEntry {
public:
    ResourceTypeEntry() = default;
    explicit ResourceTypeEntry(const ResourceMetadata& metadata);

    ZUN::CObjectId typeId;
    ZUN::TFixedStringA<33> typeName;
    std::vector<ZUN::CObjectId> keyParamIds;
    ZUN::CObjectId workClassId;
    std::vector<FileEntry> files;
    std::vector<ZUN::CObjectId> componentTypeIds;
};

bool HasComponentType(const ResourceTypeEntry& entry, const ZUN::CObjectId& typeId);
// The first file with the label; a shared empty one when none has it.
const FileEntry& FindFileDescriptor(const std::vector<FileEntry>& files, const ZUN::CObjectId& label);

// The longest path a file may have; a longer one is refused rather than cut.
constexpr size_t kMaxPathLength = 259;

// Fills each "[Name]" of the path with the request's value for Name. False (the file is
// left out) when a value is missing, a value that names a file part holds a separator,
// "..", ":" or a control character, a path-valued parameter leads outside the data roots,
// or the result is too long. Inserted values are never scanned again.
bool CompletePath(std::string& path, const ResourceParams* request);
// The type's files whose paths the request completes, in order.
std::vector<FileEntry> SelectFiles(const ResourceTypeEntry& entry, const ResourceParams* request);
// The request supplies exactly the type's key parameters, each with a value.
bool HasAllKeyValues(const ResourceTypeEntry& entry, const ResourceParams& request);

} // namespace ResourceManagement
