// Open archives: the table with its eviction and release list, the list of usable archives,
// the header and table reader and the integrity test.
#include "libs/iolib/MixerRTLib.h"

#include <cstring>
#include <string>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/PathUtils.h"
#include "libs/genericlib/ReportSink.h"
#include "libs/iolib/EnFile.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/FileWrapper.h"
#include "libs/iolib/MixerCache.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/SHA1.h"
#include "platform/engine/FileSystem.h"
#include "platform/engine/String.h"
#include "platform/engine/Threads.h"

namespace {

// The integrity test runs while an archive is Unverified. Passed means that the digest matched,
// Accepted that it did not but the failure callback let the archive through. A refusal is not
// recorded, so the next attempt to open the archive computes the digest again.
enum class Verdict { Unverified, Passed, Accepted };

struct RegisteredArchive {
    std::string name;   // upper case
    std::string digest; // upper case; empty: the digest is the archive's last 20 bytes
    Verdict verdict = Verdict::Unverified;
};

struct ArchiveState {
    ArchiveState()
    {
        tableLock.Init();
        validLock.Init();
        released.reserve(CMixerRTLib::MAX_LIB_OPENED);
    }
    // Guards the open table, the release list and the registered digests. Methods that hold it
    // call others that take it again on the same thread, so it has to allow re-entry.
    CriticalSection tableLock;
    CriticalSection validLock;
    CMixerRTLib* open[CMixerRTLib::MAX_LIB_OPENED] = {};
    int openCount = 0;
    std::vector<CMixerRTLib*> released;
    // validNames and validWhole are parallel: the same index describes one archive in both, so an
    // insertion or removal has to change the two together under validLock.
    std::vector<std::string> validNames;
    std::vector<uint8_t> validWhole;
    std::vector<RegisteredArchive> registered;
    CMixerRTLib::IOErrorCallback ioError = nullptr;
    CMixerRTLib::DigestFailureCallback digestFailure = nullptr;
    int32_t stampCounter = 0;
};

// Created before any archive is touched and kept for the whole run.
ArchiveState& State()
{
    static ArchiveState* s = new ArchiveState();
    return *s;
}

// Returns everything up to and including the first colon, "D:" for "D:\data\a.txt", and an empty
// text when there is no colon.
std::string DriveOf(std::string_view path)
{
    size_t colon = path.find(':');
    return colon == std::string_view::npos ? std::string() : std::string(path.substr(0, colon + 1));
}

// Reads a file of the default file system in chunks; false when it cannot be opened.
template <typename Fn>
bool ForEachChunk(const char* path, int64_t limit, Fn&& fn)
{
    ZUN::GFile* f = CMixerFileSystem::OpenOnDefault(path, "rb");
    if (!f) return false;
    unsigned char* chunk = static_cast<unsigned char*>(MemAlloc(CMixerRTLib::kDigestChunk));
    bool ok = chunk != nullptr;
    // A negative limit means the whole file: left then stays negative and the loop ends at the
    // first read that returns nothing. A positive limit counts down to zero and cuts the last
    // chunk to fit.
    int64_t left = limit;
    while (ok && left != 0) {
        size_t want = CMixerRTLib::kDigestChunk;
        if (left > 0 && int64_t(want) > left) want = size_t(left);
        size_t got = ZUN::fread(chunk, 1, want, f);
        if (got == 0) break;
        fn(chunk, got);
        if (left > 0) left -= int64_t(got);
    }
    // Bytes still owed here mean that the file ended before the limit, so a digest over the
    // shortened data must not count as a result.
    if (left > 0) ok = false;
    MemFree(chunk);
    ZUN::fclose(f);
    return ok;
}

} // namespace

CriticalSection& CMixerRTLib::TableLock() { return State().tableLock; }
CriticalSection& CMixerRTLib::ValidListLock() { return State().validLock; }

// A higher stamp means a more recent use. Construction and BeginRead take one, and
// EvictLeastRecent looks for the lowest.
uint32_t CMixerRTLib::NextUseStamp() { return uint32_t(ZUN::InterlockedIncrement(&State().stampCounter)); }

