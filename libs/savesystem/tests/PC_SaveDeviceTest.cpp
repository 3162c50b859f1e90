// The save device: container bytes, atomic replacement under injected failures, refusal of
// damaged containers, slots, instance names and the instance list.
#include "libs/savesystem/PC_SaveDevice.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "libs/genericlib/LittleEndian.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "libs/savesystem/tests/StreamRecords.h"
#include "platform/engine/AtomicFileWriter.h"

using namespace SaveSystem;
namespace fs = std::filesystem;

namespace {

// The tests save and load packages through PC_SaveDevice in a real folder, then read or alter the
// container files directly to check what the device wrote and what it accepts. The fixture's
// package descriptions, targets and game objects are shared: a save reads the same split and block
// that a load writes. Tests therefore overwrite these two before a load, to tell restored data
// from data that was never touched. A fresh PackageInstance is built for nearly every operation,
// after any change to its descriptor.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Truncation matters because damaged images may be shorter than the file they replace. An empty
// vector leaves a file of zero length.
void WriteAll(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The size limit fields keep their defaults here. Tests that need limits set them on the
// descriptor afterwards.
SaveFileDescriptor File(const char* id, const char* fileName, int32_t type, int32_t contains, bool notSlottable = false)
{
    SaveFileDescriptor f;
    f.id = ZUN::CObjectId(id);
    f.fileName = fileName;
    f.type = type;
    f.contains = contains;
    f.isNotSlottable = notSlottable;
    return f;
}

} // namespace

// Instances hold pointers into packages, split and block, so these members must stay in place
// while an instance is in use. Replacing a package's file list calls for a new instance.
struct DeviceFixture : ::testing::Test {
    std::string root;
    std::vector<PackageDescriptor> packages;
    PC_SaveDevice device;
    SerializerTable table;
    StreamRecords::Split split{4.5f, 3};
    uint8_t block[32] = {};

    void SetUp() override
    {
        root = SaveSystemTest::FreshFolder("device");
        PackageDescriptor single;
        single.packageId = ZUN::CObjectId("RallyPackage");
        single.name = "Rally";
        // The order matters: tests address the serialized header as file 0 and the memory block as
        // file 1, and the container stores them in that order.
        single.files = {File("Header", "Header", kFileTypeHeader, kContentSerializable),
                        File("Body", "Body", kFileTypeBody, kContentMemory)};
        PackageDescriptor slots;
        slots.packageId = ZUN::CObjectId("CareerPackage");
        slots.name = "Career";
        slots.isMultiSlot = true;
        // Slots run from 0 to 3, so a file named for slot 7 is not counted even though its name is
        // a valid slot number.
        slots.slotCount = 4;
        // Header is written to the numbered slot file, while Shared, marked not slottable, goes to
        // the package's "Main" file.
        slots.files = {File("Header", "Header", kFileTypeHeader, kContentSerializable),
                       File("Shared", "Shared", kFileTypeBody, kContentMemory, true)};
        PackageDescriptor empty;
        empty.packageId = ZUN::CObjectId("EmptyPackage");
        empty.name = "Empty";
        PackageDescriptor many;
        many.packageId = ZUN::CObjectId("GhostPackage");
        many.name = "Ghost";
        many.isMultiInstance = true;
        many.maxInstances = 2;
        many.files = {File("Body", "Body", kFileTypeBody, kContentMemory)};
        packages = {single, slots, empty, many};
        device.SetRoot(root);
        ASSERT_TRUE(device.Initialise(packages));
        // The block holds 1 to 32. No byte is zero, so a cleared block cannot be mistaken for a
        // restored one.
        for (int i = 0; i < 32; ++i) block[i] = uint8_t(i + 1);
    }
    // The injected failure is set by a static call and is not tied to this fixture. Error 0
    // disarms it, so a test that ended early does not pass its failure on to the next one.
    void TearDown() override { ZUN::AtomicFileWriter::InjectFailure(ZUN::AtomicFileWriter::Step::Create, 0); }

