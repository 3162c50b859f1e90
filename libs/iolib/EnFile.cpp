// Buffered files: the search of the RAM drive, the archives and the disk, the pool of ten
// read caches, and the text and number reads of the game's data files.
#include "libs/iolib/EnFile.h"

#include <atomic>
#include <cstdlib>
#include <type_traits>
#include <cstring>
#include <string>

#include "libs/genericlib/CriticalSection.h"
#include "libs/genericlib/Memory.h"
#include "libs/iolib/BufferWrapper.h"
#include "libs/iolib/FakeWrapper.h"
#include "libs/iolib/FileCache.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerFileSystem.h"
#include "libs/iolib/MixerRTLib.h"
#include "libs/iolib/RamDrive.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/LargeBlocks.h"
#include "platform/engine/Threads.h"

namespace {

// Readers on other threads look at the owner thread while the loading screen sets it up, so
// the shared fields are atomic; the byte count is kept by the owner thread alone.
struct ProgressPump {
    // Stored with release and loaded with acquire, so a reader that sees the pointer also sees
    // whatever was written before it was set.
    std::atomic<void (*)()> callback{nullptr};
    // 0 means that no thread owns the pump, which is why Read tests for it before comparing ids.
    std::atomic<uint32_t> thread{0};
    std::atomic<bool> enabled{false};
    int64_t count = 0;
};
ProgressPump g_pump;

// The count has to exceed this step: two reads of 2048 bytes bring it to 4096 without a call, and
// the next byte asked for triggers one.
constexpr int64_t kProgressStep = 4096;

// Characters are compared as unsigned values, matching what GetCharOf returns, so a narrow
// character above 0x7F still matches. A null set holds nothing, and neither end of file (-1) nor a
// zero character is ever a member.
template <typename Ch>
bool InSet(const Ch* set, int c)
{
    if (!set || c <= 0) return false;
    for (; *set; ++set)
        if (int(std::make_unsigned_t<Ch>(*set)) == c) return true;
    return false;
}

const char16_t kBlanksT[] = u" \r\n\t";
const char kBlanks[] = " \r\n\t";
// Unlike the blanks, the breaks leave out the space, so ReadChar can return a space as a
// character.
const char16_t kBreaksT[] = u"\r\n\t";
const char kBreaks[] = "\r\n\t";

template <typename Ch>
const Ch* Blanks()
{
    if constexpr (sizeof(Ch) == 1) return kBlanks;
    else return kBlanksT;
}
template <typename Ch>
const Ch* Breaks()
{
    if constexpr (sizeof(Ch) == 1) return kBreaks;
    else return kBreaksT;
}

} // namespace

namespace {

// The pool of read caches: a buffered file takes a free one when it opens and gives it back
// when it closes; the pool is guarded by the valid-archive list's lock.
CFileCache* g_pool = nullptr;

// A slot is free while its cache has no source. Attaching the wrapper under the same lock as the
// search is what claims the slot, so two threads cannot take the same one. Null means that no
// usable slot is left.
CFileCache* AcquirePoolCache(IFileWrapper* wrapper)
{
    CEnFile::CreateCachePool();
    ScopedCriticalSection g(CMixerRTLib::ValidListLock());
    if (!g_pool) return nullptr;
    for (int i = 0; i < CEnFile::kMaxOpenFiles; ++i)
        if (!g_pool[i].GetSource() && g_pool[i].HasBuffer()) {
            g_pool[i].Attach(wrapper);
            return &g_pool[i];
        }
    return nullptr;
}

// Clearing the source marks the slot as free again; the cache object itself stays in the pool.
void ReturnPoolCache(CFileCache* cache)
{
    ScopedCriticalSection g(CMixerRTLib::ValidListLock());
    cache->Attach(nullptr);
}

int CountPoolCachesInUse()
{
    ScopedCriticalSection g(CMixerRTLib::ValidListLock());
    int n = 0;
    // The pool pointer is part of the loop condition, so the count is 0 before the pool exists.
    for (int i = 0; g_pool && i < CEnFile::kMaxOpenFiles; ++i) n += g_pool[i].GetSource() ? 1 : 0;
    return n;
}

} // namespace