void CMixerRTLib::ReportIOError(const char* message)
{
    IOErrorCallback cb = State().ioError;
    if (cb) cb(message ? message : "");
}

void CMixerRTLib::SetIOErrorCallback(IOErrorCallback callback) { State().ioError = callback; }
void CMixerRTLib::SetDigestFailureCallback(DigestFailureCallback callback) { State().digestFailure = callback; }

// Takes over the file wrapper, which the destructor releases. A refused archive returns early
// without an entry list or a cache, so the creator has to check IsRefused before using the object
// and destroy it if it is set.
CMixerRTLib::CMixerRTLib(const char* path, IFileWrapper* file, bool wholeFile)
{
    m_useStamp = NextUseStamp();
    m_lock.Init();
    m_path = path ? path : "";
    if (m_path.size() > kMaxFilePath) m_path.resize(kMaxFilePath);
    m_drive = DriveOf(m_path);
    // Stored before the integrity test so that destroying a refused archive still releases the
    // wrapper.
    m_pFile = file;
    // Held to the end of construction, because the registered digests and the entry pool are
    // shared by all archives and filling the index may evict another one.
    ScopedCriticalSection g(TableLock());
    if (!RunIntegrityTest()) {
        m_bRefused = true;
        return;
    }
    m_bWholeFile = wholeFile;
    m_useCount = 0;
    m_entryList = CFilesHolder::EntryPool().TakeList();
    m_length = file ? file->Size() : 0;
    if (m_length < 0) m_length = 0;
    if (wholeFile) {
        // All three sizes equal the archive length, so a single block covers the whole archive and
        // the one-byte read below is enough to load it.
        m_pCache = MemNew<CMixerCache>(m_length, m_length, m_length, this);
        if (m_pCache) {
            m_pCache->Attach(file);
            unsigned char first;
            m_pCache->StreamRead(&first, 1); // brings the whole archive into memory
        }
    } else {
        m_pCache = MemNew<CMixerCache>(kArchiveCacheBuffer, kArchiveCacheBlock, kArchiveCacheKeep, this);
        if (m_pCache) m_pCache->Attach(file);
    }
    if (m_pCache && m_pCache->HasBuffer()) ReadHeader();
}

CMixerRTLib::~CMixerRTLib()
{
    // Runs under the archive-table lock (Destroy, DestroyLocked): the pools are shared.
    CFilesHolder::EntryPool().ReleaseList(m_entryList);
    MemDeleteObject(m_pCache);
    if (m_pFile) m_pFile->Release();
    m_lock.Delete();
}

// For callers that do not hold the table lock. It does not take the archive out of the open table
// or the release list, so a pointer left in either would dangle.
void CMixerRTLib::Destroy(CMixerRTLib* archive)
{
    if (!archive) return;
    ScopedCriticalSection g(TableLock());
    MemDeleteObject(archive);
}

void CMixerRTLib::DestroyLocked(CMixerRTLib* archive) { MemDeleteObject(archive); }

// An archive whose path matches no registered name passes untested. The comparison ignores ASCII
// case but covers the whole path text, so the name has to be registered in the form in which the
// archive is opened.
bool CMixerRTLib::RunIntegrityTest()
{
    for (RegisteredArchive& reg : State().registered) {
        if (!ZUN::EqualsNoCaseAscii(reg.name, m_path)) continue;
        if (reg.verdict != Verdict::Unverified) return true; // proved once for the run
        bool ok;
        if (reg.digest.empty()) {
            ok = CheckTrailingDigest(m_path.c_str());
        } else {
            uint32_t words[5];
            // Five 32-bit words make 40 hexadecimal digits, plus the terminator. The comparison
            // below is exact, against a digest that RegisterExpectedDigest put in upper case.
            char text[41];
            ok = ComputeFileDigest(m_path.c_str(), words);
            if (ok) {
                SHA1::FormatDigest(words, text);
                ok = reg.digest == text;
            }
        }
        if (ok) {
            reg.verdict = Verdict::Passed;
            return true;
        }
        // The callback decides whether a mismatch is tolerated, and its consent holds for the rest
        // of the run. It is called under the table lock while reg refers into the registered list,
        // so it must not change that list.
        DigestFailureCallback cb = State().digestFailure;
        if (cb && cb(reg.name.c_str())) {
            reg.verdict = Verdict::Accepted;
            return true;
        }
        return false;
    }
    return true;
}