    // An instance of a package with targets on every file, sized as the core sizes them.
    PackageInstance Instance(size_t package, int32_t slot = -1)
    {
        PackageInstance instance;
        instance.SetPackage(&packages[package]);
        instance.slot = slot;
        for (PackageInstanceFile& f : instance.files) {
            if (f.descriptor->contains == kContentSerializable) {
                // The target works on split itself, guided by its metaclass, so a successful load
                // changes the fixture's member directly.
                auto target = std::make_unique<MetadataElementTarget>(table);
                target->SetObject(&split, StreamRecords::Split::GetMetaClass());
                f.target = std::move(target);
            } else {
                auto target = std::make_unique<MemBufferElementTarget>();
                target->SetBuffer(block, sizeof(block), nullptr);
                f.target = std::move(target);
            }
            f.target->SetFileId(f.descriptor->id);
            // The size is prepared last, once the target knows its object or buffer. A test that
            // changes the buffer later has to call this again.
            f.target->PrepareSize();
        }
        return instance;
    }
    std::string Saves() const { return root + "/Saves/"; }
};

TEST(SaveDeviceNames, SlotFilesAreNamedByLeadingDecimalNumbers)
{
    // Leading zeros are allowed before a nonzero number and text after the digits is ignored, so
    // "12b" gives 12. Zero counts only when written as "0": "00" gives -1, as do a sign, a plain
    // word and numbers above 255.
    const std::pair<const char*, int32_t> cases[] = {{"007", 7}, {"300", -1}, {"-1", -1}, {"0", 0}, {"00", -1},
                                                     {"Main", -1}, {"255", 255}, {"256", -1}, {"12b", 12}};
    for (auto [name, slot] : cases) EXPECT_EQ(PC_SaveDevice::SlotOfFileName(name), slot) << name;
}

TEST(SaveDeviceNames, OnlyPlainShortNamesAreInstanceNames)
{
    EXPECT_TRUE(PC_SaveDevice::IsPlainName("Career_2-b"));
    // The refused names cover the empty name, a path separator, dots alone, a space, a trailing
    // dot and a name of 32 letters.
    for (const char* bad : {"", "a/b", "..", "a b", "Name.", "abcdefghijabcdefghijabcdefghijab"})
        EXPECT_FALSE(PC_SaveDevice::IsPlainName(bad)) << bad;
    PC_SaveDevice device;
    std::vector<PackageDescriptor> packages(1);
    packages[0].name = "../up";
    EXPECT_FALSE(device.Initialise(packages)) << "a package name that leaves the save folder is refused";
}

TEST_F(DeviceFixture, NoSaveRootMeansNoSaves)
{
    PC_SaveDevice rootless;
    rootless.SetRoot("");
    // Initialising without a root succeeds. The refusal comes only when a save or load is tried.
    ASSERT_TRUE(rootless.Initialise(packages));
    PackageInstance instance = Instance(0);
    uint64_t needed = 0;
    EXPECT_EQ(rootless.Save(instance, needed), kResultUnavailable);
    EXPECT_EQ(rootless.Load(instance), kResultUnavailable);
    rootless.SetRoot("/");
    EXPECT_EQ(rootless.Save(instance, needed), kResultUnavailable) << "never a folder at the top of the disk";
}

TEST_F(DeviceFixture, EmptyContainersAreTheirTextsAndTrailer)
{
    PackageInstance empty = Instance(2);
    uint64_t needed = 0;
    ASSERT_EQ(device.Save(empty, needed), kResultSuccess) << device.GetLastError();
    const std::vector<uint8_t> bytes = ReadAll(Saves() + "Empty");
    // An empty container is 2304 bytes of texts, a 4-byte file count and an 8-byte footer, 2316 in
    // all. The footer holds 12, the length of count and footer together, which leads a reader from
    // the end of the file back to the table.
    ASSERT_EQ(bytes.size(), 2316u);
    EXPECT_EQ(needed, 2316u);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(bytes.data() + 2304), 0u);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(bytes.data() + 2308), 12u);
    // The container may be read and written by its owner alone, and the folder may be entered by
    // its owner alone.
    EXPECT_EQ(fs::status(Saves() + "Empty").permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(root + "/Saves").permissions() & fs::perms::all, fs::perms::owner_all);

    // A multi-slot package whose only shared file is empty: "Main" of 2316 bytes ... and
    // without slottable files, a slot file of only its count and footer.
    packages[1].files = {File("Shared", "Shared", kFileTypeBody, kContentMemory, true)};
    PackageInstance slotted = Instance(1, 2);
    // Without a target the file contributes no data but still has its table entry, hence the 64
    // bytes on top of 2316 in "Main".
    slotted.files[0].target.reset();
    ASSERT_EQ(device.Save(slotted, needed), kResultSuccess) << device.GetLastError();
    EXPECT_EQ(ReadAll(Saves() + "Career/Main").size(), 2316u + 64);
    const std::vector<uint8_t> slotFile = ReadAll(Saves() + "Career/2");
    // A slot file carries no texts. With no slottable files it is a zero count and then the footer
    // value 12 in eight little-endian bytes.
    EXPECT_EQ(slotFile, (std::vector<uint8_t>{0, 0, 0, 0, 12, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DeviceFixture, ContainerHoldsTextsFilesAndTable)
{
    PackageInstance instance = Instance(0);
    uint64_t needed = 0;
    ASSERT_EQ(device.Save(instance, needed), kResultSuccess) << device.GetLastError();
    const std::vector<uint8_t> bytes = ReadAll(Saves() + "Rally");
    // The serialized header takes 44 bytes. The whole container is then 2304 + 44 + 32 + 4 + 128 +
    // 8 = 2520 bytes.
    const uint64_t headerSize = 20 + 4 + 8 + 8 + 4;
    ASSERT_EQ(bytes.size(), 2304 + headerSize + 32 + 4 + 2 * 64 + 8);
    EXPECT_EQ(needed, bytes.size());
    EXPECT_EQ(bytes[2304], 'B') << "the first file's bytes follow the texts";
    EXPECT_EQ(bytes[2304 + headerSize], 1) << "then the memory block, whole";
    // The table starts at 2304 + 44 + 32 = 2380 with the file count. Each 64-byte entry follows
    // with its name at 0, a reserved word at 36, the file's size at 40 and its offset at 48.
    const uint8_t* table = bytes.data() + 2304 + headerSize + 32;
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(table), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table + 4)), "Header");
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(table + 4 + 40), headerSize);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(table + 4 + 48), 2304u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(table + 4 + 64)), "Body");
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(table + 4 + 64 + 40), 32u);
    // Offsets count from the start of the container, not from the end of the texts: the body
    // begins at 2304 + 44 = 2348.
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(table + 4 + 64 + 48), 2304 + headerSize);
    // The footer covers count, both entries and itself: 4 + 128 + 8 = 140, and 2520 - 140 gives
    // the table's start at 2380.
    EXPECT_EQ(ZUN::LoadLittleEndian<uint64_t>(bytes.data() + bytes.size() - 8), 4u + 128 + 8);
    // The first entry's reserved word carries the check value of the whole image; the
    // second entry's stays zero.
    std::vector<uint8_t> unsealed = bytes;
    // The check word is cleared and the image sealed again. Getting the same bytes back shows that
    // sealing depends only on the image and changes nothing but that word.
    std::fill_n(unsealed.begin() + (table + 4 + 36 - bytes.data()), 4, 0);
    std::vector<uint8_t> resealed = unsealed;
    ASSERT_TRUE(PC_SaveDevice::SealContainer(resealed));
    EXPECT_EQ(resealed, bytes);
    EXPECT_NE(ZUN::LoadLittleEndian<uint32_t>(table + 4 + 36), 0u);
    EXPECT_EQ(ZUN::LoadLittleEndian<uint32_t>(table + 4 + 64 + 36), 0u);

    // Both objects are cleared first, so the values found after the load can only have come from
    // the container.
    split = {0.0f, 0};
    std::fill(std::begin(block), std::end(block), 0);
    PackageInstance load = Instance(0);
    ASSERT_EQ(device.Load(load), kResultSuccess) << device.GetLastError();
    EXPECT_EQ(split.m_fTime, 4.5f);
    EXPECT_EQ(block[31], 32);
}