bool CEnFile::CreateCachePool()
{
    ScopedCriticalSection g(CMixerRTLib::ValidListLock());
    if (g_pool) return true;
    void* block = MemAllocAligned(sizeof(CFileCache) * kMaxOpenFiles, alignof(CFileCache) < 32 ? 32 : alignof(CFileCache));
    if (!block) return false;
    g_pool = static_cast<CFileCache*>(block);
    // The block is raw memory, so each cache is constructed in place.
    for (int i = 0; i < kMaxOpenFiles; ++i) new (g_pool + i) CFileCache();
    return true;
}

bool CEnFile::IsCachePoolReady()
{
    ScopedCriticalSection g(CMixerRTLib::ValidListLock());
    return g_pool != nullptr;
}

CEnFile* CreateEnFile() { return MemNew<CEnFile>(); }

// The caller owns the returned block and frees it with MemFreeAligned. Reading starts at the
// file's current position, so a file already partly read comes up short and gives null. An empty
// file still gets a one-byte block, which keeps null as the sign of failure.
uint8_t* ReadWholeFileBlock(CEnFile& file, int64_t* size)
{
    *size = file.GetSize();
    if (*size < 0) return nullptr;
    auto* data = static_cast<uint8_t*>(MemAllocAligned(size_t(*size ? *size : 1), 32));
    if (!data) return nullptr;
    ZUN::AdviseLargeBlock(data, size_t(*size));
    if (file.Read(data, 1, *size) != *size) {
        MemFreeAligned(data);
        return nullptr;
    }
    return data;
}

// A virtual call made in a destructor stays at this class's level, so a derived class with its own
// Close has to call it from its own destructor.
CEnFile::~CEnFile() { Close(); }

void CEnFile::Release() { MemDeleteObject(this); }

// With no file open the fake wrapper stands in, so the methods that forward through here need no
// null test.
IFileWrapper* CEnFile::Wrapper() const { return m_pWrapper ? m_pWrapper : CXR_FakeWrapper::GetInstance(); }

const char* CEnFile::GetName() const { return Wrapper()->GetName(); }
bool CEnFile::IsOpen() const { return Wrapper()->IsOpen(); }
bool CEnFile::IsReadOnly() const { return Wrapper()->IsReadOnly(); }
const void* CEnFile::GetData() const { return Wrapper()->GetData(); }
ZUN::GFile* CEnFile::GetFileHandle() const { return Wrapper()->GetFileHandle(); }

// Takes ownership of the wrapper: if no cache is free it is released here and the caller must not
// touch it again. A null wrapper just gives false, so callers can pass the result of an open
// straight in. Wrapper and cache are set together, which lets other methods test the cache alone.
bool CEnFile::AttachWrapper(IFileWrapper* wrapper)
{
    if (!wrapper) return false;
    CFileCache* cache = AcquirePoolCache(wrapper);
    if (!cache) {
        wrapper->Release();
        return false;
    }
    m_pWrapper = wrapper;
    m_pCache = cache;
    return true;
}

bool CEnFile::OpenFromBuffer(const void* data, int64_t size)
{
    // Must come before the attach, which overwrites both pointers without releasing what they
    // held.
    Close();
    return AttachWrapper(CXR_BufferWrapper::Create(data, size));
}

