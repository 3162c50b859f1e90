// Archive name index over the shared node pools, with hash buckets set aside per list head.
#include "libs/iolib/FilesHolder.h"

#include <cstring>
#include <string>

#include "libs/genericlib/PathUtils.h"
#include "platform/engine/Hash.h"
#include "platform/engine/String.h"

namespace {

char Upper(char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; }

// Splits the text just past its middle and hashes the two parts separately: 10 characters give
// parts of 6 and 4. With 2 characters or fewer the first part takes everything and the second hash
// is of no characters. The text must already be upper case, or equal names would get different
// keys.
MixNameKey KeyOfUpper(const char* upper, size_t n)
{
    size_t half = n / 2;
    size_t firstLen = half + 1 < n ? half + 1 : n;
    MixNameKey k;
    k.first = ZUN::Hash32(upper, firstLen);
    k.second = ZUN::Hash32(upper + firstLen, n - firstLen);
    return k;
}

// Builds an upper-cased text in a buffer on the stack (a heap one for very long names) and
// gives its key: look-ups happen on every open and allocate nothing.
class KeyText {
public:
    void Add(char c) { Grow(1)[0] = c == '/' ? '\\' : Upper(c); }
    void Add(std::string_view text)
    {
        char* at = Grow(text.size());
        for (size_t i = 0; i < text.size(); ++i) at[i] = text[i] == '/' ? '\\' : Upper(text[i]);
    }
    MixNameKey Key() const { return KeyOfUpper(Data(), m_size); }
    size_t Size() const { return m_size; }
    char Front() const { return Data()[0]; }
    // Moves the start instead of the characters. Call it only when Size() is not 0.
    void DropFront() { ++m_start; --m_size; }

private:
    const char* Data() const { return (m_heap.empty() ? m_stack : m_heap.data()) + m_start; }
    char* Grow(size_t n)
    {
        size_t used = m_start + m_size;
        if (m_heap.empty() && used + n > sizeof m_stack) m_heap.assign(m_stack, used);
        if (!m_heap.empty()) m_heap.resize(used + n);
        m_size += n;
        return (m_heap.empty() ? m_stack : m_heap.data()) + used;
    }
    char m_stack[512];
    std::string m_heap;
    size_t m_start = 0;
    size_t m_size = 0;
};

// The keys of a path's folder part (no drive, no leading separator, '\\' separators, upper
// case, a trailing separator when not empty) and of its file name and extension (upper case).
void PathKeys(std::string_view path, MixNameKey& directory, MixNameKey& file)
{
    std::string_view folder, name, ext;
    GenericLib::SplitPath(path, nullptr, &folder, &name, &ext);
    KeyText d;
    d.Add(folder);
    if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') d.Add('\\');
    // Comes after the trailing separator is settled, so a folder that is just "\" ends up empty
    // and "\a.txt" falls in the same directory as "a.txt".
    if (d.Size() && d.Front() == '\\') d.DropFront();
    directory = d.Key();
    KeyText f;
    f.Add(name);
    if (!ext.empty() && ext.front() != '.') f.Add('.');
    f.Add(ext);
    file = f.Key();
}

// The directory is mixed in so that one file name used in many directories spreads over the
// buckets. The mask at the end works only when `buckets` is a power of two.
size_t Bucket(const MixNameKey& key, uint32_t directory, size_t buckets)
{
    uint32_t h = key.first * 0x9E3779B1u ^ key.second ^ directory * 0x85EBCA77u;
    // The mask keeps just the low bits (10 of them for 1024 buckets), so the high bits are folded
    // into them first.
    h ^= h >> 15;
    return size_t(h) & (buckets - 1);
}

// One zeroed block per node type serves all list heads and is never freed. `perList` counts only
// on the first call, so each node type must always pass the same value. If the allocation fails,
// null is kept and every later call gets null as well.
template <typename Node>
Node** BucketStore(size_t perList)
{
    static Node** s_store = [perList] {
        auto** store = static_cast<Node**>(MemAllocAligned(sizeof(Node*) * perList * CFilesHolder::kListHeads, 32));
        if (store) std::memset(store, 0, sizeof(Node*) * perList * CFilesHolder::kListHeads);
        return store;
    }();
    return s_store;
}

} // namespace

// No separator is added or dropped here. A directory must come in the form PathKeys builds, such
// as "Menu\Text\" with its trailing separator, to match the directories added through AddFile.
MixNameKey MakeMixNameKey(std::string_view text)
{
    std::string upper = ZUN::ToUpperAscii(text);
    return KeyOfUpper(upper.data(), upper.size());
}