// A failure at any step leaves the previous container byte for byte and names the error.
TEST_F(DeviceFixture, FailedWritesLeaveThePreviousSaveWhole)
{
    PackageInstance first = Instance(0);
    uint64_t needed = 0;
    ASSERT_EQ(device.Save(first, needed), kResultSuccess);
    const std::vector<uint8_t> before = ReadAll(Saves() + "Rally");
    // New values make the next container differ from the old one. Otherwise a replaced file could
    // pass for an untouched one.
    split = {9.0f, 9};
    using Step = ZUN::AtomicFileWriter::Step;
    // The write number picks which write fails: 0 the texts, 1 and 2 the two files, 3 the table.
    // The result follows the system error and not the step, so EIO gives corrupted both while
    // writing and while flushing.
    struct Case {
        const char* what;
        Step step;
        int write;
        int error;
        EResult result;
    } cases[] = {
        {"creating the new file", Step::Create, 0, EACCES, kResultUnavailable},
        {"writing the texts", Step::Write, 0, ENOSPC, kResultUnavailable},
        {"writing the first file", Step::Write, 1, EIO, kResultCorrupted},
        {"writing the second file", Step::Write, 2, ENODEV, kResultDeviceNotReady},
        {"writing the table", Step::Write, 3, ENOSPC, kResultUnavailable},
        {"flushing", Step::Flush, 0, EIO, kResultCorrupted},
        {"renaming", Step::Rename, 0, EXDEV, kResultUnavailable},
    };
    for (const Case& c : cases) {
        ZUN::AtomicFileWriter::InjectFailure(c.step, c.error, c.write);
        PackageInstance again = Instance(0);
        EXPECT_EQ(device.Save(again, needed), c.result) << c.what;
        EXPECT_NE(device.GetLastError().find("Rally"), std::string::npos) << c.what << ": " << device.GetLastError();
        EXPECT_EQ(ReadAll(Saves() + "Rally"), before) << c.what;
        size_t entries = 0;
        // The folder is fresh and holds one package, so any entry besides "Rally" is a leftover of
        // the failed save.
        for (const auto& e : fs::directory_iterator(Saves())) entries += e.path().filename() != "Rally";
        EXPECT_EQ(entries, 0u) << c.what << ": no temporary is left behind";
    }
    // The folder flush comes after the rename: the new save stands, and the error is told.
    ZUN::AtomicFileWriter::InjectFailure(Step::FolderFlush, EIO);
    PackageInstance last = Instance(0);
    EXPECT_EQ(device.Save(last, needed), kResultCorrupted);
    // Disarmed before the checks, so that what follows runs without an injected error.
    ZUN::AtomicFileWriter::InjectFailure(Step::Create, 0);
    EXPECT_NE(ReadAll(Saves() + "Rally"), before);
    split = {0.0f, 0};
    PackageInstance load = Instance(0);
    ASSERT_EQ(device.Load(load), kResultSuccess);
    // The value 9 shows that the new save is complete and loadable although Save returned an
    // error. Callers cannot take an error to mean that the old save is still there.
    EXPECT_EQ(split.m_fTime, 9.0f);
}