bool CEnFile::Open(const char* name, const char* mode, int source, bool ramDriveForbidden)
{
    ScopedCriticalSection layer(FileLayerLock());
    int src = GetEffectiveFileSource(source);
    Close();
    // The reason of a failed open names this file, never one an earlier open left behind.
    ZUN::SetLastFileError("");
    if (!name || !*name) return false;
    const char* m = mode ? mode : "";
    // '+' or 'w' makes the file writable. Text is the default, and 't' wins over 'b': "rb" is
    // binary, while "r", "rt" and a null mode are read-only text.
    bool readOnly = !std::strpbrk(m, "+wW");
    bool text = std::strpbrk(m, "tT") || !std::strpbrk(m, "bB");

    if (!readOnly) {
        // Files opened for writing always go to the disk.
        if (!AttachWrapper(OpenFromDisk(name, false))) return false;
        m_bTextMode = text;
        return true;
    }
    if (!ramDriveForbidden) {
        // Drops the drive and one following slash before the lookup, so "d:\maps\a.txt" is looked
        // up as "maps\a.txt". A name without a colon is looked up unchanged.
        std::string_view look(name);
        size_t colon = look.find(':');
        if (colon != std::string_view::npos) {
            look.remove_prefix(colon + 1);
            if (!look.empty() && (look[0] == '\\' || look[0] == '/')) look.remove_prefix(1);
        }
        // One search of the RAM drive: a file there opens from memory, an empty one (no data) too.
        if (const CXR_RamDriveFile* ram = CXR_RamDrive::GetInstance()->Find(std::string(look).c_str())) {
            // A match on the RAM drive ends the search: if it cannot be attached, the open fails
            // and neither archives nor disk are tried.
            if (!OpenFromBuffer(ram->m_pData, ram->m_size)) return false;
            m_bTextMode = text;
            return true;
        }
    }
    // Places are tried in order until one yields a wrapper; an entry left at 0 matches neither
    // branch of the loop.
    int places[2] = {0, 0};
    switch (src) {
    case kFileSourceArchives: places[0] = kFileSourceArchives; break;
    case kFileSourceDisk: places[0] = kFileSourceDisk; break;
    case kFileSourceDiskThenArchives:
        places[0] = kFileSourceDisk;
        places[1] = kFileSourceArchives;
        break;
    case kFileSourceArchivesThenDisk:
        places[0] = kFileSourceArchives;
        places[1] = kFileSourceDisk;
        break;
    default: return false;
    }
    IFileWrapper* w = nullptr;
    for (int p : places) {
        if (p == kFileSourceArchives) {
            // Archives the search tried on its way (a missing "Data.mix") are not why the file
            // is missing.
            const std::string reason = ZUN::GetLastFileError();
            w = OpenFromArchives(name, true);
            // Puts back the reason held before the archive search, so an error recorded by an
            // earlier disk attempt survives.
            if (!w) ZUN::SetLastFileError(reason.c_str());
        } else if (p == kFileSourceDisk) {
            w = OpenFromDisk(name, true);
        }
        if (w) break;
    }
    if (w) ZUN::SetLastFileError(""); // variants tried before the one found are no reason
    else if (!*ZUN::GetLastFileError()) ZUN::SetLastFileError((std::string("not found: ") + name).c_str());
    if (!AttachWrapper(w)) return false;
    m_bTextMode = text;
    return true;
}

// Returns false when nothing was open, so calling it twice does no harm. The slot goes back to the
// pool last and stays taken until the wrapper has been released.
bool CEnFile::Close()
{
    if (!m_pCache) return false;
    if (m_pWrapper) m_pWrapper->Release();
    m_pWrapper = nullptr;
    ReturnPoolCache(m_pCache);
    m_pCache = nullptr;
    return true;
}

// Origin 2 subtracts the offset from the size: in a 100-byte file, Seek(10, 2) moves to 90, where
// the C library would want -10. With no file open or an unknown origin nothing moves and the
// result is still true.
bool CEnFile::Seek(int64_t offset, int origin)
{
    if (!m_pCache) return true;
    switch (origin) {
    case 0: m_pCache->Seek(offset); break;
    case 1: m_pCache->Seek(m_pCache->Tell() + offset); break;
    case 2: m_pCache->Seek(m_pCache->Size() - offset); break;
    default: return true;
    }
    // The cache moves lazily: a compressed entry is decoded up to the new position by the next
    // read. A stream too damaged to get there fails the seek itself, so one byte is read there.
    if (m_pWrapper && m_pWrapper->IsCompressed()) {
        const int64_t at = m_pCache->Tell();
        // At or past the end there is no byte to probe, so such a seek succeeds untested.
        if (at < m_pCache->Size()) {
            unsigned char probe;
            if (m_pCache->Read(&probe, 1) != 1) return false;
            // The probe advanced the position by one byte, so it is moved back.
            m_pCache->Seek(at);
        }
    }
    return true;
}

int64_t CEnFile::Tell() const { return m_pCache ? m_pCache->Tell() : 0; }
// With no file open both values are 0, so this reports the end and loops that test it stop.
bool CEnFile::IsEof() const { return Tell() >= GetSize(); }
int64_t CEnFile::GetSize() const { return m_pCache ? m_pCache->Size() : 0; }
bool CEnFile::Truncate() { return Wrapper()->Truncate(); }