TListPool<CFilesHolder::DirectoryNode>& CFilesHolder::DirectoryPool()
{
    static TListPool<DirectoryNode> s_pool(kListHeads, kMaxDirectories);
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

// Each list head owns a fixed slice of the store: with 1024 buckets per list, head 3 would own
// slots 3072 to 4095. Null when the store or the list is missing.
CFilesHolder::DirectoryNode** CFilesHolder::DirectoryBuckets() const
{
    DirectoryNode** store = BucketStore<DirectoryNode>(kDirectoryBuckets);
    return store && m_dirList >= 0 ? store + size_t(m_dirList) * kDirectoryBuckets : nullptr;
}

CFilesHolder::FileNode** CFilesHolder::FileBuckets() const
{
    FileNode** store = BucketStore<FileNode>(kFileBuckets);
    return store && m_fileList >= 0 ? store + size_t(m_fileList) * kFileBuckets : nullptr;
}

// An index needs both lists and both bucket slices. If one of them is missing, both lists go back
// and the two numbers become -1, which the other methods check before they touch the buckets.
CFilesHolder::CFilesHolder()
{
    m_dirList = DirectoryPool().TakeList();
    m_fileList = FilePool().TakeList();
    // The buckets of these heads may still chain the nodes of an index released before.
    if (DirectoryNode** d = DirectoryBuckets()) std::memset(d, 0, sizeof(DirectoryNode*) * kDirectoryBuckets);
    if (FileNode** f = FileBuckets()) std::memset(f, 0, sizeof(FileNode*) * kFileBuckets);
    if (!DirectoryBuckets() || !FileBuckets()) {
        DirectoryPool().ReleaseList(m_dirList);
        FilePool().ReleaseList(m_fileList);
        m_dirList = m_fileList = -1;
    }
}

CFilesHolder::~CFilesHolder()
{
    DirectoryPool().ReleaseList(m_dirList);
    FilePool().ReleaseList(m_fileList);
}

// Only keys are compared, as the nodes hold no names. The validity check must come first, because
// the bucket pointer is null without a list.
int CFilesHolder::FindDirectoryKey(const MixNameKey& key) const
{
    if (!IsValid()) return -1;
    for (const DirectoryNode* n = DirectoryBuckets()[Bucket(key, 0, kDirectoryBuckets)]; n; n = n->hashNext)
        if (n->key == key) return n->index;
    return -1;
}

int CFilesHolder::FindDirectory(std::string_view directory) const
{
    return FindDirectoryKey(MakeMixNameKey(directory));
}

int CFilesHolder::AddDirectoryKey(const MixNameKey& key)
{
    int at = FindDirectoryKey(key);
    if (at >= 0 || !IsValid()) return at;
    // The count before the append is the new directory's index, so indexes run from 0 in the order
    // of adding.
    size_t count = DirectoryPool().Count(m_dirList);
    // File nodes store the index in 16 bits: 65535 is the last one that fits, and the directory
    // after it is refused.
    if (count > UINT16_MAX) return -1;
    DirectoryNode* node = DirectoryPool().Append(m_dirList);
    if (!node) return -1;
    node->key = key;
    node->index = uint16_t(count);
    DirectoryNode*& head = DirectoryBuckets()[Bucket(key, 0, kDirectoryBuckets)];
    node->hashNext = head;
    head = node;
    return int(count);
}

int CFilesHolder::AddDirectory(std::string_view directory) { return AddDirectoryKey(MakeMixNameKey(directory)); }

// The file node is taken before the directory is added, so a full file pool leaves no new
// directory behind. If the directory then fails, the node is taken off again, so no node without a
// key stays in the list.
bool CFilesHolder::AddFile(std::string_view entryName, const MixEntry* entry)
{
    if (!IsValid()) return false;
    FileNode* node = FilePool().Append(m_fileList);
    if (!node) return false;
    MixNameKey dirKey, fileKey;
    PathKeys(entryName, dirKey, fileKey);
    int d = AddDirectoryKey(dirKey);
    if (d < 0) {
        FilePool().RemoveLast(m_fileList);
        return false;
    }
    node->key = fileKey;
    node->directory = uint16_t(d);
    // Only the pointer is kept, so the record must stay in place for as long as the index is used.
    node->entry = entry;
    // A name added again stays in the list but out of its bucket: the first one is found.
    FileNode*& head = FileBuckets()[Bucket(node->key, uint32_t(d), kFileBuckets)];
    for (const FileNode* n = head; n; n = n->hashNext)
        if (n->directory == node->directory && n->key == node->key) return true;
    node->hashNext = head;
    head = node;
    return true;
}

const MixEntry* CFilesHolder::FindFile(std::string_view path) const
{
    if (!IsValid()) return nullptr;
    MixNameKey dirKey, key;
    PathKeys(path, dirKey, key);
    // A directory that is not in the index settles the matter without a look at the files.
    int d = FindDirectoryKey(dirKey);
    if (d < 0) return nullptr;
    for (const FileNode* n = FileBuckets()[Bucket(key, uint32_t(d), kFileBuckets)]; n; n = n->hashNext)
        if (n->directory == uint16_t(d) && n->key == key) return n->entry;
    return nullptr;
}

// Counts the nodes in the list, so a name added twice counts twice although FindFile only ever
// gives the first.
size_t CFilesHolder::FileCount() const { return FilePool().Count(m_fileList); }