TEST_F(DeviceFixture, SpaceCheckAsksForTheWholeNewContainer)
{
    PackageInstance first = Instance(0);
    uint64_t needed = 0;
    ASSERT_EQ(device.Save(first, needed), kResultSuccess);
    const std::vector<uint8_t> before = ReadAll(Saves() + "Rally");
    // One byte short of the container's size. The space taken by the old file is not credited,
    // because both files exist until the rename.
    device.LimitFreeSpace(before.size() - 1);
    PackageInstance again = Instance(0);
    EXPECT_EQ(device.Save(again, needed), kResultNoSpace);
    // The needed size is filled in on refusal too, so a caller can tell the player how much space
    // is missing.
    EXPECT_EQ(needed, before.size()) << "the old file stays until the new one is whole";
    EXPECT_EQ(ReadAll(Saves() + "Rally"), before);
    // The limit is inclusive: free space equal to the container's size is enough.
    device.LimitFreeSpace(before.size());
    PackageInstance fits = Instance(0);
    EXPECT_EQ(device.Save(fits, needed), kResultSuccess);
}

TEST_F(DeviceFixture, DamagedContainersAreRefusedWithAReason)
{
    PackageInstance first = Instance(0);
    uint64_t needed = 0;
    ASSERT_EQ(device.Save(first, needed), kResultSuccess);
    const std::vector<uint8_t> good = ReadAll(Saves() + "Rally");
    // Counts back over the footer, two 64-byte entries and the count, which gives 2520 - 140 =
    // 2380.
    const size_t tableAt = good.size() - 8 - 128 - 4;
    // Damage made by hand, its check value written again, so the table's own checks are seen.
    auto with = [&](size_t at, uint64_t value, size_t bytes) {
        std::vector<uint8_t> d = good;
        for (size_t i = 0; i < bytes; ++i) d[at + i] = uint8_t(value >> (8 * i));
        PC_SaveDevice::SealContainer(d);
        return d;
    };
    // Each image breaks one rule, and the reason text shows which check caught it. A footer of 76
    // describes a table with one entry, a count of 3 does not match the package's two files, and
    // an offset of 10 points into the texts. The byte changed at 2347 is the last of the 44-byte
    // header, so it is the header's own check word that fails. The final case is not sealed again
    // and stops at the container's check value.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* reason;
    } cases[] = {
        {"cut to nothing", {}, "shorter"},
        {"cut inside the texts", std::vector<uint8_t>(good.begin(), good.begin() + 100), "shorter"},
        {"cut before the footer", std::vector<uint8_t>(good.begin(), good.end() - 1), "footer"},
        {"footer larger than the file", with(good.size() - 8, 1u << 30, 8), "footer"},
        {"footer of another table", with(good.size() - 8, 4 + 64 + 8, 8), "entries"},
        {"count of another package", with(tableAt, 3, 4), "entries"},
        {"huge file size", with(tableAt + 4 + 64 + 40, uint64_t(1) << 40, 8), "outside"},
        {"offset past the data", with(tableAt + 4 + 48, good.size(), 8), "outside"},
        {"offset inside the texts", with(tableAt + 4 + 48, 10, 8), "outside"},
        {"a renamed entry", with(tableAt + 4, 'X', 1), "no entry"},
        {"a header file of another layout", with(2304 + 20 + 4 + 8 + 8 + 3, 0x77, 1), "check word"},
        {"a changed byte, check value left", [&] { auto d = good; d[2304 + 5] ^= 0x10; return d; }(), "check value"},
    };
    for (const Case& c : cases) {
        WriteAll(Saves() + "Rally", c.bytes);
        // Marker values that no save in this test contains. If the time is still -1 after the
        // load, the refused container did not reach the object.
        split = {-1.0f, -1};
        std::fill(std::begin(block), std::end(block), 0xAA);
        PackageInstance load = Instance(0);
        EXPECT_EQ(device.Load(load), kResultCorrupted) << c.what;
        EXPECT_NE(device.GetLastError().find(c.reason), std::string::npos) << c.what << ": " << device.GetLastError();
        EXPECT_EQ(split.m_fTime, -1.0f) << c.what;
    }
    fs::remove(Saves() + "Rally");
    PackageInstance missing = Instance(0);
    // A missing file has its own result, so a caller can tell an absent save from a damaged one.
    EXPECT_EQ(device.Load(missing), kResultNotFound);
}