// When the pool is full, each round evicts one idle archive to give its records back, so the loop
// ends at the latest when nothing is left to evict. The archive being built is not in the open
// table yet and cannot be its own victim. A negative list number means that no list was obtained,
// which eviction would not cure.
MixEntry* CMixerRTLib::TakeEntryRecord()
{
    for (;;) {
        if (MixEntry* e = CFilesHolder::EntryPool().Append(m_entryList)) return e;
        if (m_entryList < 0 || !EvictLeastRecent()) return nullptr;
    }
}

// Works like TakeEntryRecord: a failed insertion is retried after each eviction. An index that is
// itself invalid gives up at once.
bool CMixerRTLib::IndexEntry(const std::string& name, const MixEntry* record)
{
    for (;;) {
        if (m_index.AddFile(name, record)) return true;
        if (!m_index.IsValid() || !EvictLeastRecent()) return false;
    }
}

// Fills the index from the archive's table. A bad header leaves the index empty, while a fault
// inside the table ends the loop and keeps the entries indexed before it.
void CMixerRTLib::ReadHeader()
{
    ScopedCriticalSection g(TableLock());
    // The callback's text stays the one the player is shown; the archive and what is wrong
    // with it go to the program's report beside it.
    auto damaged = [this](const std::string& reason) {
        ReportSink::Send("archive", m_path + ": " + std::string(kDamagedMessage) + " " + reason);
        ReportIOError(kDamagedMessage);
    };
    m_pCache->Seek(0);
    unsigned char header[MixFormat::kHeaderSize] = {};
    int64_t got = Read(header, int64_t(sizeof header));
    ZUN::ByteReader hr(header, got > 0 ? size_t(got) : 0);
    MixHeader h = ReadMixHeader(hr);
    if (got != int64_t(sizeof header)) {
        damaged("its header is cut short (" + std::to_string(got > 0 ? got : 0) + " of " +
                std::to_string(MixFormat::kHeaderSize) + " bytes)");
        return;
    }
    if (h.version != MixFormat::kVersion) {
        damaged("version " + std::to_string(h.version) + ", not " + std::to_string(MixFormat::kVersion));
        return;
    }
    // The offset is widened to 64 bits before the comparison, so a large value cannot turn
    // negative and slip past the check.
    if (int64_t(h.tableOffset) >= m_length) {
        damaged("its table at offset " + std::to_string(h.tableOffset) + " lies past its end (" +
                std::to_string(m_length) + " bytes)");
        return;
    }
    if (h.entryCount < 0) {
        damaged("a negative entry count (" + std::to_string(h.entryCount) + ")");
        return;
    }
    m_pCache->Seek(int64_t(h.tableOffset));
    int32_t badEntries = 0;
    for (int32_t i = 0; i < h.entryCount; ++i) {
        const std::string at = "record " + std::to_string(i + 1) + " of " + std::to_string(h.entryCount);
        // A table that stops short is reported once: its count may announce billions of records.
        if (m_pCache->Tell() >= m_length) {
            damaged("its table ends at " + at);
            break;
        }
        // Room for the longest record. The fixed size already includes the four bytes of the name
        // length, which is why they are added and taken off again.
        unsigned char rec[4 + MixFormat::kMaxNameLength + MixFormat::kRecordFixedSize - 4];
        if (Read(rec, 4) != 4) {
            damaged("its table ends inside " + at);
            break;
        }
        uint32_t n = PeekMixNameLength(rec, 4);
        // This check has to come before the next read: n sets how many bytes go into rec, and a
        // larger value would run past its end.
        if (n == 0 || n > MixFormat::kMaxNameLength) {
            damaged(at + ": a name of " + std::to_string(n) + " bytes (1 to " +
                    std::to_string(MixFormat::kMaxNameLength) + ")");
            break;
        }
        // What remains after the length field. A 12-byte name leaves 12 + kRecordFixedSize - 4
        // bytes, so the whole record is 12 + kRecordFixedSize bytes long.
        int64_t rest = int64_t(n + MixFormat::kRecordFixedSize - 4);
        if (Read(rec + 4, rest) != rest) {
            damaged("its table ends inside " + at);
            break;
        }
        ZUN::ByteReader rr(rec, size_t(4 + rest));
        MixTableRecord record;
        if (!ReadMixRecord(rr, record)) {
            damaged(at + " cannot be read");
            break;
        }
        // No entry is made whose bytes lie outside the archive.
        if (!MixEntryFits(record.entry, uint64_t(m_length))) {
            // The record has been read in full, so the cache already stands at the next one and
            // the loop can go on. The count is reported once, after the loop.
            ++badEntries;
            continue;
        }
        MixEntry* slot = TakeEntryRecord();
        if (!slot) break;
        *slot = record.entry;
        if (!IndexEntry(record.name, slot)) {
            // Takes back the record just appended, so that the list holds no record without a name
            // in the index.
            CFilesHolder::EntryPool().RemoveLast(m_entryList);
            break;
        }
    }
    if (badEntries)
        damaged(std::to_string(badEntries) + " entries whose bytes lie outside the archive were left out");
}

