// The RAM drive and its ".pak" packages.
#include "libs/iolib/RamDrive.h"

#include <cstring>

#include "libs/genericlib/ByteReader.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/EnFile.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/String.h"

namespace {

// Keeps whole files in one linked list and finds them by name, treating letter case and the two
// slash kinds alike. Load looks for the name first and otherwise passes the opened file to
// LoadFrom, which stores it as one block or, for a package, has LoadPackage make one entry for
// each member. AddFile creates the entries, and FreeFile unlinks them and releases their data. The
// helpers FindLocked, FreeFile, FreeWithMembers and DropReference take no lock themselves, so
// their caller must hold m_lock.
bool SameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const char x = a[i] == '/' ? '\\' : ZUN::UpperAscii(a[i]);
        const char y = b[i] == '/' ? '\\' : ZUN::UpperAscii(b[i]);
        if (x != y) return false;
    }
    return true;
}

constexpr size_t kPakHeader = 8;
constexpr uint32_t kRecordFixed = 20;

} // namespace

CXR_RamDrive::CXR_RamDrive()
{
    uint32_t sector = ZUN::GetBytesPerSector();
    if (sector == 0) sector = 512;
    // Rounds 32768 up to a whole number of sectors: 512-byte sectors leave it at 32768, while a
    // 65536-byte sector gives (32768 + 65535) / 65536 = 1 sector, so 65536.
    m_blockSize = ((kMinBlockSize + sector - 1) / sector) * sector;
    m_lock.Init();
}

CXR_RamDrive* CXR_RamDrive::GetInstance()
{
    // Made on first use and never deleted, so it can still be used while other static objects are
    // being destroyed.
    static CXR_RamDrive* s_drive = new CXR_RamDrive();
    return s_drive;
}

bool CXR_RamDrive::IsPackageName(const char* name)
{
    // Both tests respect letter case and may match anywhere in the name: "Pak\cars.pak" is a
    // package, while "Data\cars.pak" is loaded as a plain file.
    return name && std::strstr(name, "Pak") && std::strstr(name, ".pak");
}

CXR_RamDriveFile* CXR_RamDrive::FindLocked(const char* name, bool wholeName)
{
    if (!name) return nullptr;
    std::string_view n(name);
    if (!wholeName) {
        // Everything up to the last colon is dropped, so "a:b:Cars\x.dds" looks for "Cars\x.dds".
        size_t colon = n.rfind(':');
        if (colon != std::string_view::npos) n.remove_prefix(colon + 1);
    }
    for (CXR_RamDriveFile* f = m_pFirst; f; f = f->m_pNext)
        if (SameName(f->m_name, n)) return f;
    return nullptr;
}

CXR_RamDriveFile* CXR_RamDrive::Find(const char* name)
{
    ScopedCriticalSection g(m_lock);
    return FindLocked(name, false);
}

bool CXR_RamDrive::Exists(const char* name)
{
    ScopedCriticalSection g(m_lock);
    return FindLocked(name, true) != nullptr;
}

const void* CXR_RamDrive::GetFileData(const char* name, int64_t* size)
{
    ScopedCriticalSection g(m_lock);
    CXR_RamDriveFile* f = FindLocked(name, false);
    // A package entry holds no data of its own, so it gives null and 0 just as an absent file
    // does.
    if (size) *size = f ? f->m_size : 0;
    return f ? f->m_pData : nullptr;
}

size_t CXR_RamDrive::GetFileCount()
{
    ScopedCriticalSection g(m_lock);
    size_t n = 0;
    for (CXR_RamDriveFile* f = m_pFirst; f; f = f->m_pNext) ++n;
    return n;
}

