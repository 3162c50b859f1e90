// Asynchronous files: the open, read, seek and close chains over the engine's asynchronous
// files, in whole sectors for stored archive entries.
#include "libs/iolib/EnAsyncFile.h"

#include <cstring>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/iolib/RawInflater.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/FileSystem.h"

namespace {

// The engine is asked on the first call and the answer is kept for the whole run; 512 stands in
// when it reports 0.
int64_t SectorSize()
{
    static const int64_t s_sector = ZUN::GetBytesPerSector() ? int64_t(ZUN::GetBytesPerSector()) : 512;
    return s_sector;
}

// With sectors of 512 bytes, 1000 goes down to 512 and up to 1024; a multiple of the sector stays
// as it is in both.
int64_t AlignDown(int64_t v) { return v - v % SectorSize(); }
int64_t AlignUp(int64_t v) { return ((v + SectorSize() - 1) / SectorSize()) * SectorSize(); }

} // namespace

CEnAsyncFile::CEnAsyncFile() { SectorSize(); }

// Unlike Close, this reports no completion to the owner. The buffers go last, once the engine file
// is closed.
CEnAsyncFile::~CEnAsyncFile()
{
    std::unique_lock<std::recursive_mutex> g(m_mutex);
    CloseEngineFile(g);
    FreeBuffers();
}

void CEnAsyncFile::Release() { MemDeleteObject(this); }

void CEnAsyncFile::SetCompletion(CompletionFn completion, void* data)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    m_pfnCompletion = completion;
    m_pCompletionData = data;
}

// Sends the file's size in two 32-bit halves and a failure as a bit within the code. It runs with
// m_mutex held; the lock is recursive, so the callback can start the next Read or Seek on the same
// thread.
void CEnAsyncFile::Report(uint32_t code, int32_t value, bool failed)
{
    if (!m_pfnCompletion) return;
    uint64_t size = uint64_t(m_kind == Kind::Disk ? m_diskSize : m_entry.size);
    m_pfnCompletion(this, uint32_t(size), uint32_t(size >> 32), value, code | (failed ? ZUN::kAsyncFailureBit : 0u),
                    m_pCompletionData);
}

void CEnAsyncFile::CloseEngineFile(std::unique_lock<std::recursive_mutex>& g)
{
    if (!m_pEngineFile) return;
    ZUN::GFile* f = m_pEngineFile;
    // Cleared before the lock is let go, so that calls from other threads find no engine file to
    // work on during the close.
    m_pEngineFile = nullptr;
    // The close waits for the reads still queued, whose completions take this lock: it is let go
    // meanwhile, and those completions find the file closing and start nothing more. When the
    // close returns nothing reads into the buffers any more, so they can be freed.
    m_bClosing = true;
    g.unlock();
    ZUN::fcloseA(f);
    // The lock is taken back before the flag drops, so no completion can slip in between.
    g.lock();
    m_bClosing = false;
}

void CEnAsyncFile::FreeBuffers()
{
    MemFreeAligned(m_pSector);
    MemFreeAligned(m_pBlock);
    MemFreeAligned(m_pContent);
    m_pSector = m_pBlock = m_pContent = nullptr;
    // A position of -1 marks the sector buffer as holding nothing usable, which Read and Seek test
    // before they use it.
    m_sectorPos = -1;
    m_sectorFill = m_sectorOffset = 0;
    m_contentSize = m_readPos = 0;
}

bool CEnAsyncFile::IsOpen() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // A compressed entry gives up its engine file once it is inflated and lives on in m_pContent,
    // so either one counts as open. An open still in progress counts too.
    return m_pEngineFile != nullptr || m_pContent != nullptr;
}

bool CEnAsyncFile::StartEngineOpen(const std::string& path, Kind kind)
{
    // EngineCompletion picks its handler by m_kind, so the kind must be set before the call that
    // can bring a completion.
    m_kind = kind;
    ZUN::GFile* f = CMixerFileSystem::OpenOnDefaultAsync(path.c_str(), "rb", &CEnAsyncFile::EngineCompletion, this);
    m_pEngineFile = f;
    if (!f) m_kind = Kind::None;
    return f != nullptr;
}