// Any single changed byte of a saved career (its shared "Main" or its slot file) is refused
// with 12, and neither container reaches the game's objects.
TEST_F(DeviceFixture, EveryFlippedOrCutByteOfACareerSaveIsRefused)
{
    PackageInstance saved = Instance(1, 1);
    uint64_t needed = 0;
    ASSERT_EQ(device.Save(saved, needed), kResultSuccess) << device.GetLastError();
    // The header lives in the slot file and the block in "Main". Damaging one file at a time shows
    // that both are checked before either object is written.
    for (const char* file : {"Career/Main", "Career/1"}) {
        const std::vector<uint8_t> good = ReadAll(Saves() + file);
        ASSERT_GT(good.size(), 64u);
        // Reports its own failure and returns false, so the loops stop at the first accepted image
        // instead of repeating the message for every byte.
        auto refused = [&](const std::vector<uint8_t>& bytes, const std::string& what) {
            WriteAll(Saves() + file, bytes);
            split = {-1.0f, -1};
            std::fill(std::begin(block), std::end(block), 0xAA);
            PackageInstance load = Instance(1, 1);
            const EResult result = device.Load(load);
            const bool untouched = split.m_fTime == -1.0f && block[0] == 0xAA && block[31] == 0xAA;
            if (result == kResultCorrupted && untouched) return true;
            ADD_FAILURE() << file << " " << what << ": " << result << " " << device.GetLastError();
            return false;
        };
        for (size_t at = 0; at < good.size(); ++at) {
            std::vector<uint8_t> bytes = good;
            // One bit is flipped per byte, and its position moves with the offset: byte 10 has bit
            // 2 flipped, a change of 0x04.
            bytes[at] ^= uint8_t(1u << (at % 8));
            if (!refused(bytes, "flipped at " + std::to_string(at))) break;
        }
        // The lengths are an empty file, 12 bytes, which is just enough for a count and a footer,
        // half the file, and all but the last byte.
        for (size_t keep : {size_t(0), size_t(12), good.size() / 2, good.size() - 1}) {
            if (!refused(std::vector<uint8_t>(good.begin(), good.begin() + keep), "cut to " + std::to_string(keep))) break;
        }
        // The good bytes go back before the other file is damaged, so each trial has a single
        // damaged container.
        WriteAll(Saves() + file, good);
    }
    PackageInstance load = Instance(1, 1);
    // With both files restored the same load succeeds, so the refusals came from the damage and
    // not from the setup.
    EXPECT_EQ(device.Load(load), kResultSuccess) << device.GetLastError();
}