bool CXR_RamDrive::AddFile(const char* name, void* data, int64_t size, int32_t category, CXR_RamDriveFile** out)
{
    if (!name) return false;
    ScopedCriticalSection g(m_lock);
    CXR_RamDriveFile* f = FindLocked(name, true);
    if (!f) {
        f = new CXR_RamDriveFile();
        f->m_name = name;
        f->m_refCount = 1;
        f->m_category = category;
        f->m_pDrive = this;
        // Walks to the tail, so the list keeps the order in which files were added. For an empty
        // list, link still points at m_pFirst, which then receives the new entry.
        CXR_RamDriveFile** link = &m_pFirst;
        CXR_RamDriveFile* last = nullptr;
        while (*link) {
            last = *link;
            link = &(*link)->m_pNext;
        }
        *link = f;
        f->m_pPrev = last;
    } else if (f->m_pData != data) {
        // The old block is released only when a different one replaces it; passing the same
        // pointer again just updates the size.
        MemFreeAligned(f->m_pData);
    }
    f->m_pData = data;
    f->m_size = data ? size : 0;
    if (out) *out = f;
    return true;
}

void CXR_RamDrive::FreeFile(CXR_RamDriveFile* f)
{
    if (f->m_pPackage && f->m_pPackage->m_pPak) {
        auto& members = f->m_pPackage->m_pPak->m_members;
        // The place is nulled and not erased, because m_filling indexes this vector while
        // LoadPackage is still streaming into it.
        for (auto& m : members)
            if (m == f) m = nullptr;
    }
    // Members stay in the list when only their package is freed; their link back is cleared, as it
    // would otherwise point at a deleted entry.
    if (f->m_pPak) {
        for (CXR_RamDriveFile* m : f->m_pPak->m_members)
            if (m && m->m_pPackage == f) m->m_pPackage = nullptr;
        delete f->m_pPak;
    }
    if (f->m_pPrev) f->m_pPrev->m_pNext = f->m_pNext;
    else m_pFirst = f->m_pNext;
    if (f->m_pNext) f->m_pNext->m_pPrev = f->m_pPrev;
    MemFreeAligned(f->m_pData);
    delete f;
}

void CXR_RamDrive::FreeWithMembers(CXR_RamDriveFile* f)
{
    if (f->m_pPak) {
        // Works on a copy because FreeFile nulls places in the original. The members go first,
        // since freeing the package deletes its member list.
        std::vector<CXR_RamDriveFile*> members = f->m_pPak->m_members;
        for (CXR_RamDriveFile* m : members)
            if (m && m != f) FreeFile(m);
    }
    FreeFile(f);
}

void CXR_RamDrive::DropReference(CXR_RamDriveFile* f)
{
    if (--f->m_refCount <= 0) FreeFile(f);
}

bool CXR_RamDrive::Unload(const char* name)
{
    ScopedCriticalSection g(m_lock);
    CXR_RamDriveFile* f = FindLocked(name, false);
    if (!f) return false;
    if (f->m_pPak) {
        // Names are collected first and looked up again one by one, because DropReference can free
        // a member and null its place in m_members.
        std::vector<std::string> names;
        for (CXR_RamDriveFile* m : f->m_pPak->m_members)
            if (m) names.push_back(m->m_name);
        for (const std::string& n : names)
            if (CXR_RamDriveFile* m = FindLocked(n.c_str(), true); m && m != f) DropReference(m);
    }
    DropReference(f);
    return true;
}

// Members receive their package's category when loaded, so both go in the same call. Each restart
// follows the removal of one entry, so the loop ends.
void CXR_RamDrive::UnloadCategory(int32_t category)
{
    ScopedCriticalSection g(m_lock);
    for (CXR_RamDriveFile* f = m_pFirst; f;) {
        CXR_RamDriveFile* next = f->m_pNext;
        if (f->m_category == category) {
            FreeFile(f);
            next = m_pFirst; // the list changed: start over (freed files are gone from it)
        }
        f = next;
    }
}

void CXR_RamDrive::UnloadAll()
{
    ScopedCriticalSection g(m_lock);
    while (m_pFirst) FreeFile(m_pFirst);
}