int64_t CMixerRTLib::Read(void* buffer, int64_t count) { return m_pCache ? m_pCache->StreamRead(buffer, count) : 0; }

// Enters the archive's lock and leaves it held, so that the seek and the reads that follow are not
// mixed with those of another reader. Each call needs its EndRead on the same thread.
void CMixerRTLib::BeginRead(CMixerWrapper* reader, int64_t position)
{
    m_lock.Enter();
    m_pReader = reader;
    m_useStamp = NextUseStamp();
    if (m_pCache) m_pCache->Seek(position);
}

void CMixerRTLib::EndRead() { m_lock.Leave(); }

int64_t CMixerRTLib::CachePosition() const { return m_pCache ? m_pCache->Tell() : 0; }

// Two paths without a drive match, but a path with one does not match a path without: "data\a.txt"
// is not looked for in an archive opened as "D:\data.mix".
bool CMixerRTLib::MatchesDrive(const char* path) const
{
    std::string d = DriveOf(path ? path : "");
    if (d.empty() || m_drive.empty()) return d.empty() && m_drive.empty();
    return ZUN::EqualsNoCaseAscii(d, m_drive);
}

// The lock is released on return. A caller that holds no use of the archive can lose it to
// eviction straight afterwards.
const MixEntry* CMixerRTLib::FindEntry(const char* path) const
{
    if (!path) return nullptr;
    ScopedCriticalSection g(TableLock());
    return m_index.FindFile(path);
}

int32_t CMixerRTLib::AddUse() { return ZUN::InterlockedIncrement(&m_useCount); }
int32_t CMixerRTLib::ReleaseUse() { return ZUN::InterlockedDecrement(&m_useCount); }
int32_t CMixerRTLib::GetUseCount() const
{
    return __atomic_load_n(&m_useCount, __ATOMIC_SEQ_CST);
}

size_t CMixerRTLib::GetEntryCount() const
{
    ScopedCriticalSection g(TableLock());
    return m_index.FileCount();
}

// Returns the archive with one use added, which the caller gives back with ReleaseUse. A path
// already open yields the same object, and wholeFile then has no effect.
CMixerRTLib* CMixerRTLib::Open(const char* path, bool wholeFile)
{
    if (!path || !*path) return nullptr;
    ScopedCriticalSection g(TableLock());
    ArchiveState& s = State();
    for (int i = 0; i < s.openCount; ++i)
        if (ZUN::EqualsNoCaseAscii(s.open[i]->m_path, path)) {
            s.open[i]->AddUse();
            return s.open[i];
        }
    // An archive kept whole in memory gets no disk cache, since its own cache will hold every
    // byte.
    CFileWrapper* file = CreateDiskWrapper(path, true, wholeFile ? 0 : kDiskCacheSize);
    if (!file) return nullptr;
    CMixerRTLib* lib = MemNew<CMixerRTLib>(path, file, wholeFile);
    if (!lib) {
        // The constructor did not run, so nobody has taken over the wrapper yet.
        file->Release();
        return nullptr;
    }
    // The table is checked after construction because reading the header may already have evicted
    // archives and lowered openCount. The new archive is not in the table yet, so this eviction
    // cannot choose it.
    if (lib->IsRefused() || (s.openCount == MAX_LIB_OPENED && !EvictLeastRecent())) {
        DestroyLocked(lib);
        return nullptr;
    }
    s.open[s.openCount++] = lib;
    lib->AddUse();
    return lib;
}