bool CEnAsyncFile::OpenDisk(const char* name)
{
    // The variants are tried in order until one starts. A failure reported later by completion
    // does not lead to the next variant.
    FileVariants v = MakeFileVariants(name, true, GetLanguageFolder());
    for (int i = 0; i < v.count; ++i)
        if (StartEngineOpen(v.paths[i], Kind::Disk)) return true;
    return false;
}

bool CEnAsyncFile::OpenArchiveEntry(const char* name)
{
    std::string_view folder, base, ext;
    GenericLib::SplitPath(name, nullptr, &folder, &base, &ext);
    std::string dir(folder);
    std::string file = std::string(base) + std::string(ext);
    const MixEntry* entry = nullptr;
    CMixerRTLib* lib = FindArchiveHolding(dir, file, GetLanguageFolder(), &entry);
    if (!lib) return false;
    // A library returned by the search carries a use, which has to be given back on this path as
    // well.
    if (!entry) {
        lib->ReleaseUse();
        return false;
    }
    // The entry and the archive's path are copied while the use is held, because neither may be
    // relied on after ReleaseUse.
    m_entry = *entry;
    std::string archive = lib->GetPath();
    lib->ReleaseUse();
    // An external entry is a loose file of its own, so it runs as a disk file and the archive
    // offsets play no part.
    if (m_entry.external) {
        const std::string plain = dir + file;
        std::string_view entryPath = plain;
        if (!entryPath.empty() && (entryPath[0] == '\\' || entryPath[0] == '/')) entryPath.remove_prefix(1);
        return StartEngineOpen(LooseEntryPath(archive.c_str(), entryPath), Kind::Disk);
    }
    return StartEngineOpen(archive, m_entry.compressed ? Kind::Compressed : Kind::Stored);
}

// Closes what was open before, which reports kAsyncClosed for it. True means only that an open has
// started; its outcome arrives with kAsyncOpened.
bool CEnAsyncFile::Open(const char* name, const char* mode, int source, bool)
{
    std::unique_lock<std::recursive_mutex> g(m_mutex);
    if (m_bClosing) return false; // another thread is closing this file
    CloseLocked(g);
    m_name.clear();
    if (!name || !*name) return false;
    int src = source != kFileSourceDefault ? source : GetGlobalFileSource();
    bool ok = false;
    switch (src) {
    case kFileSourceArchives:
        ok = OpenArchiveEntry(name) || OpenDisk(name);
        break;
    case kFileSourceDisk: ok = OpenDisk(name); break;
    case kFileSourceDiskThenArchives: ok = OpenDisk(name) || OpenArchiveEntry(name); break;
    case kFileSourceArchivesThenDisk: ok = OpenArchiveEntry(name) || OpenDisk(name); break;
    default: break;
    }
    if (ok) m_name = name;
    return ok;
}

void CEnAsyncFile::EngineCompletion(ZUN::GFile* file, uint32_t low, uint32_t high, int32_t result, uint32_t operation,
                                    void* data)
{
    uint32_t code = operation & ~ZUN::kAsyncFailureBit;
    // An engine file's close is reported after this object let go of it, maybe after it was
    // deleted: the object is not touched.
    if (code == ZUN::kAsyncClosed) return;
    CEnAsyncFile* self = static_cast<CEnAsyncFile*>(data);
    // Open holds this lock until m_pEngineFile is assigned, so a completion on another thread
    // waits and then sees the file.
    std::lock_guard<std::recursive_mutex> g(self->m_mutex);
    if (self->m_bClosing) return;
    bool failed = (operation & ZUN::kAsyncFailureBit) != 0 || result == ZUN::kFileStatusFailed;
    // The two halves form one 64-bit value, which the archive handlers take as the number of bytes
    // read.
    int64_t value = int64_t(uint64_t(low) | uint64_t(high) << 32);
    switch (self->m_kind) {
    case Kind::Disk: self->OnDisk(code, failed); break;
    case Kind::Stored: self->OnStored(file, code, failed, value); break;
    case Kind::Compressed: self->OnCompressed(file, code, failed, value); break;
    default: break;
    }
}