int64_t CEnFile::Write(const void* data, int64_t size, int64_t count)
{
    // The division tests for overflow before size * count is computed.
    if (size <= 0 || count <= 0 || count > INT64_MAX / size) return 0;
    // Goes straight to the wrapper, past the read cache. Whole elements are returned: 10 bytes
    // written with a size of 4 count as 2.
    return Wrapper()->Write(data, size * count) / size;
}

int CEnFile::PutString(const char* text) { return Wrapper()->PutString(text); }
int CEnFile::PutChar(int c) { return Wrapper()->PutChar(c); }
int CEnFile::Printf(const char* format, ...) { return Wrapper()->Printf(format); }

int64_t CEnFile::Read(void* buffer, int64_t size, int64_t count)
{
    if (size <= 0 || count <= 0 || count > INT64_MAX / size || !buffer) return 0;
    int64_t n = size * count;
    const uint32_t owner = g_pump.thread.load(std::memory_order_relaxed);
    if (owner != 0 && owner == ZUN::GetCurrentThreadId()) {
        // Counts the bytes asked for, before it is known whether a file is open or how many bytes
        // arrive.
        g_pump.count += n;
        if (g_pump.count > kProgressStep) {
            // Reset before the callback runs, so a read made inside the callback starts a new
            // count instead of firing again at once. The excess is dropped: one read of 10000
            // bytes gives one call.
            g_pump.count = 0;
            auto callback = g_pump.callback.load(std::memory_order_acquire);
            if (g_pump.enabled.load(std::memory_order_relaxed) && callback) callback();
        }
    }
    if (!m_pCache) return 0;
    // A trailing partial element is left out of the result although its bytes have been consumed.
    return m_pCache->StreamRead(buffer, n) / size;
}

// The calling thread becomes the owner, so call this from the thread whose reads should drive the
// callback.
void CEnFile::SetReadProgressCallback(void (*callback)())
{
    g_pump.callback.store(callback, std::memory_order_release);
    g_pump.thread.store(ZUN::GetCurrentThreadId(), std::memory_order_relaxed);
}

void CEnFile::EnableReadProgress(bool enable)
{
    g_pump.enabled.store(enable, std::memory_order_relaxed);
    // The count is a plain field, so this belongs on the owner thread too.
    g_pump.count = 0;
}

int CEnFile::GetOpenCount() { return CountPoolCachesInUse(); }

int64_t CEnFile::Position() const { return m_pCache ? m_pCache->Tell() : 0; }

// Takes bytes, not characters: one char16_t is 2.
void CEnFile::Unread(int bytes)
{
    if (m_pCache) m_pCache->Seek(m_pCache->Tell() - bytes);
}

// Returns the character as an unsigned value, so a narrow 0xFF comes back as 255 and cannot be
// mistaken for the -1 of the end. In text mode "\r\n" becomes one '\n'; after a lone '\r' the
// character read ahead is put back.
template <typename Ch>
int CEnFile::GetCharOf()
{
    Ch c;
    if (Read(&c, sizeof c, 1) != 1) return -1;
    int v = int(std::make_unsigned_t<Ch>(c));
    if (m_bTextMode && v == '\r') {
        Ch d;
        if (Read(&d, sizeof d, 1) == 1) {
            if (int(std::make_unsigned_t<Ch>(d)) == '\n') return '\n';
            Unread(int(sizeof d));
        }
    }
    return v;
}

int CEnFile::GetCharT() { return GetCharOf<char16_t>(); }
int CEnFile::GetChar() { return GetCharOf<char>(); }

// The count includes the terminator, and the line break is kept in the buffer. After a '\r' one
// more character is taken before stopping, so in binary mode "ab\r\ncd" gives "ab\r\n". Null means
// that nothing could be read.
template <typename Ch>
Ch* CEnFile::GetStringOf(Ch* buffer, int count)
{
    if (!buffer || count < 2) return nullptr;
    int n = 0;
    bool afterCR = false;
    while (n < count - 1) {
        int c = GetCharOf<Ch>();
        if (c < 0) break;
        buffer[n++] = Ch(c);
        if (c == '\n' || afterCR) break;
        afterCR = c == '\r';
    }
    buffer[n] = 0;
    return n ? buffer : nullptr;
}

