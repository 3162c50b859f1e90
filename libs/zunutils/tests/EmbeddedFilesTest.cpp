/*
 * Packs short texts into embedded file records, installs them into the RAM drive and reads them
 * back by name. The tests check how the language folder changes the served names, that installing
 * again replaces files instead of adding more, and that damaged records are skipped and reported.
 * The RAM drive and the language folder are shared by the whole process, so the tests remove the
 * files they install and compare file counts with the count at the start.
 */
#include "libs/zunutils/EmbeddedFiles.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "libs/iolib/FileLayer.h"
#include "libs/iolib/RamDrive.h"

namespace {

// Negative window bits make zlib write a bare deflate stream, without header or checksum. That is
// why each record has its own sizes and check value.
std::vector<uint8_t> RawDeflate(const std::string& text)
{
    // The 64 spare bytes leave room for short texts that grow when packed, so a single call with
    // Z_FINISH can complete the stream.
    std::vector<uint8_t> out(text.size() + 64);
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    z.avail_in = uInt(text.size());
    z.next_out = out.data();
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct Source {
    std::string text;
    std::vector<uint8_t> packed;
};

// The record points into the packed bytes of `s` and does not own them, so the source must outlive
// the record and its buffer must not be reallocated.
EmbeddedFile Record(const char* name, Source& s)
{
    s.packed = RawDeflate(s.text);
    EmbeddedFile f;
    f.m_szName = name;
    f.m_uiSize = uint32_t(s.text.size());
    f.m_uiPackedSize = uint32_t(s.packed.size());
    f.m_uiCheck = uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(s.text.data()), uInt(s.text.size())));
    f.m_pPacked = s.packed.data();
    return f;
}

std::string Served(const char* name)
{
    int64_t size = 0;
    const void* data = CXR_RamDrive::GetInstance()->GetFileData(name, &size);
    // The marker tells a missing file from one that is served but empty.
    return data ? std::string(static_cast<const char*>(data), size_t(size)) : std::string("<none>");
}

} // namespace

TEST(EmbeddedFiles, TwoInstallsLeaveOneFileEachAndTheLanguageFolderIsCut)
{
    CXR_RamDrive* drive = CXR_RamDrive::GetInstance();
    SetLanguageFolder("EN");
    Source a{"<Flags/>", {}}, b{"<Cameras/>", {}};
    EmbeddedFile table[] = {Record("Data\\EN\\EmbedFlags.bml", a), Record("Data\\Cameras\\EmbedCams.bml", b)};
    const size_t before = drive->GetFileCount();
    EXPECT_EQ(InstallEmbeddedFiles(table, 2), 2u);
    // The second run reports both files again, yet the drive's count grows by two in total, since
    // the same names are replaced.
    EXPECT_EQ(InstallEmbeddedFiles(table, 2), 2u);
    EXPECT_EQ(drive->GetFileCount(), before + 2);
    EXPECT_EQ(Served("Data\\EmbedFlags.bml"), "<Flags/>");
    EXPECT_EQ(Served("Data\\Cameras\\EmbedCams.bml"), "<Cameras/>");
    // The name from before the cut is kept in the record, so a later install under another
    // language can start from the full path again.
    EXPECT_EQ(table[0].m_szFirstName, "Data\\EN\\EmbedFlags.bml");

    SetLanguageFolder("");
    // The flags file returns to its full name and the shortened one disappears, so the count stays
    // at two more than before.
    EXPECT_EQ(InstallEmbeddedFiles(table, 2), 2u);
    EXPECT_EQ(Served("Data\\EN\\EmbedFlags.bml"), "<Flags/>") << "no language: no name shortened";
    EXPECT_EQ(Served("Data\\EmbedFlags.bml"), "<none>");
    EXPECT_EQ(drive->GetFileCount(), before + 2);
    drive->RemoveFile("Data\\EN\\EmbedFlags.bml");
    drive->RemoveFile("Data\\Cameras\\EmbedCams.bml");
}

TEST(EmbeddedFiles, DamagedRecordsAreSkippedAndReported)
{
    Source ok{"<Ok/>", {}}, bad{"<Bad/>", {}}, sized{"<Sized/>", {}}, checked{"<Checked/>", {}};
    EmbeddedFile table[] = {Record("EmbedOk.bml", ok), Record("EmbedBad.bml", bad), Record("EmbedSized.bml", sized),
                            Record("EmbedChecked.bml", checked)};
    bad.packed[0] ^= 0xFF;
    // Shrinking a vector does not move its storage, so the record's pointer into these bytes stays
    // valid. The stream is now both altered and cut short.
    bad.packed.resize(2);
    table[1].m_uiPackedSize = 2;
    // The three damages hit different checks: a broken stream, a stated size 4 bytes longer than
    // the text, and here below a check value with one bit flipped.
    table[2].m_uiSize += 4;
    table[3].m_uiCheck ^= 1;
    std::vector<std::string> failed;
    // One of four is installed: a damaged record does not stop those after it, and the failures
    // are listed in table order.
    EXPECT_EQ(InstallEmbeddedFiles(table, 4, &failed), 1u);
    EXPECT_EQ(failed, (std::vector<std::string>{"EmbedBad.bml", "EmbedSized.bml", "EmbedChecked.bml"}));
    EXPECT_EQ(Served("EmbedOk.bml"), "<Ok/>");
    EXPECT_EQ(Served("EmbedSized.bml"), "<none>");
    CXR_RamDrive::GetInstance()->RemoveFile("EmbedOk.bml");
}

TEST(EmbeddedFiles, TheProgramsTableInstallsWhole)
{
    size_t count = 0;
    EmbeddedFile* table = GetEmbeddedFileTable(&count);
    ASSERT_EQ(count, 21u);
    EXPECT_EQ(table[0].m_szName, "Cars\\Custom\\Car020\\Car020_Livery041.bml");
    EXPECT_EQ(table[20].m_szName, "Data\\GfxZun_NationalityFlags.bml");
    SetLanguageFolder("");
    std::vector<std::string> failed;
    EXPECT_EQ(InstallEmbeddedFiles(table, count, &failed), 21u);
    EXPECT_TRUE(failed.empty());
    int64_t size = 0;
    EXPECT_NE(CXR_RamDrive::GetInstance()->GetFileData("Data\\Cameras\\PhotoModeCameras.bml", &size), nullptr);
    // The size served is the unpacked size stated in the record, not the packed one.
    EXPECT_EQ(size_t(size), table[19].m_uiSize);
    for (size_t i = 0; i < count; ++i) CXR_RamDrive::GetInstance()->RemoveFile(table[i].m_szName.c_str());
}