bool CXR_RamDrive::RemoveFile(const char* name)
{
    ScopedCriticalSection g(m_lock);
    CXR_RamDriveFile* f = FindLocked(name, false);
    if (!f) return false;
    FreeWithMembers(f);
    return true;
}

bool CXR_RamDrive::Load(const char* name, int32_t category)
{
    if (!name) return false;
    {
        // The lock covers only the lookup, so other threads can use the drive while this one opens
        // and reads the file.
        ScopedCriticalSection g(m_lock);
        if (CXR_RamDriveFile* f = FindLocked(name, false)) {
            ++f->m_refCount;
            return true;
        }
    }
    CEnFile file;
    if (!file.Open(name, "rb", 0, false)) return false;
    return LoadFrom(name, file, category);
}

bool CXR_RamDrive::LoadFrom(const char* name, CEnFile& file, int32_t category)
{
    if (!name) return false;
    if (IsPackageName(name)) return LoadPackage(name, file, category);
    int64_t size = 0;
    uint8_t* data = ReadWholeFileBlock(file, &size);
    // Once the block is read, AddFile takes ownership of it; it fails only for a null name, which
    // was ruled out above, so the block is not lost.
    return data && AddFile(name, data, size, category);
}

// The header is 4 skipped bytes and a record count, then the records: a length that counts itself,
// 4 skipped bytes, the member's size, 8 skipped bytes and a zero-terminated name. A record of
// length 30 thus leaves 30 - 20 = 10 bytes for the name and its terminator.
bool CXR_RamDrive::ParsePackageHeader(const uint8_t* block, size_t blockSize, int64_t packageSize,
                                      std::vector<RamPakMember>& members, size_t& headerSize)
{
    members.clear();
    ZUN::ByteReader r(block, blockSize);
    r.Skip(4);
    uint32_t count = r.ReadU32();
    if (r.Failed()) return false;
    // Every record takes at least 21 bytes of the block.
    if (count > (blockSize - kPakHeader) / (kRecordFixed + 1)) return false;
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t length = r.ReadU32();
        // The 4 length bytes are already consumed, so only length - 4 must still be there. The
        // lower bound also keeps length - kRecordFixed from wrapping.
        if (r.Failed() || length < kRecordFixed + 1 || length - 4 > r.Remaining()) return false;
        r.Skip(4);
        RamPakMember m;
        m.size = r.ReadU32();
        r.Skip(8);
        const uint8_t* nameBytes = r.Current();
        size_t nameField = length - kRecordFixed;
        if (!r.Skip(nameField)) return false;
        // The terminator must lie inside the record's own name field; bytes after it are ignored.
        const void* zero = std::memchr(nameBytes, 0, nameField);
        if (!zero) return false;
        m.name.assign(reinterpret_cast<const char*>(nameBytes), size_t(static_cast<const uint8_t*>(zero) - nameBytes));
        if (m.name.empty()) return false;
        // The drive holds one entry per name, so a second member of the same name would replace
        // the first one's buffer in AddFile.
        for (const RamPakMember& earlier : members)
            if (SameName(earlier.name, m.name)) return false;
        total += m.size;
        members.push_back(std::move(m));
    }
    headerSize = r.Position();
    // The members' bytes follow the header directly: a 1000-byte package with a 68-byte header can
    // hold members of 932 bytes in total.
    return packageSize >= 0 && total <= uint64_t(packageSize) - headerSize;
}

