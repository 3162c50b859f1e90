#include "game3d/resources/ResourceTypeEntry.h"

#include "game3d/resources/ResourceTextParsers.h"
#include "libs/zunutils/DataRoot.h"

namespace ResourceManagement {

namespace {

// Parameters whose values the program builds as whole relative paths; every other value
// can come from a player or a peer (names, plates, sponsors) and is only ever a name.
const ZUN::CObjectId kPathParams[] = {
    ZUN::CObjectId("TrackPathAndFileName"),
    ZUN::CObjectId("BasePath"),
};

bool IsPathParam(const ZUN::CObjectId& id)
{
    for (const ZUN::CObjectId& p : kPathParams)
        if (p.IsEqual(id)) return true;
    return false;
}

bool IsPlainName(std::string_view value)
{
    for (char c : value)
        if (c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return false;
    return value.find("..") == std::string_view::npos;
}

} // namespace

ResourceTypeEntry::ResourceTypeEntry(const ResourceMetadata& metadata)
    : typeId(std::string_view(metadata.m_szType)), typeName(std::string_view(metadata.m_szType)),
      keyParamIds(ParseCommaList(metadata.m_szParams, false)), workClassId(metadata.m_oCommandId)
{
    for (const FileDescriptor& f : metadata.m_aFiles)
        files.push_back({f.m_oLabel, f.m_szPath, f.m_bIsTexture, f.m_bKeepLights});
    for (const ResourceComponent& c : metadata.m_aComponents) componentTypeIds.push_back(c.m_oType);
}

bool HasComponentType(const ResourceTypeEntry& entry, const ZUN::CObjectId& typeId)
{
    for (const ZUN::CObjectId& id : entry.componentTypeIds)
        if (id.IsEqual(typeId)) return true;
    return false;
}

const FileEntry& FindFileDescriptor(const std::vector<FileEntry>& files, const ZUN::CObjectId& label)
{
    static const FileEntry kNone;
    for (const FileEntry& f : files)
        if (f.label.IsEqual(label)) return f;
    return kNone;
}

bool CompletePath(std::string& path, const ResourceParams* request)
{
    size_t open = path.find('[');
    if (open == std::string::npos) return path.size() <= kMaxPathLength;
    if (!request) return false;
    std::string done;
    std::string_view rest = path;
    bool usedPathParam = false;
    while ((open = rest.find('[')) != std::string_view::npos) {
        size_t close = rest.find(']', open + 1);
        if (close == std::string_view::npos) return false;
        ZUN::CObjectId name(rest.substr(open + 1, close - open - 1));
        std::string_view value = request->GetParam(name).view();
        if (value.empty()) return false;
        if (IsPathParam(name)) usedPathParam = true;
        else if (!IsPlainName(value)) return false;
        done.append(rest.substr(0, open));
        done.append(value);
        rest.remove_prefix(close + 1);
        if (done.size() > kMaxPathLength) return false;
    }
    done.append(rest);
    if (done.size() > kMaxPathLength) return false;
    if (usedPathParam && !IsInsideDataRoot(done)) return false;
    path = std::move(done);
    return true;
}

std::vector<FileEntry> SelectFiles(const ResourceTypeEntry& entry, const ResourceParams* request)
{
    std::vector<FileEntry> selected;
    for (const FileEntry& f : entry.files) {
        FileEntry copy = f;
        if (CompletePath(copy.path, request)) selected.push_back(std::move(copy));
    }
    return selected;
}

bool HasAllKeyValues(const ResourceTypeEntry& entry, const ResourceParams& request)
{
    if (request.GetParamCount() != entry.keyParamIds.size()) return false;
    for (const ZUN::CObjectId& id : entry.keyParamIds)
        if (request.GetParam(id).empty()) return false;
    return true;
}

} // namespace ResourceManagement