char16_t* CEnFile::GetStringT(char16_t* buffer, int count) { return GetStringOf(buffer, count); }
char* CEnFile::GetString(char* buffer, int count) { return GetStringOf(buffer, count); }

// Mode 0 reads up to the first character in the set; other modes read while characters are in it.
// The stopping character stays unread. With noLimit, text beyond the buffer is consumed and
// counted but not stored: 20 characters into a buffer of 8 store 7 and return 20. A size below 1
// also lifts the limit.
template <typename Ch>
int CEnFile::ReadTextOf(Ch* buffer, int size, const Ch* set, int mode, bool noLimit)
{
    int n = 0;
    bool limited = !noLimit && size >= 1;
    for (;;) {
        if (limited && n >= size - 1) break;
        // The position is saved because a folded "\r\n" takes two characters from the file, so
        // stepping back by one would land inside the pair.
        int64_t before = Position();
        int c = GetCharOf<Ch>();
        if (c < 0) break;
        bool in = InSet(set, c);
        if ((mode == 0 && in) || (mode != 0 && !in)) {
            m_pCache->Seek(before);
            break;
        }
        if (buffer && size >= 1 && n < size - 1) buffer[n] = Ch(c);
        ++n;
    }
    if (buffer && size >= 1) buffer[n < size - 1 ? n : size - 1] = 0;
    return n;
}

int CEnFile::ReadTextT(char16_t* buffer, int size, const char16_t* set, int mode, bool noLimit)
{
    return ReadTextOf(buffer, size, set, mode, noLimit);
}
int CEnFile::ReadText(char* buffer, int size, const char* set, int mode, bool noLimit)
{
    return ReadTextOf(buffer, size, set, mode, noLimit);
}

// Passing no buffer turns the text read into a skip. In text mode a "\r\n" counts as one skipped
// character.
int CEnFile::SkipChars(const char* set, int mode) { return ReadTextOf<char>(nullptr, 0, set, mode, true); }
int CEnFile::SkipCharsT(const char16_t* set, int mode) { return ReadTextOf<char16_t>(nullptr, 0, set, mode, true); }

// A token too long for the buffer is split, not dropped: with a size of 4, "abcdef" gives "abc"
// and the next call gives "def".
template <typename Ch>
bool CEnFile::ReadTokenOf(Ch* buffer, int size)
{
    ReadTextOf<Ch>(nullptr, 0, Blanks<Ch>(), 1, true);
    return ReadTextOf<Ch>(buffer, size, Blanks<Ch>(), 0, false) > 0;
}

bool CEnFile::ReadTokenT(char16_t* buffer, int size) { return ReadTokenOf(buffer, size); }
bool CEnFile::ReadToken(char* buffer, int size) { return ReadTokenOf(buffer, size); }

// Collects a signed decimal number's text (at most capacity - 1 characters); `any` is set
// when one began. False only at the end of the file.
template <typename Ch>
bool CEnFile::ReadNumberText(char* text, int capacity, bool fraction, bool& any)
{
    any = false;
    text[0] = 0;
    ReadTextOf<Ch>(nullptr, 0, Blanks<Ch>(), 1, true);
    int64_t before = Position();
    int c = GetCharOf<Ch>();
    if (c < 0) return false;
    if (c != '-' && c != '+' && (c < '0' || c > '9')) {
        // The offending character stays unread, so a further call stops at the same place and
        // again gives true with 0. A loop that waits for false has to skip it itself. ".5" ends
        // here too, as a number must begin with a sign or a digit.
        m_pCache->Seek(before);
        return true;
    }
    any = true;
    int n = 0;
    text[n++] = char(c);
    auto digits = [&] {
        for (;;) {
            int64_t at = Position();
            int d = GetCharOf<Ch>();
            if (d < '0' || d > '9') {
                if (d >= 0) m_pCache->Seek(at);
                return;
            }
            // Digits beyond the capacity are still consumed, so the file position ends up behind
            // the whole number.
            if (n < capacity - 1) text[n++] = char(d);
        }
    };
    digits();
    // Exponents are not part of a number: "1e5" reads as 1 and leaves "e5". Without fraction,
    // "12.5" gives 12 and leaves ".5".
    if (fraction) {
        int64_t at = Position();
        int d = GetCharOf<Ch>();
        if (d == '.') {
            if (n < capacity - 1) text[n++] = '.';
            digits();
        } else if (d >= 0) {
            m_pCache->Seek(at);
        }
    }
    text[n] = 0;
    return true;
}