// Destroys the idle archive with the lowest stamp, passing over those in use and those held whole
// in memory. With stamps 3 (in use), 5 and 8 it picks 5. It returns false when no archive
// qualifies.
bool CMixerRTLib::EvictLeastRecent()
{
    ScopedCriticalSection g(TableLock());
    ArchiveState& s = State();
    int pick = -1;
    for (int i = 0; i < s.openCount; ++i) {
        CMixerRTLib* a = s.open[i];
        if (a->GetUseCount() != 0 || a->m_bWholeFile) continue;
        if (pick < 0 || a->m_useStamp < s.open[pick]->m_useStamp) pick = i;
    }
    if (pick < 0) return false;
    DestroyLocked(s.open[pick]);
    // Closes the gap, so that the first openCount slots stay filled: A, B, C without B becomes A,
    // C, null.
    for (int i = pick; i + 1 < s.openCount; ++i) s.open[i] = s.open[i + 1];
    s.open[--s.openCount] = nullptr;
    return true;
}

// Empties the table. Archives still in use move to the release list, because their readers hold
// pointers to them; FreeReleasedLibs destroys them once their use count is zero.
void CMixerRTLib::CloseAll()
{
    ScopedCriticalSection g(TableLock());
    ArchiveState& s = State();
    for (int i = 0; i < s.openCount; ++i) {
        CMixerRTLib* a = s.open[i];
        if (a->GetUseCount() != 0) {
            bool listed = false;
            for (CMixerRTLib* r : s.released) listed = listed || r == a;
            if (!listed) s.released.push_back(a);
        } else {
            DestroyLocked(a);
        }
        s.open[i] = nullptr;
    }
    s.openCount = 0;
}

void CMixerRTLib::FreeReleasedLibs()
{
    ScopedCriticalSection g(TableLock());
    ArchiveState& s = State();
    for (size_t i = 0; i < s.released.size();) {
        if (s.released[i]->GetUseCount() == 0) {
            DestroyLocked(s.released[i]);
            // Erasing moves the next archive to index i, so i advances just in the other branch.
            s.released.erase(s.released.begin() + ptrdiff_t(i));
        } else {
            ++i;
        }
    }
}

// Searches in table order, so the first archive that holds the path wins.
CMixerRTLib* CMixerRTLib::FindOpenLibWithFile(const char* path, const MixEntry** entry)
{
    if (!path) return nullptr;
    ScopedCriticalSection g(TableLock());
    ArchiveState& s = State();
    for (int i = 0; i < s.openCount; ++i) {
        CMixerRTLib* a = s.open[i];
        if (!a->MatchesDrive(path)) continue;
        const MixEntry* e = a->m_index.FindFile(path);
        if (!e) continue;
        // Counted under the table lock, so no eviction can come between finding the archive and
        // using it. The caller owes a ReleaseUse.
        a->AddUse();
        if (entry) *entry = e;
        return a;
    }
    return nullptr;
}

namespace {
// A counter, not a flag, so that QuietLookups objects can nest, and per thread, so that one
// thread's quiet lookup does not silence another's report.
thread_local int t_quietLookups = 0;
}

CMixerRTLib::QuietLookups::QuietLookups() { ++t_quietLookups; }
CMixerRTLib::QuietLookups::~QuietLookups() { --t_quietLookups; }
bool CMixerRTLib::QuietLookups::IsQuiet() { return t_quietLookups > 0; }

