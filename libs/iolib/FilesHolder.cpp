// Archive name index over the shared node pools.
#include "libs/iolib/FilesHolder.h"

#include <string>

#include "libs/genericlib/PathUtils.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

namespace {

// Folder part of a path: no drive, no leading separator, '\' separators, upper case.
std::string NormalisedDirectory(std::string_view path)
{
    std::string_view folder;
    GenericLib::SplitPath(path, nullptr, &folder, nullptr, nullptr);
    std::string dir;
    MakePath(dir, {}, folder, {}, {});
    if (!dir.empty() && (dir[0] == '\\' || dir[0] == '/')) dir.erase(0, 1);
    return ZUN::ToUpperAscii(BackslashSeparators(dir));
}

std::string FileName(std::string_view path)
{
    std::string_view name, ext;
    GenericLib::SplitPath(path, nullptr, nullptr, &name, &ext);
    std::string file;
    MakePath(file, {}, {}, name, ext);
    return file;
}

} // namespace

MixNameKey MakeMixNameKey(std::string_view text)
{
    std::string upper = ZUN::ToUpperAscii(text);
    size_t half = upper.size() / 2;
    size_t firstLen = half + 1 < upper.size() ? half + 1 : upper.size();
    MixNameKey k;
    k.first = ZUN::Hash32(upper.data(), firstLen);
    k.second = ZUN::Hash32(upper.data() + firstLen, upper.size() - firstLen);
    return k;
}

TListPool<MixNameKey>& CFilesHolder::DirectoryPool()
{
    static TListPool<MixNameKey> s_pool(kListHeads, kMaxDirectories);
    return s_pool;
}

TListPool<CFilesHolder::FileNode>& CFilesHolder::FilePool()
{
    static TListPool<FileNode> s_pool(kListHeads, kMaxFiles);
    return s_pool;
}

TListPool<MixEntry>& CFilesHolder::EntryPool()
{
    static TListPool<MixEntry> s_pool(kEntryLists, kMaxEntries);
    return s_pool;
}

CFilesHolder::CFilesHolder()
{
    m_dirList = DirectoryPool().TakeList();
    m_fileList = FilePool().TakeList();
}

CFilesHolder::~CFilesHolder()
{
    DirectoryPool().ReleaseList(m_dirList);
    FilePool().ReleaseList(m_fileList);
}

int CFilesHolder::FindDirectory(std::string_view directory) const
{
    MixNameKey key = MakeMixNameKey(directory);
    int index = 0;
    int found = -1;
    DirectoryPool().FindFirst(m_dirList, [&](const MixNameKey& k) {
        if (k == key) {
            found = index;
            return true;
        }
        ++index;
        return false;
    });
    return found;
}

int CFilesHolder::AddDirectory(std::string_view directory)
{
    int at = FindDirectory(directory);
    if (at >= 0) return at;
    size_t count = DirectoryPool().Count(m_dirList);
    if (count > UINT16_MAX) return -1;
    MixNameKey* node = DirectoryPool().Append(m_dirList);
    if (!node) return -1;
    *node = MakeMixNameKey(directory);
    return int(count);
}

bool CFilesHolder::AddFile(std::string_view entryName, const MixEntry* entry)
{
    if (!IsValid()) return false;
    std::string dir = NormalisedDirectory(entryName);
    FileNode* node = FilePool().Append(m_fileList);
    if (!node) return false;
    int d = AddDirectory(dir);
    if (d < 0) {
        FilePool().RemoveLast(m_fileList);
        return false;
    }
    node->key = MakeMixNameKey(FileName(entryName));
    node->directory = uint16_t(d);
    node->entry = entry;
    return true;
}

const MixEntry* CFilesHolder::FindFile(std::string_view path) const
{
    if (!IsValid()) return nullptr;
    int d = FindDirectory(NormalisedDirectory(path));
    if (d < 0 || FilePool().Count(m_fileList) == 0) return nullptr;
    MixNameKey key = MakeMixNameKey(FileName(path));
    const FileNode* n = FilePool().FindFirst(
        m_fileList, [&](const FileNode& f) { return f.directory == uint16_t(d) && f.key == key; });
    return n ? n->entry : nullptr;
}

size_t CFilesHolder::FileCount() const { return FilePool().Count(m_fileList); }