bool CXR_RamDrive::LoadPackage(const char* name, CEnFile& file, int32_t category)
{
    int64_t packageSize = file.GetSize();
    uint8_t* block = static_cast<uint8_t*>(MemAllocAligned(m_blockSize, 32));
    if (!block) return false;
    int64_t first = file.Read(block, 1, m_blockSize);
    std::vector<RamPakMember> records;
    size_t headerSize = 0;
    if (first <= 0 || !ParsePackageHeader(block, size_t(first), packageSize, records, headerSize)) {
        MemFreeAligned(block);
        return false;
    }
    // Every member's memory first, so that a package that cannot be held changes nothing.
    std::vector<void*> buffers;
    bool ok = true;
    for (const RamPakMember& m : records) {
        // An empty member still gets one byte, so that null here can only mean that memory ran
        // out.
        void* data = MemAllocAligned(m.size ? m.size : 1, 32);
        if (!data) {
            ok = false;
            break;
        }
        buffers.push_back(data);
    }
    CXR_RamDriveDataPak* pak = nullptr;
    if (ok) {
        // The name checks and the additions share one lock, so no other thread can add a clashing
        // name in between. AddFile takes m_lock again inside, which needs a lock its own thread
        // can re-enter.
        ScopedCriticalSection g(m_lock);
        // A package or a member named like a file already loaded (or a member named like its
        // package) is refused whole: nothing loaded is replaced or freed.
        ok = !FindLocked(name, true);
        for (size_t i = 0; ok && i < records.size(); ++i)
            ok = !SameName(records[i].name, name) && !FindLocked(records[i].name.c_str(), true);
        if (ok) {
            CXR_RamDriveFile* package = nullptr;
            AddFile(name, nullptr, 0, category, &package);
            package->m_pPak = pak = new CXR_RamDriveDataPak();
            for (size_t i = 0; i < records.size(); ++i) {
                CXR_RamDriveFile* member = nullptr;
                AddFile(records[i].name.c_str(), buffers[i], records[i].size, package->m_category, &member);
                member->m_pPackage = package;
                pak->m_members.push_back(member);
            }
            buffers.clear(); // the drive owns them now
        }
    }
    // Frees what was allocated when an allocation failed or a name was refused; after a successful
    // hand-over the list is empty.
    for (void* unused : buffers) MemFreeAligned(unused);
    // Streams the members' bytes in package order.
    auto fill = [&](const uint8_t* bytes, int64_t n) {
        ScopedCriticalSection g(m_lock);
        // A piece may span several members: with sizes 100 and 50, a piece of 120 bytes fills the
        // first, moves on and leaves m_filled at 20 in the second.
        while (n > 0 && pak->m_filling < pak->m_members.size()) {
            CXR_RamDriveFile* m = pak->m_members[pak->m_filling];
            int64_t room = m ? m->m_size - pak->m_filled : 0;
            int64_t take = room < n ? room : n;
            if (m && take > 0) std::memcpy(static_cast<uint8_t*>(m->m_pData) + pak->m_filled, bytes, size_t(take));
            bytes += take;
            n -= take;
            pak->m_filled += take;
            if (!m || pak->m_filled >= m->m_size) {
                ++pak->m_filling;
                pak->m_filled = 0;
            }
        }
    };
    if (ok) {
        // The first block usually reaches past the header, and those bytes already belong to the
        // members.
        fill(block + headerSize, first - int64_t(headerSize));
        for (;;) {
            int64_t got = file.Read(block, 1, m_blockSize);
            // The end of the file and a read error both stop here; whether the package is complete
            // is decided by m_filling below.
            if (got <= 0) break;
            fill(block, got);
        }
        ScopedCriticalSection g(m_lock);
        // Skip members of size 0 that the last bytes did not reach.
        while (pak->m_filling < pak->m_members.size() && pak->m_members[pak->m_filling] &&
               pak->m_members[pak->m_filling]->m_size == 0)
            ++pak->m_filling;
        ok = pak->m_filling >= pak->m_members.size();
    }
    MemFreeAligned(block);
    if (!ok && pak) {
        // A package that could not be read whole leaves nothing of its own behind.
        ScopedCriticalSection g(m_lock);
        // Looked up again because the lock was released in between; comparing m_pPak makes sure
        // that the entry is the one made by this call.
        CXR_RamDriveFile* p = FindLocked(name, true);
        if (p && p->m_pPak == pak) FreeWithMembers(p);
    }
    return ok;
}