void CEnAsyncFile::OnDisk(uint32_t code, bool failed)
{
    switch (code) {
    case ZUN::kAsyncOpened:
        m_diskSize = m_pEngineFile ? ZUN::fsizeA(m_pEngineFile) : 0;
        Report(ZUN::kAsyncOpened, 0, failed);
        break;
    // The value reported is the element count that Read was asked for, not a count of what
    // arrived.
    case ZUN::kAsyncRead: Report(ZUN::kAsyncRead, int32_t(m_diskCount), failed); break;
    case ZUN::kAsyncSeeked: Report(ZUN::kAsyncSeeked, 0, failed); break;
    default: break;
    }
}

// Drives stored entries step by step. An open and a seek outside the buffered sector both run as
// an engine seek followed by a read of one sector; the pending flags tell which of the two to
// report at the end. For caller reads, m_bReadToSector tells whether the bytes went to the sector
// buffer or to the destination. m_aligned follows the engine's position, m_logical the caller's.
void CEnAsyncFile::OnStored(ZUN::GFile* f, uint32_t code, bool failed, int64_t value)
{
    const int64_t sector = SectorSize();
    switch (code) {
    case ZUN::kAsyncOpened:
        if (failed) {
            Report(ZUN::kAsyncOpened, 0, true);
            return;
        }
        m_pSector = static_cast<unsigned char*>(MemAllocAligned(size_t(sector), 32));
        if (!m_pSector) {
            Report(ZUN::kAsyncOpened, 0, true);
            return;
        }
        m_logical = m_entry.dataOffset;
        // With sectors of 512, an entry at 1300 gives an aligned position of 1024 and an offset of
        // 276 into that sector.
        m_aligned = AlignDown(m_entry.dataOffset);
        if (m_entry.dataOffset != 0) {
            m_bOpenPending = true;
            m_sectorPos = m_aligned;
            m_sectorOffset = m_entry.dataOffset - m_aligned;
            ZUN::fseekA(f, m_aligned, 0);
        } else {
            // An entry at offset 0 is already on a sector boundary, so the open is complete
            // without a seek or a first sector.
            Report(ZUN::kAsyncOpened, 0, false);
        }
        return;
    case ZUN::kAsyncSeeked:
        if (failed) {
            // The flag is saved before both are cleared, because it decides whether an open or a
            // seek is reported as failed.
            bool open = m_bOpenPending;
            m_bOpenPending = m_bSeekPending = false;
            Report(open ? ZUN::kAsyncOpened : ZUN::kAsyncSeeked, 0, true);
            return;
        }
        // The engine now stands on the boundary; loading that sector brings the entry's unaligned
        // first bytes into memory.
        if (m_bOpenPending || m_bSeekPending) {
            m_bReadToSector = true;
            ZUN::freadA(m_pSector, 1, size_t(sector), f);
        } else {
            // With no flag pending, this is the answer to the engine seek that Seek issues for an
            // unknown origin.
            Report(ZUN::kAsyncSeeked, int32_t(EntryPosition()), false);
        }
        return;
    case ZUN::kAsyncRead: break;
    default: return;
    }

    // A failed read counts as no bytes, so m_aligned stays where it was.
    int64_t got = failed ? 0 : value;
    m_aligned += got;
    if (m_bOpenPending || m_bSeekPending) {
        bool open = m_bOpenPending;
        m_bOpenPending = m_bSeekPending = false;
        m_sectorFill = got;
        // The data ended before the wanted offset, so the buffer has nothing to offer the next
        // read.
        if (m_sectorOffset > m_sectorFill) m_sectorPos = -1;
        Report(open ? ZUN::kAsyncOpened : ZUN::kAsyncSeeked, open ? 0 : int32_t(EntryPosition()), failed);
        return;
    }
    if (m_bReadToSector) {
        // m_aligned has already moved past these bytes, so taking them off again gives the
        // sector's start.
        m_sectorPos = m_aligned - got;
        m_sectorFill = got;
        int64_t take = m_remaining < got ? m_remaining : got;
        std::memcpy(m_pDest, m_pSector, size_t(take));
        m_pDest += take;
        m_remaining -= take;
        m_logical += take;
        // What the caller did not need stays in the buffer, and this offset is where the next Read
        // picks it up.
        m_sectorOffset = take;
        if (m_sectorOffset >= m_sectorFill) m_sectorPos = -1;
        if (m_remaining == 0) {
            Report(ZUN::kAsyncRead, int32_t(m_count), failed);
        } else if (got == sector && !failed) {
            ZUN::freadA(m_pSector, 1, size_t(sector), f);
        } else {
            Report(ZUN::kAsyncRead, int32_t(m_count), true); // the archive ended inside the entry
        }
        return;
    }
    // Whole sectors straight into the destination.
    if (failed || got < m_direct) {
        Report(ZUN::kAsyncRead, int32_t(m_count), true);
        return;
    }
    m_pDest += got;
    m_remaining -= got;
    m_logical += got;
    // The engine has passed the buffered sector, so its content no longer matches the position.
    m_sectorPos = -1;
    if (m_remaining == 0) {
        Report(ZUN::kAsyncRead, int32_t(m_count), false);
    } else {
        // The rest is smaller than a sector and is fetched through the sector buffer, since the
        // engine is asked for whole sectors.
        m_bReadToSector = true;
        ZUN::freadA(m_pSector, 1, size_t(sector), f);
    }
}