bool CEnFile::ReadFloatT(float* out)
{
    double d = 0;
    bool r = ReadDoubleT(&d);
    if (out) *out = float(d);
    return r;
}

bool CEnFile::ReadFloat(float* out)
{
    double d = 0;
    bool r = ReadDouble(&d);
    if (out) *out = float(d);
    return r;
}

// A number read as text and converted; 0 when no number began. False only at the end of
// the file.
template <typename Ch, typename T>
bool CEnFile::ReadNumberOf(T* out, bool fraction, T (*convert)(const char*))
{
    char text[128];
    bool any;
    bool r = ReadNumberText<Ch>(text, sizeof text, fraction, any);
    // A lone sign counts as a number begun, and its text converts to 0.
    if (out) *out = any ? convert(text) : T(0);
    return r;
}

namespace {
double TextToDouble(const char* text) { return std::strtod(text, nullptr); }

// Clamps instead of wrapping: "3000000000" gives 2147483647. Text too long even for 64 bits is
// already limited by strtoll.
int TextToInt(const char* text)
{
    long long v = std::strtoll(text, nullptr, 10);
    if (v > INT32_MAX) return INT32_MAX;
    if (v < INT32_MIN) return INT32_MIN;
    return int(v);
}
} // namespace

bool CEnFile::ReadDoubleT(double* out) { return ReadNumberOf<char16_t>(out, true, TextToDouble); }
bool CEnFile::ReadDouble(double* out) { return ReadNumberOf<char>(out, true, TextToDouble); }
bool CEnFile::ReadIntT(int* out) { return ReadNumberOf<char16_t>(out, false, TextToInt); }
bool CEnFile::ReadInt(int* out) { return ReadNumberOf<char>(out, false, TextToInt); }

// The "0x" prefix is required: "0x1F" gives 31. Without a leading '0' nothing but blanks is
// consumed; for "07" the '0' is consumed and the '7' left. Both give 0 and true, since false is
// kept for a file that ends before the first character.
template <typename Ch>
bool CEnFile::ReadHexOf(int* out)
{
    ReadTextOf<Ch>(nullptr, 0, Blanks<Ch>(), 1, true);
    if (out) *out = 0;
    int64_t before = Position();
    int c = GetCharOf<Ch>();
    if (c < 0) return false;
    if (c != '0') {
        m_pCache->Seek(before);
        return true;
    }
    int64_t at = Position();
    int x = GetCharOf<Ch>();
    if (x != 'x' && x != 'X') {
        if (x >= 0) m_pCache->Seek(at);
        return true;
    }
    char text[128];
    int n = 0;
    for (;;) {
        int64_t pos = Position();
        int d = GetCharOf<Ch>();
        bool hex = (d >= '0' && d <= '9') || (d >= 'a' && d <= 'f') || (d >= 'A' && d <= 'F');
        if (!hex) {
            if (d >= 0) m_pCache->Seek(pos);
            break;
        }
        if (n < int(sizeof text) - 1) text[n++] = char(d);
    }
    text[n] = 0;
    // Up to 16 digits, the low 32 bits are kept, so "0xFFFFFFFF" gives -1 and "0x123456789" gives
    // 0x23456789. A bare "0x" leaves the 0 set at the start.
    if (out && n) *out = int(uint32_t(std::strtoull(text, nullptr, 16)));
    return true;
}

bool CEnFile::ReadHexT(int* out) { return ReadHexOf<char16_t>(out); }
bool CEnFile::ReadHex(int* out) { return ReadHexOf<char>(out); }

// Skips line breaks and tabs but not spaces. At the end of the file the output is left unchanged,
// unlike in the number reads, which set it to 0.
template <typename Ch>
bool CEnFile::ReadCharOf(Ch* out)
{
    ReadTextOf<Ch>(nullptr, 0, Breaks<Ch>(), 1, true);
    int c = GetCharOf<Ch>();
    if (c < 0) return false;
    if (out) *out = Ch(c);
    return true;
}

bool CEnFile::ReadCharT(char16_t* out) { return ReadCharOf(out); }
bool CEnFile::ReadChar(char* out) { return ReadCharOf(out); }