// Tries an archive named after each enclosing folder, the innermost first. The first one that
// opens is returned with a use added, whether or not it contains the file.
CMixerRTLib* CMixerRTLib::FindLibForPath(const char* path)
{
    if (!path) return nullptr;
    std::string_view drive, folder;
    GenericLib::SplitPath(path, &drive, &folder, nullptr, nullptr);
    CMixerRTLib* found = nullptr;
    if (!folder.empty()) {
        std::string text = BackslashSeparators(std::string(drive) + std::string(folder));
        for (;;) {
            // Each round drops the text from the last separator on. Starting from "data\gui\", the
            // candidates are "data\gui.mix" and then "data.mix", after which no separator is left
            // and the search stops.
            size_t cut = text.rfind('\\');
            if (cut == std::string::npos || cut < drive.size()) break;
            text.resize(cut);
            std::string candidate = text + ".mix";
            std::string listedName;
            bool listedWhole = false;
            bool useList;
            {
                // The name and flag are copied under the lock, which is released before Open takes
                // the table lock, so the two are not nested here.
                ScopedCriticalSection v(ValidListLock());
                useList = !State().validNames.empty();
                int idx = useList ? FindValidLib(candidate.c_str()) : -1;
                if (idx >= 0) {
                    listedName = State().validNames[size_t(idx)];
                    listedWhole = State().validWhole[size_t(idx)] != 0;
                }
            }
            // With an empty list any candidate may be opened. Otherwise an unlisted candidate is
            // passed over and the search moves to the parent folder.
            if (!useList) found = Open(candidate.c_str(), false);
            else if (!listedName.empty()) found = Open(listedName.c_str(), listedWhole);
            if (found) break;
            if (text.find('\\', drive.size()) == std::string::npos) break;
        }
    }
    // A miss is reported when archives are the sole source; with other sources the file may still
    // be found elsewhere.
    if (!found && GetGlobalFileSource() == kFileSourceArchives && !QuietLookups::IsQuiet()) ReportIOError(path);
    return found;
}

bool CMixerRTLib::AddValidLib(const char* name, bool wholeFile)
{
    if (!name || !*name) return false;
    ScopedCriticalSection v(ValidListLock());
    if (FindValidLib(name) >= 0) return false;
    State().validNames.push_back(name);
    State().validWhole.push_back(wholeFile ? 1 : 0);
    return true;
}

bool CMixerRTLib::RemoveValidLib(const char* name)
{
    ScopedCriticalSection v(ValidListLock());
    int idx = FindValidLib(name);
    if (idx < 0) return false;
    State().validNames.erase(State().validNames.begin() + idx);
    State().validWhole.erase(State().validWhole.begin() + idx);
    return true;
}

// The index stays valid just while the caller holds the valid-list lock, since a removal shifts
// the entries behind it. Callers therefore take the lock first and this method enters it again.
int CMixerRTLib::FindValidLib(const char* name)
{
    if (!name) return -1;
    ScopedCriticalSection v(ValidListLock());
    const std::vector<std::string>& names = State().validNames;
    std::string wanted = BackslashSeparators(name);
    for (size_t i = 0; i < names.size(); ++i)
        if (ZUN::EqualsNoCaseAscii(names[i], wanted)) return int(i);
    return -1;
}

size_t CMixerRTLib::GetValidLibCount()
{
    ScopedCriticalSection v(ValidListLock());
    return State().validNames.size();
}

std::string CMixerRTLib::GetValidLibName(size_t index)
{
    ScopedCriticalSection v(ValidListLock());
    return index < State().validNames.size() ? State().validNames[index] : std::string();
}

bool CMixerRTLib::IsValidLibWholeFile(size_t index)
{
    ScopedCriticalSection v(ValidListLock());
    return index < State().validWhole.size() && State().validWhole[index] != 0;
}

void CMixerRTLib::ClearValidLibs()
{
    ScopedCriticalSection v(ValidListLock());
    State().validNames.clear();
    State().validWhole.clear();
}