// Chains open, seek, read and inflate, and reports kAsyncOpened once at the end or at the first
// failure. From then on Read and Seek work on m_pContent in memory, without an engine file.
void CEnAsyncFile::OnCompressed(ZUN::GFile* f, uint32_t code, bool failed, int64_t value)
{
    switch (code) {
    case ZUN::kAsyncOpened:
        if (failed) Report(ZUN::kAsyncOpened, 0, true);
        else ZUN::fseekA(f, AlignDown(m_entry.dataOffset), 0);
        return;
    case ZUN::kAsyncSeeked: {
        if (failed) {
            Report(ZUN::kAsyncOpened, 0, true);
            return;
        }
        int64_t start = AlignDown(m_entry.dataOffset);
        m_blockOffset = m_entry.dataOffset - start;
        // The read must cover the lead-in as well as the data. With sectors of 512, data at 1300
        // and 1000 stored bytes, it starts at 1024, the lead-in is 276 and the length is 1276
        // rounded up to 1536.
        int64_t length = AlignUp(m_blockOffset + m_entry.storedSize);
        m_pBlock = static_cast<unsigned char*>(MemAllocAligned(size_t(length ? length : 1), 32));
        if (!m_pBlock) {
            Report(ZUN::kAsyncOpened, 0, true);
            return;
        }
        ZUN::freadA(m_pBlock, 1, size_t(length), f);
        return;
    }
    case ZUN::kAsyncRead: {
        // Called from the file's own completion: the close cannot wait here, and nothing else
        // of the file is queued.
        if (f == m_pEngineFile) m_pEngineFile = nullptr;
        ZUN::fcloseA(f);
        // The rounded length may run past the archive's end, so a short read is fine as long as it
        // covers the stored data.
        bool ok = !failed && value >= m_blockOffset + m_entry.storedSize;
        if (ok) {
            // An empty entry still gets one byte, because a null m_pContent stands for a failed
            // open.
            m_pContent = static_cast<unsigned char*>(MemAllocAligned(size_t(m_entry.size ? m_entry.size : 1), 32));
            // The same raw deflate as synchronous reads, never writing past the entry's size.
            ok = m_pContent && InflateRawBlock(m_pBlock + m_blockOffset, size_t(m_entry.storedSize), m_pContent,
                                               size_t(m_entry.size)) == m_entry.size;
        }
        MemFreeAligned(m_pBlock);
        m_pBlock = nullptr;
        if (!ok) {
            MemFreeAligned(m_pContent);
            m_pContent = nullptr;
        }
        m_contentSize = ok ? m_entry.size : 0;
        m_readPos = 0;
        Report(ZUN::kAsyncOpened, 0, !ok);
        return;
    }
    default: return;
    }
}