TEST_F(DeviceFixture, SizeLimitsOfThePackageAreChecked)
{
    PackageInstance first = Instance(0);
    uint64_t needed = 0;
    ASSERT_EQ(device.Save(first, needed), kResultSuccess);
    // The limits are changed after the save and tested against the 32 stored bytes while loading.
    // Sizes are rounded up to whole KB, so 32 bytes match a fixed size of 1 but not 2.
    struct Case {
        bool fixed;
        bool maximum;
        uint32_t kb;
        EResult result;
    } cases[] = {
        {true, false, 1, kResultSuccess},   // 32 bytes: one KB
        {true, false, 2, kResultCorrupted}, // a fixed size of another KB count
        {false, true, 1, kResultSuccess},
        {false, true, 0, kResultSuccess},   // no limit
        {true, false, 0, kResultSuccess},   // the target's own size must match: 32
    };
    for (const Case& c : cases) {
        packages[0].files[1].hasFixedSize = c.fixed;
        packages[0].files[1].hasMaximumSize = c.maximum;
        packages[0].files[1].sizeLimitKB = c.kb;
        PackageInstance load = Instance(0);
        EXPECT_EQ(device.Load(load), c.result) << c.fixed << c.maximum << c.kb;
    }
    // A fixed size without a KB count: a block of another size is refused.
    packages[0].files[1].hasFixedSize = true;
    packages[0].files[1].sizeLimitKB = 0;
    PackageInstance other = Instance(0);
    // The cast holds because file 1 contains memory, for which Instance creates a
    // MemBufferElementTarget. The buffer now expects 16 bytes while the container holds 32.
    static_cast<MemBufferElementTarget*>(other.files[1].target.get())->SetBuffer(block, 16, nullptr);
    other.files[1].target->PrepareSize();
    EXPECT_EQ(device.Load(other), kResultCorrupted);
}

