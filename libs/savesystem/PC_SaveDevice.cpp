// Save containers in the user's save folder.
#include "libs/savesystem/PC_SaveDevice.h"

#include <algorithm>
#include <cstring>

#include "libs/genericlib/LittleEndian.h"
#include "libs/genericlib/TimeUtils.h"
#include "libs/savesystem/Crc32.h"
#include "libs/savesystem/EnumerationTemplate.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/OperationStatus.h"
#include "libs/savesystem/SelectableList.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/SaveFileReader.h"
#include "platform/engine/SaveStorage.h"

namespace SaveSystem {

namespace {

// Octal modes: the folders and files are open to the owning user alone, and the files are not
// executable.
constexpr unsigned kFolderMode = 0700;
constexpr unsigned kFileMode = 0600;
// Length of the name field at the start of a table entry, as EntryName reads it.
constexpr size_t kNameBytes = 32;
// The container's check value sits in the first table entry's reserved word.
constexpr size_t kChecksumInEntry = 36;
// Every entry's last word carries the save's generation: the shared "Main" and the slot
// file of one save carry the same one. Written as 0 before and never read by older
// programs, so their files load as generation 0.
constexpr size_t kStampInEntry = 56;
// A multi-slot save writes its shared file here first; it replaces "Main" only once the
// slot file is committed, so the previous "Main" stays until then.
constexpr const char* kNextMain = "Main.next";
// VerifyChecksum reads a container in pieces of this size, so its memory use does not grow with
// the file.
constexpr size_t kChecksumChunk = 64 * 1024;

// Carries a running value on, so the writer can feed texts, files and trailer one after another
// while the reader feeds equal chunks, and both reach the same result over the same bytes.
uint32_t Crc(uint32_t crc, const uint8_t* bytes, size_t n) { return Crc32(crc, bytes, n); }

// Error kinds without a case of their own become kResultUnavailable, so a caller sees "corrupted"
// only when the storage layer said so or a check in this class failed.
EResult FromIo(ZUN::SaveIoError error)
{
    switch (error) {
    case ZUN::SaveIoError::None: return kResultSuccess;
    case ZUN::SaveIoError::NotFound: return kResultNotFound;
    case ZUN::SaveIoError::NotReady: return kResultDeviceNotReady;
    case ZUN::SaveIoError::Corrupt: return kResultCorrupted;
    default: return kResultUnavailable;
    }
}

// Fills a field of fixed size. With 128 units it clears 256 bytes and stores at most 127
// characters, so the last unit stays zero and ends the text.
void PutText(uint8_t* out, const std::u16string& text, size_t units)
{
    std::memset(out, 0, 2 * units);
    const size_t n = std::min(text.size(), units - 1);
    for (size_t i = 0; i < n; ++i) ZUN::StoreLittleEndian<uint16_t>(out + 2 * i, uint16_t(text[i]));
}

// Ends at the first zero unit or after units - 1 characters, so a field without a terminator
// cannot lead the loop past its end.
std::u16string GetText(const uint8_t* in, size_t units)
{
    std::u16string text;
    for (size_t i = 0; i + 1 < units; ++i) {
        const char16_t c = char16_t(ZUN::LoadLittleEndian<uint16_t>(in + 2 * i));
        if (c == 0) break;
        text.push_back(c);
    }
    return text;
}

// Puts the lowest digit in front last of all, so 36 gives "10" and 1295 gives "ZZ". Zero gives an
// empty text, not "0".
std::string Base36(uint64_t value)
{
    static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string out;
    for (; value; value /= 36) out.insert(out.begin(), kDigits[value % 36]);
    return out;
}

// Days from 1 January 2000 to a civil date.
int64_t DaysSince2000(int64_t y, int64_t m, int64_t d)
{
    // January and February count as the end of the year before, which puts the leap day last in
    // the year. For 1 January 2000, y becomes 1999, era 4, yoe 399, doy 306 and doe 146037; the
    // sum 584388 + 146037 - 719468 - 10957 is 0.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468 - 10957;
}

// A name that fills the whole field has no terminator, so the length is counted up to kNameBytes
// and not left to strlen.
std::string EntryName(const uint8_t* at)
{
    size_t n = 0;
    while (n < kNameBytes && at[n]) ++n;
    return std::string(reinterpret_cast<const char*>(at), n);
}

} // namespace

// Dots and slashes are refused with everything else outside letters, digits, "_" and "-", so
// "Save-1" passes while "..", "a/b" and the empty name do not.
bool PC_SaveDevice::IsPlainName(const std::string& name)
{
    if (name.empty() || name.size() > PackageDescriptor::kMaxName) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

// Reads the leading digits: "12" gives 12, while "Main" and "Main.next" have none and give -1.
// Zero is accepted only when written as "0", because a value of 0 after the loop also means -1.
int32_t PC_SaveDevice::SlotOfFileName(const std::string& name)
{
    if (name == "0") return 0;
    uint32_t value = 0;
    size_t digits = 0;
    // Testing the value before each new digit keeps it at 9999 or less, so a long row of digits
    // cannot overflow it.
    while (digits < name.size() && name[digits] >= '0' && name[digits] <= '9' && value < 1000) {
        value = value * 10 + uint32_t(name[digits] - '0');
        ++digits;
    }
    return digits && value > 0 && value < kMaxSlots ? int32_t(value) : -1;
}

// Leaves m_root either empty, which the other methods take as "no save folder", or ending in
// exactly one added slash: "/home/u//" becomes "/home/u/Saves/". Several methods cut that last
// character off to get the folder's own path.
void PC_SaveDevice::SetRoot(const std::string& saveRoot)
{
    std::string root = saveRoot;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    // No save root, no saves: never a "Saves" folder at the top of the disk.
    m_root = root.empty() || root == "/" ? std::string() : root + "/Saves/";
}

// Registers the packages that Save, Enumerate and Count can find later. The entries keep pointers
// into the vector passed in, so its descriptors must stay where they are for as long as the list
// is used.
bool PC_SaveDevice::Initialise(const std::vector<PackageDescriptor>& packages)
{
    std::lock_guard guard(m_listLock);
    m_instanceList.clear();
    bool ok = true;
    for (const PackageDescriptor& p : packages) {
        // The name becomes a file name: nothing that could lead out of the save folder.
        if (!IsPlainName(p.name)) {
            // One bad package makes the result false but does not stop the others from being
            // registered; m_lastError then names the last bad one.
            ok = false;
            m_lastError = "package \"" + p.name + "\" has no usable \"Name\"";
            continue;
        }
        // emplace leaves an existing entry alone, so of two packages with the same id the first
        // one counts.
        m_instanceList.emplace(p.packageId, PackageEntry{&p, {}});
    }
    // Writes a stopped program cut short left their temporaries: nothing refers to them.
    RemoveUnfinishedWrites();
    return ok;
}

// Stores the reason and hands the code back, so a failing step can record and return in one
// statement.
EResult PC_SaveDevice::Fail(EResult result, std::string reason)
{
    m_lastError = std::move(reason);
    return result;
}

// A folder that does not exist yet cannot be asked, so its parent is: for "/home/u/Saves" that is
// "/home/u/". The answer is capped by m_uiFreeLimit.
uint64_t PC_SaveDevice::FreeSpace() const
{
    if (m_root.empty()) return 0;
    const std::string folder = m_root.substr(0, m_root.size() - 1);
    const uint64_t free = ZUN::GetSavePathKind(folder) == ZUN::SavePathKind::Folder
                              ? ZUN::GetSaveFreeBytes(folder)
                              : ZUN::GetSaveFreeBytes(folder.substr(0, folder.find_last_of('/') + 1));
    return std::min(free, m_uiFreeLimit);
}

// Builds the package name, the minutes since 2000 and a random part, both numbers in base 36. For
// the package "Save", minute 36 and random value 36 the result is "Save1010".
std::string PC_SaveDevice::MakeInstanceName(const PackageDescriptor& package) const
{
    DateTime now;
    GetLocalDateTime(now);
    const int64_t minutes =
        DaysSince2000(now.year, now.month, now.day) * 1440 + int64_t(now.hour) * 60 + int64_t(now.minute);
    uint32_t x = uint32_t(GetTimeMicroseconds());
    uint64_t random = 0;
    for (int i = 0; i < 4; ++i) {
        // Each round adds 15 fresh bits from a generator seeded with the microsecond clock, which
        // tells apart two instances made in the same minute.
        x = x * 214013u + 2531011u;
        random = (random << 16) | ((x >> 16) & 0x7FFFu);
    }
    // 60466176 is 36 to the power of 5, so the random part has five digits at most. A clock set
    // before 2000 gives no minute digits at all.
    return package.name + Base36(minutes > 0 ? uint64_t(minutes) : 0) + Base36(random % 60466176ull);
}

// Must run before a path is built from the instance. A single-instance package always uses its own
// name; for a multi-instance one a name is kept only if it is plain and longer than the package
// name it begins with. For "Save", "Save1A" stays while "Save" or "Other1" is replaced by a new
// name.
void PC_SaveDevice::EnsureName(PackageInstance& instance) const
{
    const PackageDescriptor& p = *instance.package;
    if (!p.isMultiInstance) {
        instance.name = p.name;
        return;
    }
    const bool valid = instance.name.size() > p.name.size() && instance.name.compare(0, p.name.size(), p.name) == 0 &&
                       IsPlainName(instance.name);
    if (!valid) instance.name = MakeInstanceName(p);
}

// A text the user can define comes from its target, or is empty without one; the others are looked
// up through ResolveText.
void PC_SaveDevice::FillDisplayTexts(PackageInstance& instance) const
{
    const PackageDescriptor& p = *instance.package;
    auto resolve = [this](const TextEntryRef& ref) { return ResolveText(ref); };
    instance.displayName = p.hasUserDefinedName ? (instance.nameTarget ? instance.nameTarget->GetText() : u"")
                                                : resolve(p.dashboardName);
    instance.displayDescription = p.hasUserDefinedDescription
                                      ? (instance.descriptionTarget ? instance.descriptionTarget->GetText() : u"")
                                      : resolve(p.dashboardDescription);
    // The minimum with the present size means that resize can only cut, never pad. One unit is
    // kept back for the terminator that PutText leaves.
    instance.displayName.resize(std::min(instance.displayName.size(), PackageInstance::kDisplayNameUnits - 1));
    instance.displayDescription.resize(
        std::min(instance.displayDescription.size(), PackageInstance::kDisplayDescriptionUnits - 1));
}

// Slot 3 of "Save" gives "Save/3" under the root; a negative slot gives "Save" itself, which is
// the file of a single container or the folder of a multi-slot one.
std::string PC_SaveDevice::InstancePath(const PackageInstance& instance) const
{
    std::string path = m_root + instance.name;
    if (instance.slot >= 0) path += "/" + std::to_string(instance.slot);
    return path;
}

// Lists the files that one container holds, in the instance's order. The rows carry bare pointers
// to descriptors and targets that the instance's files refer to, so the table must not outlive
// them.
std::vector<PC_SaveDevice::TableEntry> PC_SaveDevice::PrepareTable(PackageInstance& instance, Part part) const
{
    std::vector<TableEntry> table;
    for (PackageInstanceFile& f : instance.files) {
        // Part::Main takes the files marked isNotSlottable and Part::Slot the rest, so each file
        // lands in exactly one container of a multi-slot pair.
        const bool belongs = part == Part::All || (part == Part::Main) == f.descriptor->isNotSlottable;
        if (belongs) table.push_back({f.descriptor, f.target.get(), 0, 0, false});
    }
    return table;
}

// Adds up the text block, the trailer, one table entry per file and the data. A file without a
// target has no data but still costs its entry.
uint64_t PC_SaveDevice::SpaceNeeded(const std::vector<TableEntry>& table, bool texts) const
{
    uint64_t need = (texts ? kTextsSize : 0) + kTrailerSize + kEntrySize * table.size();
    for (const TableEntry& e : table)
        if (e.target) need += e.target->GetOwnSize();
    return need;
}

EResult PC_SaveDevice::CheckSpace(PackageInstance& /*instance*/)
{
    return kResultSuccess;
}

// Writes texts, file data and trailer in that order and puts the result in place only with Commit.
// Since every failure returns before Commit has succeeded, the container already at the path is
// not replaced by a partial one. The table comes back with the sizes and offsets written.
EResult PC_SaveDevice::WriteContainer(const std::string& path, std::vector<TableEntry>& table, PackageInstance* texts,
                                      uint64_t& needed, uint64_t stamp)
{
    // The new container is written whole beside the old one before it replaces it, so the
    // space it needs is its whole size.
    needed = SpaceNeeded(table, texts != nullptr);
    const uint64_t free = FreeSpace();
    if (needed > free)
        return Fail(kResultNoSpace, "\"" + path + "\" needs " + std::to_string(needed) + " bytes, " +
                                        std::to_string(free) + " are free");
    ZUN::AtomicFileWriter writer;
    std::string reason;
    ZUN::SaveIoError io = writer.Begin(path, kFileMode, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    uint32_t crc = Crc32Start();
    if (texts) {
        uint8_t head[kTextsSize];
        PutText(head, texts->displayName, PackageInstance::kDisplayNameUnits);
        PutText(head + 256, texts->displayDescription, PackageInstance::kDisplayDescriptionUnits);
        crc = Crc(crc, head, sizeof(head));
        io = writer.Write(head, sizeof(head), &reason);
        if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    }
    uint64_t position = texts ? kTextsSize : 0;
    for (TableEntry& e : table) {
        // Data follows without gaps. After the text block, files of 100 and 50 bytes start at
        // kTextsSize and kTextsSize + 100; a file without a target records size 0 at the current
        // position.
        e.offset = position;
        e.size = 0;
        if (!e.target) continue;
        uint8_t* bytes = nullptr;
        const EResult begun = e.target->Begin(ElementTarget::kSource, &bytes);
        if (begun != kResultSuccess) {
            std::string why = "the data of \"" + e.descriptor->fileName + "\" could not be made";
            // A metadata target can say more about why its data could not be made, so its own
            // message is added when it has one.
            if (auto* m = dynamic_cast<MetadataElementTarget*>(e.target); m && !m->GetLastError().empty())
                why += ": " + m->GetLastError();
            return Fail(begun, why);
        }
        // Asked again after Begin: this value, not the earlier estimate, decides what is written,
        // added to the check value and recorded in the table.
        const uint64_t size = e.target->GetOwnSize();
        if (size) crc = Crc(crc, bytes, size_t(size));
        io = size ? writer.Write(bytes, size_t(size), &reason) : ZUN::SaveIoError::None;
        // End is called even when the write failed, so each successful Begin gets its End. The
        // write error is reported first because it came first.
        const EResult ended = e.target->End();
        if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
        if (ended != kResultSuccess) return Fail(ended, "\"" + e.descriptor->fileName + "\" could not be finished");
        e.size = size;
        position += size;
    }
    // Layout: a 4-byte count, the entries, then an 8-byte length. Without files that makes 12
    // bytes. Starting from zeros leaves the check word and the rest of each name field clear.
    std::vector<uint8_t> trailer(4 + kEntrySize * table.size() + 8, 0);
    ZUN::StoreLittleEndian<uint32_t>(trailer.data(), uint32_t(table.size()));
    for (size_t i = 0; i < table.size(); ++i) {
        uint8_t* at = trailer.data() + 4 + kEntrySize * i;
        const std::string& name = table[i].descriptor->fileName;
        // A longer name is cut here, which is why ReadTable compares only the first kMaxFileName
        // characters.
        std::memcpy(at, name.data(), std::min(name.size(), SaveFileDescriptor::kMaxFileName));
        ZUN::StoreLittleEndian<uint64_t>(at + 40, table[i].size);
        ZUN::StoreLittleEndian<uint64_t>(at + 48, table[i].offset);
        ZUN::StoreLittleEndian<uint64_t>(at + kStampInEntry, stamp);
    }
    // The length counts the whole trailer including these 8 bytes, so a reader takes the last 8
    // bytes of the file and steps back that far to find the count.
    ZUN::StoreLittleEndian<uint64_t>(trailer.data() + trailer.size() - 8, uint64_t(trailer.size()));
    // The whole image is checked when read: the check value covers every byte with its own
    // word taken as zero. A container without files holds no game data and carries none.
    if (!table.empty())
        ZUN::StoreLittleEndian<uint32_t>(trailer.data() + 4 + kChecksumInEntry,
                                         Crc(crc, trailer.data(), trailer.size()));
    // The trailer has to be complete before this point, as the check value already covers its
    // count, names, sizes, offsets and stamps.
    io = writer.Write(trailer.data(), trailer.size(), &reason);
    if (io == ZUN::SaveIoError::None) io = writer.Commit(&reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    return kResultSuccess;
}

// Records a save in the list without reading the folder again. An unknown package is ignored, and
// a negative slot marks the instance alone.
void PC_SaveDevice::AddListed(const PackageDescriptor& package, const std::string& name, int32_t slot)
{
    std::lock_guard guard(m_listLock);
    auto p = m_instanceList.find(package.packageId);
    if (p == m_instanceList.end()) return;
    InstanceRecord& record = p->second.instances[name];
    record.state = 1;
    if (slot >= 0 && size_t(slot) < kMaxSlots) record.slots.set(size_t(slot));
}

// For a multi-slot package this is the folder, so refusing one slot holds back all the slots that
// share "Main". Otherwise it is the container's own path.
std::string PC_SaveDevice::KeptPath(const PackageInstance& instance) const
{
    return instance.package && instance.package->isMultiSlot ? m_root + instance.name : InstancePath(instance);
}

// Marks a save that must not be overwritten. Save then answers kResultAutosaveDisabled for this
// path until Delete removes the mark. An instance without a name has no path to mark and is
// ignored.
void PC_SaveDevice::KeepAsItIs(const PackageInstance& instance)
{
    if (!instance.package || instance.name.empty()) return;
    std::lock_guard guard(m_listLock);
    m_kept.insert(KeptPath(instance));
}

bool PC_SaveDevice::IsKeptAsItIs(const PackageInstance& instance) const
{
    std::lock_guard guard(m_listLock);
    return m_kept.count(KeptPath(instance)) != 0;
}

// Writes one container for a plain package and a pair for a multi-slot one: the shared file under
// its temporary name, then the slot file, then the rename. The order ensures that a stop at any
// point leaves either the old pair or the new one to be found by SharedFileOf.
EResult PC_SaveDevice::Save(PackageInstance& instance, uint64_t& needed)
{
    needed = 0;
    m_lastError.clear();
    if (m_root.empty()) return Fail(kResultUnavailable, "no save folder is set");
    if (!instance.package) return Fail(kResultUnknownPackage, "no package");
    std::string reason;
    const std::string folder = m_root.substr(0, m_root.size() - 1);
    ZUN::SaveIoError io = ZUN::CreateSaveFolder(folder, kFolderMode, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    // Comes before the check below, because the kept mark is looked up by a path that contains the
    // name.
    EnsureName(instance);
    if (IsKeptAsItIs(instance))
        return Fail(kResultAutosaveDisabled, "\"" + KeptPath(instance) +
                                                 "\" was refused when it was read and is kept as it is in this run");
    // With textsReady set, the texts already in the instance are written unchanged.
    if (!instance.textsReady) FillDisplayTexts(instance);
    EResult result;
    if (!instance.package->isMultiSlot) {
        std::vector<TableEntry> table = PrepareTable(instance, Part::All);
        result = WriteContainer(m_root + instance.name, table, &instance, needed);
    } else {
        if (instance.slot < 0) return Fail(kResultRefused, "a multi-slot save needs a slot");
        const std::string dir = m_root + instance.name;
        io = ZUN::CreateSaveFolder(dir, kFolderMode, &reason);
        if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
        // An earlier save may have left its shared file under the name this save is about to
        // write. It must be settled first, or the write would replace a file whose slot is already
        // committed.
        SettlePendingMain(dir, *instance.package);
        // One generation newer than anything in the folder: the pair of this save.
        uint64_t stamp = ReadStamp(dir + "/Main");
        for (size_t s = 0; s < std::min<size_t>(instance.package->slotCount, kMaxSlots); ++s)
            stamp = std::max(stamp, ReadStamp(dir + "/" + std::to_string(s)));
        // At least 1 from here on, since 0 means "no generation". With "Main" and slot 0 at 4 and
        // slot 1 at 3, the new pair gets 5.
        ++stamp;
        std::vector<TableEntry> main = PrepareTable(instance, Part::Main);
        std::vector<TableEntry> slot = PrepareTable(instance, Part::Slot);
        const std::string nextMain = dir + "/" + kNextMain;
        uint64_t mainNeed = 0, slotNeed = 0;
        result = WriteContainer(nextMain, main, &instance, mainNeed, stamp);
        if (result == kResultSuccess) {
            // This commit is the turning point: before it no slot carries the new stamp and the
            // pending shared file counts for nothing, after it the two files belong together.
            result = WriteContainer(dir + "/" + std::to_string(instance.slot), slot, nullptr, slotNeed, stamp);
            if (result == kResultSuccess) {
                // The pair is whole on the disk now; a rename that fails leaves the new
                // shared file where a load of this slot looks for it.
                std::string why;
                ZUN::RenameSaveFile(nextMain, dir + "/Main", &why);
            } else {
                // The previous pair stays as it was.
                std::string why;
                ZUN::RemoveSaveFile(nextMain, &why);
            }
        } else if (result == kResultNoSpace) {
            // The slot file was never tried, so its size is estimated here; otherwise the space
            // reported would cover only the shared file.
            slotNeed = SpaceNeeded(slot, false);
        }
        needed = mainNeed + slotNeed;
    }
    // Only a completed save is listed, so a failed one does not show up in Count or Enumerate.
    if (result == kResultSuccess) AddListed(*instance.package, instance.name, instance.slot);
    return result;
}

// Checks a container against the files the package expects and fills in their sizes and offsets.
// It works from the end of the file: length, count, entries, size limits, then the check value. No
// file data is handed to a target here; ReadFiles does that afterwards.
EResult PC_SaveDevice::ReadTable(ZUN::SaveFileReader& reader, const std::string& path, std::vector<TableEntry>& table,
                                 bool hasTexts, PackageInstance* texts)
{
    const uint64_t size = reader.GetSize();
    const uint64_t head = hasTexts ? kTextsSize : 0;
    std::string reason;
    if (size < head + kTrailerSize)
        return Fail(kResultCorrupted,
                    "\"" + path + "\" is " + std::to_string(size) + " bytes, shorter than an empty container");
    uint8_t word[8];
    ZUN::SaveIoError io = reader.ReadAt(size - 8, word, 8, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    const uint64_t footer = ZUN::LoadLittleEndian<uint64_t>(word);
    // Every check comes before anything is allocated from what the file says.
    const uint64_t expected = kTrailerSize + kEntrySize * table.size();
    // The first two tests keep size - footer from wrapping below zero and the trailer from
    // reaching into the texts. The remainder test demands a whole number of entries.
    if (footer < kTrailerSize || footer > size - head || (footer - kTrailerSize) % kEntrySize != 0)
        return Fail(kResultCorrupted, "\"" + path + "\": footer size " + std::to_string(footer) + " at offset " +
                                          std::to_string(size - 8) + " does not fit the file");
    io = reader.ReadAt(size - footer, word, 4, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    const uint32_t count = ZUN::LoadLittleEndian<uint32_t>(word);
    // Count and length must both agree with the package, so the allocation below is sized by the
    // package's own number of files and not by an arbitrary one from the file.
    if (count != table.size() || footer != expected)
        return Fail(kResultCorrupted, "\"" + path + "\": " + std::to_string(count) + " entries at offset " +
                                          std::to_string(size - footer) + ", the package has " +
                                          std::to_string(table.size()) + " files here");
    const uint64_t dataEnd = size - footer;
    std::vector<uint8_t> entries(kEntrySize * count);
    if (count) {
        io = reader.ReadAt(size - footer + 4, entries.data(), entries.size(), &reason);
        if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    }
    for (uint32_t k = 0; k < count; ++k) {
        const uint8_t* at = entries.data() + kEntrySize * k;
        const std::string name = EntryName(at);
        const uint64_t fileSize = ZUN::LoadLittleEndian<uint64_t>(at + 40);
        const uint64_t offset = ZUN::LoadLittleEndian<uint64_t>(at + 48);
        // The offset is tested before it is subtracted, so dataEnd - offset cannot wrap. With
        // dataEnd 1000 and offset 900, a size of 200 fails against the 100 bytes left; comparing a
        // sum instead could overflow for a huge size.
        if (offset < head || offset > dataEnd || fileSize > dataEnd - offset || fileSize > kMaxFileSize)
            return Fail(kResultCorrupted, "\"" + path + "\": entry " + std::to_string(k) + " (\"" + name +
                                              "\") at offset " + std::to_string(size - footer + 4 + kEntrySize * k) +
                                              " places " + std::to_string(fileSize) + " bytes at " +
                                              std::to_string(offset) + ", outside the file's data");
        // Files are matched by name, so their order in the container does not matter. The found
        // flag lets each expected file be filled once; a repeated name cannot overwrite the first
        // match.
        for (TableEntry& e : table) {
            const std::string& want = e.descriptor->fileName;
            if (!e.found && want.substr(0, SaveFileDescriptor::kMaxFileName) == name.substr(0, SaveFileDescriptor::kMaxFileName)) {
                e.found = true;
                e.size = fileSize;
                e.offset = offset;
                break;
            }
        }
    }
    for (TableEntry& e : table) {
        if (!e.found)
            return Fail(kResultCorrupted, "\"" + path + "\" has no entry for \"" + e.descriptor->fileName + "\"");
        // A row without a target, as IsSharedFileDamaged makes them, needs its entry but is not
        // held to a size limit.
        if (!e.target) continue;
        const SaveFileDescriptor& d = *e.descriptor;
        // Rounds up to whole kilobytes: 1 to 1024 bytes count as 1, and 1025 as 2. A fixed limit
        // of 4 therefore accepts 3073 to 4096 bytes, while a maximum of 4 accepts anything up to
        // 4096.
        const uint64_t kb = (e.size + 1023) / 1024;
        bool fits = true;
        if (d.hasFixedSize) {
            // Without a limit the target's own size is the measure; a target that reports 0
            // accepts the stored size.
            if (d.sizeLimitKB == 0) fits = e.target->GetOwnSize() == 0 || e.target->GetOwnSize() == e.size;
            else fits = kb == d.sizeLimitKB;
        } else if (d.hasMaximumSize && d.sizeLimitKB != 0) {
            fits = kb <= d.sizeLimitKB;
        }
        if (!fits)
            return Fail(kResultCorrupted, "\"" + path + "\": \"" + d.fileName + "\" holds " + std::to_string(e.size) +
                                              " bytes, outside the package's size limit");
        e.target->SetIncomingSize(e.size);
    }
    // The check value sits in the first entry, so a container without entries has none to compare.
    if (count) {
        const EResult checked = VerifyChecksum(reader, path, size - footer + 4 + kChecksumInEntry,
                                               ZUN::LoadLittleEndian<uint32_t>(entries.data() + kChecksumInEntry));
        if (checked != kResultSuccess) return checked;
    }
    // Reached only once every check has passed. Load passes no texts here for a multi-slot save
    // and applies them itself after the second container is checked too.
    if (hasTexts && texts) return ApplyTexts(reader, *texts);
    return kResultSuccess;
}

// Reads the whole file again from the start, since the value covers texts, data and trailer alike.
EResult PC_SaveDevice::VerifyChecksum(ZUN::SaveFileReader& reader, const std::string& path, uint64_t at,
                                      uint32_t stored)
{
    const uint64_t size = reader.GetSize();
    std::vector<uint8_t> chunk(size_t(std::min<uint64_t>(size, kChecksumChunk)));
    uint32_t crc = Crc32Start();
    std::string reason;
    for (uint64_t done = 0; done < size;) {
        const size_t n = size_t(std::min<uint64_t>(size - done, chunk.size()));
        const ZUN::SaveIoError io = reader.ReadAt(done, chunk.data(), n, &reason);
        if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
        // The check value's own word counts as zero.
        for (uint64_t k = std::max(at, done); k < std::min(at + 4, done + n); ++k) chunk[size_t(k - done)] = 0;
        crc = Crc(crc, chunk.data(), n);
        done += n;
    }
    if (crc != stored)
        return Fail(kResultCorrupted, "\"" + path + "\": the check value at offset " + std::to_string(at) +
                                          " does not match the container's bytes");
    return kResultSuccess;
}

// Reads the two fixed fields at the head of the file, the name at byte 0 and the description at
// byte 256.
EResult PC_SaveDevice::ApplyTexts(ZUN::SaveFileReader& reader, PackageInstance& texts)
{
    uint8_t bytes[kTextsSize];
    std::string reason;
    const ZUN::SaveIoError io = reader.ReadAt(0, bytes, kTextsSize, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    texts.displayName = GetText(bytes, PackageInstance::kDisplayNameUnits);
    texts.displayDescription = GetText(bytes + 256, PackageInstance::kDisplayDescriptionUnits);
    // With stageTexts set, only the instance's strings change and the text targets keep what they
    // hold.
    if (texts.stageTexts) return kResultSuccess;
    if (texts.nameTarget) texts.nameTarget->SetText(texts.displayName.c_str(), 128);
    if (texts.descriptionTarget) texts.descriptionTarget->SetText(texts.displayDescription.c_str(), 1024);
    return kResultSuccess;
}

// Recomputes the check value of a container image in memory, for instance after its bytes were
// changed. An image too short, or without at least one entry, gives false and is left untouched.
bool PC_SaveDevice::SealContainer(std::vector<uint8_t>& image)
{
    const uint64_t size = image.size();
    if (size < kTrailerSize) return false;
    const uint64_t footer = ZUN::LoadLittleEndian<uint64_t>(image.data() + size - 8);
    if (footer < kTrailerSize + kEntrySize || footer > size) return false;
    const size_t at = size_t(size - footer + 4 + kChecksumInEntry);
    // The word has to be zero while the value is computed, because VerifyChecksum counts it as
    // zero too; the old value left in place would give a different result.
    std::memset(image.data() + at, 0, 4);
    ZUN::StoreLittleEndian<uint32_t>(image.data() + at, Crc(Crc32Start(), image.data(), image.size()));
    return true;
}

// Hands the stored bytes to the targets, using sizes and offsets from ReadTable, which must have
// succeeded on the same table. A failure stops the loop, and files before it have already reached
// their targets.
EResult PC_SaveDevice::ReadFiles(ZUN::SaveFileReader& reader, const std::string& path, std::vector<TableEntry>& table)
{
    std::string reason;
    for (TableEntry& e : table) {
        // Files the package skips on load, files without a target and internal ones stay unread,
        // although ReadTable still required their entries.
        if (e.descriptor->skipOnLoad || !e.target || !e.found) continue;
        if (e.descriptor->type & kFileTypeInternal) continue;
        // Has to precede Begin, which then supplies a buffer for this many bytes.
        e.target->SetIncomingSize(e.size);
        uint8_t* buffer = nullptr;
        const EResult begun = e.target->Begin(ElementTarget::kDestination, &buffer);
        if (begun != kResultSuccess)
            return Fail(begun, "\"" + path + "\": \"" + e.descriptor->fileName + "\" cannot take its " +
                                   std::to_string(e.size) + " stored bytes");
        // An empty file needs no read, but its target still goes through Begin and End.
        ZUN::SaveIoError io = e.size ? reader.ReadAt(e.offset, buffer, size_t(e.size), &reason) : ZUN::SaveIoError::None;
        // After a failed read End is still called to close the Begin; its result is dropped in
        // favour of the read error.
        const EResult ended = io == ZUN::SaveIoError::None ? e.target->End() : (e.target->End(), FromIo(io));
        if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
        if (ended != kResultSuccess) {
            std::string why = "\"" + path + "\": \"" + e.descriptor->fileName + "\" at offset " +
                              std::to_string(e.offset) + " was refused";
            if (auto* m = dynamic_cast<MetadataElementTarget*>(e.target); m && !m->GetLastError().empty())
                why += ": " + m->GetLastError();
            return Fail(ended, why);
        }
    }
    return kResultSuccess;
}

// One reader serves both steps, so the file that was checked is the one whose data is read. The
// table step comes first because it supplies the offsets.
EResult PC_SaveDevice::ReadContainer(const std::string& path, std::vector<TableEntry>& table, bool hasTexts,
                                     PackageInstance* texts)
{
    ZUN::SaveFileReader reader;
    std::string reason;
    const ZUN::SaveIoError io = reader.Open(path, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    EResult result = ReadTable(reader, path, table, hasTexts, texts);
    if (result == kResultSuccess) result = ReadFiles(reader, path, table);
    return result;
}

// Plain packages go through ReadContainer. A multi-slot save opens its shared file and slot file
// together and checks both before it delivers anything, so damage in the slot file is found while
// the targets still hold their old data.
EResult PC_SaveDevice::Load(PackageInstance& instance)
{
    m_lastError.clear();
    if (m_root.empty()) return Fail(kResultUnavailable, "no save folder is set");
    if (!instance.package) return Fail(kResultUnknownPackage, "no package");
    EnsureName(instance);
    if (!instance.package->isMultiSlot) {
        std::vector<TableEntry> table = PrepareTable(instance, Part::All);
        return ReadContainer(m_root + instance.name, table, true, &instance);
    }
    const std::string dir = m_root + instance.name;
    // A missing folder means there is no such save, which is kResultNotFound; something else in
    // its place is reported as unavailable.
    switch (ZUN::GetSavePathKind(dir)) {
    case ZUN::SavePathKind::Missing: return Fail(kResultNotFound, "\"" + dir + "\" does not exist");
    case ZUN::SavePathKind::Folder: break;
    default: return Fail(kResultUnavailable, "\"" + dir + "\" is not a folder");
    }
    const std::string slotPath = dir + "/" + std::to_string(instance.slot);
    const std::string mainPath = SharedFileOf(dir, slotPath);
    // The folder exists, so a missing shared file counts as damage, whereas a missing slot file
    // below only means that the slot was never saved.
    if (ZUN::GetSavePathKind(mainPath) != ZUN::SavePathKind::File)
        return Fail(kResultCorrupted, "\"" + dir + "/Main\" is missing");
    if (ZUN::GetSavePathKind(slotPath) != ZUN::SavePathKind::File)
        return Fail(kResultNotFound, "\"" + slotPath + "\" does not exist");
    // Both containers are checked whole before a byte of either is read for the game.
    std::vector<TableEntry> main = PrepareTable(instance, Part::Main);
    std::vector<TableEntry> slot = PrepareTable(instance, Part::Slot);
    ZUN::SaveFileReader mainReader, slotReader;
    std::string reason;
    ZUN::SaveIoError io = mainReader.Open(mainPath, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    io = slotReader.Open(slotPath, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    EResult result = ReadTable(mainReader, mainPath, main, true, nullptr);
    if (result == kResultSuccess) result = ReadTable(slotReader, slotPath, slot, false, nullptr);
    // The texts wait until both tables have passed, so a damaged slot file does not change the
    // instance's names.
    if (result == kResultSuccess) result = ApplyTexts(mainReader, instance);
    if (result == kResultSuccess) result = ReadFiles(mainReader, mainPath, main);
    if (result == kResultSuccess) result = ReadFiles(slotReader, slotPath, slot);
    return result;
}

// Gives the generation from the first table entry, or 0 for a file that is missing, too short,
// without entries or unreadable. Callers can therefore ask about slots that may not exist. Only
// the footer length is checked here, not the contents.
uint64_t PC_SaveDevice::ReadStamp(const std::string& path)
{
    ZUN::SaveFileReader reader;
    if (reader.Open(path, nullptr) != ZUN::SaveIoError::None) return 0;
    const uint64_t size = reader.GetSize();
    uint8_t word[8];
    if (size < kTrailerSize + kEntrySize || reader.ReadAt(size - 8, word, 8, nullptr) != ZUN::SaveIoError::None) return 0;
    const uint64_t footer = ZUN::LoadLittleEndian<uint64_t>(word);
    if (footer < kTrailerSize + kEntrySize || footer > size) return 0;
    if (reader.ReadAt(size - footer + 4 + kStampInEntry, word, 8, nullptr) != ZUN::SaveIoError::None) return 0;
    return ZUN::LoadLittleEndian<uint64_t>(word);
}

// Say "Main" and slot 0 carry 4, while "Main.next" and slot 1 carry 5. Loading slot 1 then takes
// "Main.next", and loading slot 0 takes "Main".
std::string PC_SaveDevice::SharedFileOf(const std::string& dir, const std::string& slotPath)
{
    // The new shared file of a save whose slot file was committed but which did not
    // replace "Main" yet belongs to that slot; every other slot goes with "Main".
    const std::string next = dir + "/" + kNextMain;
    if (ZUN::GetSavePathKind(next) == ZUN::SavePathKind::File) {
        const uint64_t stamp = ReadStamp(next);
        // A stamp of 0 is ruled out first, or an unreadable pending file would match a slot file
        // from before generations were written.
        if (stamp != 0 && ReadStamp(slotPath) == stamp) return next;
    }
    return dir + "/Main";
}

// Decides what becomes of a shared file left under its temporary name, by looking for a slot file
// with the same stamp.
void PC_SaveDevice::SettlePendingMain(const std::string& dir, const PackageDescriptor& package)
{
    const std::string next = dir + "/" + kNextMain;
    if (ZUN::GetSavePathKind(next) != ZUN::SavePathKind::File) return;
    const uint64_t stamp = ReadStamp(next);
    bool committed = false;
    // Stops at the first match. A stamp of 0 skips the search altogether, so such a file is
    // removed.
    for (size_t s = 0; s < std::min<size_t>(package.slotCount, kMaxSlots) && stamp != 0 && !committed; ++s)
        committed = ReadStamp(dir + "/" + std::to_string(s)) == stamp;
    std::string reason;
    // Its slot was committed: the save ends as it would have. Else the save never happened.
    if (committed) ZUN::RenameSaveFile(next, dir + "/Main", &reason);
    else ZUN::RemoveSaveFile(next, &reason);
}

// Covers the save folder and the folders directly in it, which is as deep as multi-slot saves go.
// An empty root or a folder that cannot be listed ends it quietly.
void PC_SaveDevice::RemoveUnfinishedWrites()
{
    if (m_root.empty()) return;
    const std::string folder = m_root.substr(0, m_root.size() - 1);
    ZUN::RemoveUnfinishedWrites(folder);
    std::vector<ZUN::SaveFolderEntry> entries;
    if (ZUN::ListSaveFolder(folder, entries, nullptr) != ZUN::SaveIoError::None) return;
    for (const ZUN::SaveFolderEntry& e : entries)
        if (e.isFolder) ZUN::RemoveUnfinishedWrites(folder + "/" + e.name);
}

// Tells whether a multi-slot save that exists has an unusable shared file. No folder means no save
// and so no damage, while a missing file, one that cannot be opened or one that fails ReadTable
// counts as damaged. The reason is left in m_lastError.
bool PC_SaveDevice::IsSharedFileDamaged(const PackageDescriptor& package)
{
    if (!package.isMultiSlot || m_root.empty() || !IsPlainName(package.name)) return false;
    const std::string dir = m_root + package.name;
    if (ZUN::GetSavePathKind(dir) != ZUN::SavePathKind::Folder) return false;
    std::string mainPath = dir + "/Main";
    // A save cut short after its slot file was committed left its shared file beside.
    if (ZUN::GetSavePathKind(mainPath) != ZUN::SavePathKind::File &&
        ZUN::GetSavePathKind(dir + "/" + kNextMain) == ZUN::SavePathKind::File)
        mainPath = dir + "/" + kNextMain;
    if (ZUN::GetSavePathKind(mainPath) != ZUN::SavePathKind::File) {
        m_lastError = "\"" + dir + "/Main\" is missing";
        return true;
    }
    // The rows have no targets, so the container is checked without loading anything into the
    // game.
    std::vector<TableEntry> table;
    for (const SaveFileDescriptor& f : package.files)
        if (f.isNotSlottable) table.push_back({&f, nullptr, 0, 0, false});
    ZUN::SaveFileReader reader;
    std::string reason;
    const ZUN::SaveIoError io = reader.Open(mainPath, &reason);
    if (io != ZUN::SaveIoError::None) {
        Fail(FromIo(io), reason);
        return true;
    }
    return ReadTable(reader, mainPath, table, true, nullptr) != kResultSuccess;
}

// Removes one slot file, one single container or, for a multi-slot package with a negative slot,
// the whole folder. The list and the kept marks change only after the disk operation has
// succeeded.
EResult PC_SaveDevice::Delete(PackageInstance& instance)
{
    m_lastError.clear();
    if (m_root.empty()) return Fail(kResultUnavailable, "no save folder is set");
    if (!instance.package) return Fail(kResultUnknownPackage, "no package");
    // A name given for a multi-instance package is used as it stands, because EnsureName could
    // exchange it for a new one and the deletion would miss its file.
    if (instance.name.empty() || !instance.package->isMultiInstance) EnsureName(instance);
    std::string reason;
    if (instance.package->isMultiSlot && instance.slot < 0) {
        const std::string dir = m_root + instance.name;
        std::vector<ZUN::SaveFolderEntry> entries;
        ZUN::SaveIoError io = ZUN::ListSaveFolder(dir, entries, &reason);
        if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
        size_t left = 0;
        std::string first;
        // Goes on after a failure so that as much as possible is removed; the count and the first
        // reason are kept for the message.
        for (const ZUN::SaveFolderEntry& e : entries) {
            std::string why;
            if (e.isFolder || ZUN::RemoveSaveFile(dir + "/" + e.name, &why) != ZUN::SaveIoError::None) {
                if (first.empty()) first = e.isFolder ? "\"" + dir + "/" + e.name + "\" is a folder" : why;
                ++left;
            }
        }
        // The folder can only go once it is empty, so one file left behind makes this fail too.
        io = ZUN::RemoveSaveFolder(dir, &reason);
        if (io != ZUN::SaveIoError::None) {
            // Files that stayed behind are reported, not hidden behind a success.
            return Fail(left ? kResultUnavailable : FromIo(io),
                        left ? std::to_string(left) + " files of \"" + dir + "\" could not be deleted; " + first
                             : reason);
        }
        std::lock_guard guard(m_listLock);
        auto p = m_instanceList.find(instance.package->packageId);
        if (p != m_instanceList.end()) p->second.instances.erase(instance.name);
        m_kept.erase(KeptPath(instance));
        return kResultSuccess;
    }
    const ZUN::SaveIoError io = ZUN::RemoveSaveFile(InstancePath(instance), &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    std::lock_guard guard(m_listLock);
    // The player chose to delete it: what is saved next may take its place.
    m_kept.erase(KeptPath(instance));
    auto p = m_instanceList.find(instance.package->packageId);
    if (p != m_instanceList.end()) {
        auto r = p->second.instances.find(instance.name);
        if (r != p->second.instances.end()) {
            // Deleting one slot clears only its bit; the instance stays in the list with whatever
            // slots remain.
            if (instance.slot < 0) p->second.instances.erase(r);
            else if (size_t(instance.slot) < kMaxSlots) r->second.slots.reset(size_t(instance.slot));
        }
    }
    return kResultSuccess;
}

// Counts from the list, not from the disk. Plain packages count instances and multi-slot ones
// count occupied slots, so two instances with slots {0, 2} and {1} give 3. For an unknown package
// the count is 0.
EResult PC_SaveDevice::Count(const ZUN::CObjectId& packageId, int32_t& count) const
{
    std::lock_guard guard(m_listLock);
    count = 0;
    auto p = m_instanceList.find(packageId);
    if (p == m_instanceList.end()) return kResultUnknownPackage;
    const PackageDescriptor& d = *p->second.package;
    for (const auto& [name, record] : p->second.instances) {
        if (!d.isMultiSlot) {
            ++count;
            continue;
        }
        for (size_t s = 0; s < std::min<size_t>(d.slotCount, kMaxSlots); ++s) count += record.slots.test(s) ? 1 : 0;
    }
    return kResultSuccess;
}

// Forgets the instances found but keeps the registered packages, which RefreshInstanceList needs
// to match names against.
EResult PC_SaveDevice::ClearInstanceList()
{
    std::lock_guard guard(m_listLock);
    for (auto& [id, entry] : m_instanceList) entry.instances.clear();
    return kResultSuccess;
}

// Rebuilds the list from the names on disk without opening a container. A missing root or a folder
// that cannot be listed simply leaves the list empty and still counts as success.
EResult PC_SaveDevice::RefreshInstanceList()
{
    ClearInstanceList();
    if (m_root.empty()) return kResultSuccess;
    std::vector<ZUN::SaveFolderEntry> entries;
    std::string reason;
    const std::string folder = m_root.substr(0, m_root.size() - 1);
    if (ZUN::ListSaveFolder(folder, entries, &reason) != ZUN::SaveIoError::None) return kResultSuccess;
    // Taken only after ClearInstanceList has released the same lock, then held until the list is
    // complete.
    std::lock_guard guard(m_listLock);
    for (const ZUN::SaveFolderEntry& e : entries) {
        for (auto& [id, entry] : m_instanceList) {
            const PackageDescriptor& d = *entry.package;
            // A multi-instance package "Save" claims "Save1A" but not "Save" itself; other
            // packages need the exact name. The first package that matches settles the entry, as
            // every path after a match leaves the inner loop.
            const bool matches = d.isMultiInstance
                                     ? e.name.size() > d.name.size() && e.name.compare(0, d.name.size(), d.name) == 0
                                     : e.name == d.name;
            if (!matches) continue;
            // Once the package has its maximum number of instances, further names are left out of
            // the list.
            if (d.isMultiInstance && entry.instances.size() >= d.maxInstances && !entry.instances.count(e.name)) break;
            if (!d.isMultiSlot) {
                if (!e.isFolder) entry.instances[e.name.substr(0, 32)].state = 1;
                break;
            }
            if (!e.isFolder) break;
            std::vector<ZUN::SaveFolderEntry> files;
            if (ZUN::ListSaveFolder(folder + "/" + e.name, files, &reason) != ZUN::SaveIoError::None) break;
            InstanceRecord& record = entry.instances[e.name.substr(0, 32)];
            for (const ZUN::SaveFolderEntry& f : files) {
                // "Main" and its temporary neighbour give -1 here and so never appear as slots.
                const int32_t slot = f.isFolder ? -1 : SlotOfFileName(f.name);
                if (slot >= 0 && uint32_t(slot) < d.slotCount) record.slots.set(size_t(slot));
            }
            break;
        }
    }
    return kResultSuccess;
}

// Reads one listed save into either the template's current object or a plain item. The table is
// checked first because its sizes determine the buffers, and ReadFiles fills them last. The
// instance's name and slot are overwritten on the way.
EResult PC_SaveDevice::ReadListed(PackageInstance& instance, const std::string& name, int32_t slot,
                                  EnumerationTemplate* tpl, SelectableObj* plain)
{
    instance.name = name;
    instance.slot = slot;
    const std::string path = InstancePath(instance);
    ZUN::SaveFileReader reader;
    std::string reason;
    ZUN::SaveIoError io = reader.Open(path, &reason);
    if (io != ZUN::SaveIoError::None) return Fail(FromIo(io), reason);
    // A listed slot is checked against its own slot file's files.
    const bool multiSlot = instance.package->isMultiSlot;
    std::vector<TableEntry> table = PrepareTable(instance, multiSlot ? Part::Slot : Part::All);
    // Only a single container begins with texts; a slot file has none, so the instance's texts
    // stay as they were.
    EResult result = ReadTable(reader, path, table, !multiSlot, &instance);
    if (result != kResultSuccess) return result;
    if (tpl) {
        for (TableEntry& e : table) {
            if (!e.target) continue;
            // Points the target at its place in the current object before the data is read. A
            // failure at any of these steps means the stored save and the listing's layout do not
            // agree, and is reported as corrupted.
            EResult bound = tpl->Bind(e.target);
            if (bound == kResultSuccess && !e.target->PrepareSize()) bound = kResultCorrupted;
            if (bound != kResultSuccess) return Fail(kResultCorrupted, "\"" + path + "\" does not suit the listing");
            e.target->SetIncomingSize(e.size);
        }
        for (TextDeviceTarget* t : {instance.nameTarget.get(), instance.descriptionTarget.get()})
            if (t && tpl->Bind(t) != kResultSuccess)
                return Fail(kResultCorrupted, "\"" + path + "\" does not suit the listing");
    } else if (auto* item = dynamic_cast<PlainSelectableObj*>(plain)) {
        for (TableEntry& e : table) {
            auto* memory = dynamic_cast<MemBufferElementTarget*>(e.target);
            if (!memory) continue;
            std::vector<uint8_t>& data = item->m_files[e.descriptor->id];
            // Sized before its address is handed over, since resizing it later could move the
            // bytes away from under the target.
            data.assign(size_t(e.size), 0);
            if (e.size && !memory->SetBuffer(data.data(), e.size, nullptr))
                return Fail(kResultCorrupted, "no buffer for \"" + e.descriptor->fileName + "\"");
            memory->PrepareSize();
            if (!e.size) e.target = nullptr; // nothing to read
        }
    }
    return ReadFiles(reader, path, table);
}

// Produces one item per name, or one per possible slot of a listed multi-slot save, and publishes
// each as soon as its state is known. The instance passed in serves as working space for the
// reads.
EResult PC_SaveDevice::Enumerate(PackageInstance& instance, OperationStatus* status, int32_t mask,
                                 SelectableList* list, EnumerationTemplate* tpl,
                                 const std::vector<std::string>* names, int32_t first, int32_t end)
{
    if (m_root.empty()) return Fail(kResultUnavailable, "no save folder is set");
    if (!instance.package || !IsPackageListed(instance.package->packageId))
        return Fail(kResultUnavailable, "the package is not known to the device");
    const PackageDescriptor& d = *instance.package;
    std::vector<std::string> todo;
    if (names) {
        todo = *names;
    } else {
        const std::vector<std::string> listed = ListedInstances(d.packageId);
        // Takes the range from first up to but not including end. With five names, first 2 and end
        // -1 give the names at 2, 3 and 4; an end past the list is cut to its size.
        const size_t from = first < 0 ? 0 : size_t(first);
        const size_t to = end < 0 || size_t(end) > listed.size() ? listed.size() : size_t(end);
        for (size_t i = from; i < to; ++i) todo.push_back(listed[i]);
    }
    for (const std::string& name : todo) {
        std::bitset<kMaxSlots> slots;
        bool registered = false;
        {
            // Held just long enough to copy the slot bits, so neither the file reads nor the item
            // callbacks below run under the list's lock.
            std::lock_guard guard(m_listLock);
            const auto& instances = m_instanceList[d.packageId].instances;
            auto r = instances.find(name);
            if (r != instances.end()) {
                registered = true;
                slots = r->second.slots;
            }
        }
        // The items of one name share this string, which lives for as long as one of them holds
        // it.
        const auto shared = std::make_shared<const std::string>(name);
        // Empty slots are visited too. With slotCount 4 and slots 1 and 3 in use, the items come
        // out as missing, present, missing, present. A name that is not listed gives a single item
        // with slot -1.
        const size_t slotCount = d.isMultiSlot && registered ? std::min<size_t>(d.slotCount, kMaxSlots) : 1;
        for (size_t s = 0; s < slotCount; ++s) {
            const int32_t slot = d.isMultiSlot && registered ? int32_t(s) : -1;
            const bool present = registered && (!d.isMultiSlot || slots.test(s));
            std::unique_ptr<PlainSelectableObj> plain;
            SelectableObj* item = nullptr;
            if (tpl) {
                tpl->CreateObject();
                tpl->SetInstance(shared);
                if (d.isMultiSlot) tpl->SetSlot(slot);
            } else {
                plain = std::make_unique<PlainSelectableObj>();
                plain->m_pInstanceName = shared;
                plain->m_iSlot = slot;
                item = plain.get();
            }
            // Sets the state on whichever kind of item is in use, so the decisions below need not
            // care.
            auto mark = [&](SelectableObj::State state) {
                if (tpl) {
                    if (state == SelectableObj::kStateLoaded) tpl->MarkLoaded();
                    else if (state == SelectableObj::kStateCorrupted) tpl->MarkCorrupted();
                    else tpl->MarkMissing();
                } else {
                    plain->m_eState = state;
                }
            };
            bool drop = false;
            // A mask of 0 asks for no contents: nothing is opened and the list alone decides
            // between loaded and missing.
            if (mask != 0 && present && IsPlainName(name)) {
                // The file may have gone since it was listed, which gives missing; damaged
                // contents or a buffer that is too small give corrupted. Other errors say nothing
                // about the save itself, so the item is dropped.
                const EResult read = ReadListed(instance, name, slot, tpl, item);
                if (read == kResultSuccess) mark(SelectableObj::kStateLoaded);
                else if (read == kResultNotFound) mark(SelectableObj::kStateMissing);
                else if (read == kResultCorrupted || read == kResultBufferTooSmall) mark(SelectableObj::kStateCorrupted);
                else drop = true;
                if (plain && (mask & kFileTypeHeader)) {
                    plain->m_displayName = instance.displayName;
                    plain->m_displayDescription = instance.displayDescription;
                }
            } else {
                mark(present ? SelectableObj::kStateLoaded : SelectableObj::kStateMissing);
            }
            if (drop) {
                // The object made for this item was never published and has to be given back.
                if (tpl) tpl->ReleaseObject();
                break;
            }
            if (tpl) tpl->Publish();
            else if (list) list->Commit(std::move(plain));
            // Told after publishing, so the callback can already find the item. An abort it
            // requests through the same status is seen by the check that follows.
            if (status) status->NotifyItem();
            if (status && status->IsAbortRequested()) break;
        }
    }
    return kResultSuccess;
}

} // namespace SaveSystem