// Returns the number of elements accepted; the outcome comes with kAsyncRead. For disk files and
// stored entries the buffer must stay valid until then. A stored entry keeps one request's state
// in m_pDest, m_count and m_remaining, so the next read must wait for that completion.
int64_t CEnAsyncFile::Read(void* buffer, int64_t size, int64_t count)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    // The division rejects a size and count whose product would overflow 64 bits, so the byte
    // counts below can be multiplied freely.
    if (size <= 0 || count <= 0 || count > INT64_MAX / size || !buffer) return 0;
    switch (m_kind) {
    case Kind::Disk:
        if (!m_pEngineFile) return 0;
        m_diskCount = count;
        ZUN::freadA(buffer, size_t(size), size_t(count), m_pEngineFile);
        return count;
    case Kind::Compressed: {
        // Only whole elements are delivered: with 10 bytes left and a size of 4, two are copied
        // and the position moves by 8.
        int64_t n = (m_contentSize - m_readPos) / size;
        if (count < n) n = count;
        if (n < 0) n = 0;
        if (n) std::memcpy(buffer, m_pContent + m_readPos, size_t(n * size));
        m_readPos += n * size;
        // The completion is reported before Read returns, and as a failure while there is no
        // content.
        Report(ZUN::kAsyncRead, int32_t(n), m_pContent == nullptr);
        return n;
    }
    case Kind::Stored: break;
    default: return 0;
    }
    if (!m_pEngineFile || !m_pSector) return 0;
    // The count is cut to what the entry still holds, so a read does not run on into the archive
    // bytes behind it.
    int64_t left = m_entry.size - EntryPosition();
    int64_t elements = left / size < count ? left / size : count;
    if (elements < 0) elements = 0;
    m_pDest = static_cast<unsigned char*>(buffer);
    m_count = elements;
    m_remaining = elements * size;
    // No engine operation follows for zero elements, so the completion has to be reported here.
    if (m_remaining == 0) {
        Report(ZUN::kAsyncRead, 0, false);
        return 0;
    }
    // Bytes left in the sector buffer go first. Once they are used up, the caller's position has
    // caught up with the engine's, and the engine reads go on from a sector boundary.
    if (m_sectorPos >= 0 && m_sectorOffset < m_sectorFill) {
        int64_t take = m_sectorFill - m_sectorOffset;
        if (m_remaining < take) take = m_remaining;
        std::memcpy(m_pDest, m_pSector + m_sectorOffset, size_t(take));
        m_sectorOffset += take;
        m_logical += take;
        m_pDest += take;
        m_remaining -= take;
        if (m_sectorOffset >= m_sectorFill) m_sectorPos = -1;
        if (m_remaining == 0) {
            Report(ZUN::kAsyncRead, int32_t(m_count), false);
            return elements;
        }
    }
    const int64_t sector = SectorSize();
    if (m_remaining < sector) {
        m_bReadToSector = true;
        ZUN::freadA(m_pSector, 1, size_t(sector), m_pEngineFile);
    } else {
        // Whole sectors go straight to the destination. Of 1300 bytes with sectors of 512, 1024
        // are read directly, and OnStored then fetches the last 276 through the buffer.
        m_bReadToSector = false;
        m_direct = (m_remaining / sector) * sector;
        ZUN::freadA(m_pDest, 1, size_t(m_direct), m_pEngineFile);
    }
    return elements;
}