TEST_F(DeviceFixture, SlotsAreListedCountedAndDeleted)
{
    uint64_t needed = 0;
    for (int32_t slot : {0, 2}) {
        PackageInstance instance = Instance(1, slot);
        ASSERT_EQ(device.Save(instance, needed), kResultSuccess) << device.GetLastError();
    }
    // The hand-made files are empty: "007" reads as slot 7, "300" is no slot number, and "3"
    // counts because listing goes by the name and not by the contents.
    WriteAll(Saves() + "Career/007", {});
    WriteAll(Saves() + "Career/300", {});
    WriteAll(Saves() + "Career/3", {});
    // The link is named like slot 1 and leads to the real slot 0, so following it would count the
    // same save twice.
    fs::create_symlink(Saves() + "Career/0", Saves() + "Career/1");
    device.ClearInstanceList();
    int32_t count = -1;
    ASSERT_EQ(device.Count(ZUN::CObjectId("CareerPackage"), count), kResultSuccess);
    // Count answers from the device's list and not from the disk, so it gives 0 until the list is
    // refreshed.
    EXPECT_EQ(count, 0);
    ASSERT_EQ(device.RefreshInstanceList(), kResultSuccess);
    ASSERT_EQ(device.Count(ZUN::CObjectId("CareerPackage"), count), kResultSuccess);
    EXPECT_EQ(count, 3) << "slots 0, 2 and 3; 7 is past the slot count, a link is not a slot";
    EXPECT_EQ(device.Count(ZUN::CObjectId("NoPackage"), count), kResultUnknownPackage);

    PackageInstance one = Instance(1, 2);
    one.name = "Career";
    // An instance with a slot deletes that slot's file alone, and the list is updated with it: the
    // count falls from 3 to 2 without a refresh.
    EXPECT_EQ(device.Delete(one), kResultSuccess);
    EXPECT_FALSE(fs::exists(Saves() + "Career/2"));
    ASSERT_EQ(device.Count(ZUN::CObjectId("CareerPackage"), count), kResultSuccess);
    EXPECT_EQ(count, 2);

    fs::create_directory(Saves() + "Career/stuck");
    // With the default slot of -1 the deletion covers the package's whole folder.
    PackageInstance all = Instance(1);
    all.name = "Career";
    EXPECT_EQ(device.Delete(all), kResultUnavailable) << "a file left in the folder is reported";
    EXPECT_NE(device.GetLastError().find("stuck"), std::string::npos) << device.GetLastError();
    fs::remove(Saves() + "Career/stuck");
    fs::remove(Saves() + "Career/1"); // links are never followed nor listed
    PackageInstance again = Instance(1);
    again.name = "Career";
    EXPECT_EQ(device.Delete(again), kResultSuccess) << device.GetLastError();
    EXPECT_FALSE(fs::exists(Saves() + "Career"));
    // The instance's state is asked for without a refresh, so the deletion itself must have
    // updated what the device knows.
    EXPECT_EQ(device.InstanceState(ZUN::CObjectId("CareerPackage"), "Career"), 3);
}

TEST_F(DeviceFixture, MultiInstanceNamesAreGeneratedAndCapped)
{
    const std::string made = device.MakeInstanceName(packages[3]);
    // The package name is followed by at least 6 and at most 12 digits or capital letters, so the
    // whole name has 11 to 17 characters.
    ASSERT_GT(made.size(), 5u + 5u);
    EXPECT_EQ(made.substr(0, 5), "Ghost");
    EXPECT_LE(made.size(), 5u + 7u + 5u);
    EXPECT_EQ(made.find_first_not_of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ", 5), std::string::npos) << made;
    uint64_t needed = 0;
    PackageInstance given = Instance(3);
    // This name begins with the package's name and is kept as given. "Other" does not, so Save
    // picks a new name and writes it back into the instance, where the caller can read it.
    given.name = "Ghost_fast";
    ASSERT_EQ(device.Save(given, needed), kResultSuccess);
    EXPECT_TRUE(fs::exists(Saves() + "Ghost_fast"));
    PackageInstance unnamed = Instance(3);
    unnamed.name = "Other";
    ASSERT_EQ(device.Save(unnamed, needed), kResultSuccess);
    EXPECT_EQ(unnamed.name.substr(0, 5), "Ghost") << "a name not of the package gets a generated one";
    // The third file is placed by hand, giving three matching files on disk. The refreshed list
    // stops at maxInstances, which is 2.
    WriteAll(Saves() + "Ghost_third", {});
    ASSERT_EQ(device.RefreshInstanceList(), kResultSuccess);
    int32_t count = 0;
    ASSERT_EQ(device.Count(ZUN::CObjectId("GhostPackage"), count), kResultSuccess);
    EXPECT_EQ(count, 2) << "no more instances listed than the package allows";
}