// Returns false when the list cannot be opened or a line is too long. Names added before the bad
// line stay in the list.
bool CMixerRTLib::LoadValidLibs(const char* listPath, std::vector<std::string>* added)
{
    ScopedCriticalSection layer(FileLayerLock());
    CEnFile file;
    if (!file.Open(listPath, "rb", kFileSourceDefault, false)) return false;
    static const char kBreaks[] = "\r\n\t";
    constexpr int kLine = 259;
    bool ok = true;
    // Blank lines, the first ones included, are passed over.
    file.SkipChars(kBreaks, 1);
    while (!file.IsEof()) {
        char line[kLine];
        int n = file.ReadText(line, kLine, kBreaks, 0, false);
        int skipped = file.SkipChars(kBreaks, 1);
        // A line that fits is followed by a break or the end of the file. If no break was skipped
        // and the file goes on, the read stopped because the buffer was full.
        if (n <= 0 || (skipped == 0 && !file.IsEof())) {
            ok = false; // a line longer than the list allows
            break;
        }
        std::string_view text(line, size_t(n));
        bool whole = false;
        // A leading '@' asks for the archive to be kept whole in memory: "@data/gui.mix" is listed
        // as "DATA\GUI.MIX" with the flag set.
        if (!text.empty() && text[0] == '@') {
            whole = true;
            text.remove_prefix(1);
        }
        if (text.find_first_not_of(" ") == std::string_view::npos) continue;
        std::string name = ZUN::ToUpperAscii(BackslashSeparators(text));
        if (AddValidLib(name.c_str(), whole) && added) added->push_back(name);
    }
    file.Close();
    return ok;
}

bool CMixerRTLib::MountArchiveList(const char* listPath)
{
    std::vector<std::string> added;
    return LoadValidLibs(listPath, &added);
}

// The first registration of a name wins. It has to come before the archive is opened, because Open
// returns an archive already in the table without testing it again.
void CMixerRTLib::RegisterExpectedDigest(const char* name, const char* digest)
{
    if (!name) return;
    ScopedCriticalSection g(TableLock());
    std::string n = ZUN::ToUpperAscii(name);
    for (const RegisteredArchive& r : State().registered)
        if (r.name == n) return;
    State().registered.push_back(RegisteredArchive{n, ZUN::ToUpperAscii(digest ? digest : ""), Verdict::Unverified});
}

// The verdicts go with the names, so archives opened later pass untested until they are registered
// again.
void CMixerRTLib::ClearExpectedDigests()
{
    ScopedCriticalSection g(TableLock());
    State().registered.clear();
}

bool CMixerRTLib::ComputeFileDigest(const char* path, uint32_t out[5])
{
    SHA1 sha;
    if (!ForEachChunk(path, -1, [&](const unsigned char* p, size_t n) { sha.Input(p, n); })) return false;
    return sha.Result(out);
}

// The last 20 bytes hold the digest of everything before them. For a file of 1000 bytes, the tail
// is read from offset 980 and the digest is computed over bytes 0 to 979.
bool CMixerRTLib::CheckTrailingDigest(const char* path)
{
    ZUN::GFile* f = CMixerFileSystem::OpenOnDefault(path, "rb");
    if (!f) return false;
    int64_t size = ZUN::fsize(f);
    unsigned char tail[20] = {};
    // The size has to exceed 20, so at least one byte of content is left to digest and the limit
    // passed on stays positive.
    bool tailOk = size > 20 && ZUN::fseek(f, size - 20, 0) == 0 && ZUN::fread(tail, 1, 20, f) == 20;
    ZUN::fclose(f);
    if (!tailOk) return false;
    SHA1 sha;
    if (!ForEachChunk(path, size - 20, [&](const unsigned char* p, size_t n) { sha.Input(p, n); })) return false;
    uint32_t words[5];
    if (!sha.Result(words)) return false;
    ZUN::ByteReader r(tail, sizeof tail);
    for (uint32_t w : words)
        if (r.ReadU32() != w) return false;
    return true;
}

int CMixerRTLib::GetOpenCount()
{
    ScopedCriticalSection g(TableLock());
    return State().openCount;
}

// Adds no use, and an eviction can destroy the archive or shift the indices once the lock is
// released. Null is returned for an index out of range.
CMixerRTLib* CMixerRTLib::GetOpenLib(int index)
{
    ScopedCriticalSection g(TableLock());
    return index >= 0 && index < State().openCount ? State().open[index] : nullptr;
}

size_t CMixerRTLib::GetReleaseCount()
{
    ScopedCriticalSection g(TableLock());
    return State().released.size();
}