// For archive entries, origin 0 counts from the start, 1 from the current position and 2 backwards
// from the end: offset 100 with origin 2 in an entry of 1000 bytes leads to 900. Targets outside
// the entry are clamped to its ends. For disk files the engine receives offset and origin
// unchanged.
bool CEnAsyncFile::Seek(int64_t offset, int origin)
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    switch (m_kind) {
    case Kind::Disk:
        if (!m_pEngineFile) return false;
        return ZUN::fseekA(m_pEngineFile, offset, origin) == 0;
    case Kind::Compressed: {
        int64_t target;
        if (origin == 0) target = offset;
        else if (origin == 1) target = m_readPos + offset;
        else if (origin == 2) target = offset > m_contentSize ? 0 : m_contentSize - offset;
        else return false;
        m_readPos = target < 0 ? 0 : target > m_contentSize ? m_contentSize : target;
        Report(ZUN::kAsyncSeeked, int32_t(m_contentSize), m_pContent == nullptr);
        return true;
    }
    case Kind::Stored: break;
    default: return false;
    }
    if (!m_pEngineFile) return false;
    int64_t target;
    if (origin == 0) target = m_entry.dataOffset + offset;
    else if (origin == 1) target = m_logical + offset;
    else if (origin == 2) target = m_entry.dataOffset + m_entry.size - offset;
    else {
        // An unknown origin leaves the caller's position alone; the engine seeks to where it
        // already stands, so a completion still arrives.
        ZUN::fseekA(m_pEngineFile, m_aligned, 0);
        return true;
    }
    int64_t end = m_entry.dataOffset + m_entry.size;
    if (target < m_entry.dataOffset) target = m_entry.dataOffset;
    if (target > end) target = end;
    // A target inside the buffered sector needs no engine operation. m_aligned stays put, because
    // the engine still stands behind that sector.
    if (m_sectorPos >= 0 && target >= m_sectorPos && target < m_sectorPos + m_sectorFill) {
        m_sectorOffset = target - m_sectorPos;
        m_logical = target;
        Report(ZUN::kAsyncSeeked, int32_t(EntryPosition()), false);
        return true;
    }
    m_logical = target;
    // Outside the buffer, the same steps as at the open follow: a seek to the boundary, then a
    // load of the sector. Target 1300 with sectors of 512 gives position 1024 and offset 276.
    m_sectorPos = AlignDown(target);
    m_sectorOffset = target - m_sectorPos;
    m_aligned = m_sectorPos;
    m_remaining = 0;
    // Set before the engine seek, because OnStored relies on it to load the sector and to report a
    // seek.
    m_bSeekPending = true;
    ZUN::fseekA(m_pEngineFile, m_sectorPos, 0);
    return true;
}

int64_t CEnAsyncFile::Tell() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    switch (m_kind) {
    case Kind::Disk: return m_pEngineFile ? ZUN::ftellA(m_pEngineFile) : 0;
    // The caller's position is returned; the engine's own runs ahead of it by what is still in the
    // sector buffer.
    case Kind::Stored: return EntryPosition();
    case Kind::Compressed: return m_readPos;
    default: return 0;
    }
}

int64_t CEnAsyncFile::GetSize() const
{
    std::lock_guard<std::recursive_mutex> g(m_mutex);
    if (m_kind == Kind::Disk) return m_pEngineFile ? ZUN::fsizeA(m_pEngineFile) : 0;
    // The size of an archive entry comes from its directory record, so it is known even before the
    // open completes.
    return m_kind == Kind::None ? 0 : m_entry.size;
}

// Both calls take the lock themselves. A file that is not open gives 0 for each and therefore
// counts as at its end.
bool CEnAsyncFile::IsEof() const { return Tell() >= GetSize(); }

bool CEnAsyncFile::Close()
{
    std::unique_lock<std::recursive_mutex> g(m_mutex);
    return CloseLocked(g);
}

// The caller must hold the lock through g, which CloseEngineFile releases for a while. False means
// that nothing was open or that another close is under way.
bool CEnAsyncFile::CloseLocked(std::unique_lock<std::recursive_mutex>& g)
{
    if (m_kind == Kind::None || m_bClosing) return false;
    // The size is taken while the engine file is still there, because the closing report below
    // sends it.
    if (m_kind == Kind::Disk && m_pEngineFile) m_diskSize = ZUN::fsizeA(m_pEngineFile);
    CloseEngineFile(g);
    FreeBuffers();
    m_bOpenPending = m_bSeekPending = false;
    m_logical = m_aligned = 0;
    // Reported before m_kind is reset, since Report chooses between the disk size and the entry
    // size by the kind.
    Report(ZUN::kAsyncClosed, 0, false);
    m_kind = Kind::None;
    m_name.clear();
    return true;
}
