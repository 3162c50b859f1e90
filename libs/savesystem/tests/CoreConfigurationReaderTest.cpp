// The core configuration's keys: lists, descriptor files, value forms, limits and paths.
#include "libs/savesystem/CoreConfigurationReader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "libs/savesystem/FileElementTarget.h"
#include "libs/savesystem/tests/SaveFolder.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"

using namespace SaveSystem;

// These tests write small files to a fresh folder, run the code under test on them and compare the
// fields or result codes that come back. The reader test packs many rules into one configuration,
// so an expectation often depends on where an element stands among its neighbours. The target test
// writes through one object and measures the result through another. Both change process-wide
// settings, the XML options and the save root, and put a value back for the tests that follow.
TEST(CoreConfigurationReader, ReadsListsFilesAndValueForms)
{
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    const std::string folder = SaveSystemTest::FreshFolder("config");
    // Uses the same PackageId as the inline descriptor below, to show that a duplicate id neither
    // replaces nor merges with the earlier package.
    std::ofstream(folder + "/Ghost.xml") << R"(<PackageDescriptor><PackageId>Dup</PackageId><Name>Second</Name></PackageDescriptor>)";
    std::ofstream(folder + "/SaveCore.xml") << R"(<SaveCore>
  <PackageDescriptors>
    <!-- a comment is skipped -->
    <PackageDescriptor>
      <PackageId>Dup</PackageId>
      <Name>First</Name>
      <IsMultiSlot>TRUE</IsMultiSlot>
      <IsAutosave>perhaps</IsAutosave>
      <NumSlots>6</NumSlots>
      <SaveFiles>
        <SaveFile>
          <Id>Header</Id>
          <FileName>ABCDEFGHIJABCDEFGHIJABCDEFGHIJ_toolong</FileName>
          <HasMaximumSize>yes</HasMaximumSize>
          <MaximumSizeKB>8</MaximumSizeKB>
          <FixedSizeKB>3</FixedSizeKB>
          <Type>Header</Type>
          <Contains>memory</Contains>
          <DefaultTarget>..\..\etc\passwd</DefaultTarget>
        </SaveFile>
        <Other/>
        <SaveFile>
          <Id>Defaults</Id>
          <Type>internal</Type>
          <Contains>file</Contains>
          <DefaultTarget>Data\Saves\Defaults.bin</DefaultTarget>
        </SaveFile>
      </SaveFiles>
    </PackageDescriptor>
    <PackageDescriptorFile>)" << folder << R"(/Ghost.xml</PackageDescriptorFile>
    <PackageDescriptorFile>)" << folder << R"(/Missing.xml</PackageDescriptorFile>
    <Unknown/>
    <PackageDescriptor><PackageId>NeverRead</PackageId></PackageDescriptor>
  </PackageDescriptors>
  <PlatformProperties>
    <DisableAutosaveOnError>no</DisableAutosaveOnError>
    <Stop/>
    <CanHaveStreammableFiles>yes</CanHaveStreammableFiles>
  </PlatformProperties>
</SaveCore>)";
    // Only the root file is passed in. Ghost.xml and Missing.xml are reached through the
    // PackageDescriptorFile entries inside it.
    CoreConfigurationReader reader;
    std::string error;
    ASSERT_TRUE(reader.Read((folder + "/SaveCore.xml").c_str(), &error)) << error;
    GetXmlManager()->SetOptions(0);
    // The two are the inline package and the one from Ghost.xml, in document order. Missing.xml
    // adds no package and does not end the list, but Unknown does, so NeverRead is not reached.
    ASSERT_EQ(reader.m_packages.size(), 2u) << "an unknown element ends the list";
    const PackageDescriptor& first = reader.m_packages[0];
    EXPECT_EQ(first.packageId, ZUN::CObjectId("Dup"));
    EXPECT_EQ(reader.m_packages[1].packageId, ZUN::CObjectId("Dup")) << "both kept";
    EXPECT_EQ(reader.m_packages[1].name, "Second");
    EXPECT_TRUE(first.isMultiSlot);
    EXPECT_FALSE(first.isAutosave) << "another word leaves the default";
    EXPECT_EQ(first.slotCount, 6u);
    // Unlike the package list, a file list steps over a foreign element: Other stands between the
    // two SaveFile entries and both are still read.
    ASSERT_EQ(first.files.size(), 2u);
    const SaveFileDescriptor& header = first.files[0];
    // The configured name has 38 characters, 30 letters and then "_toolong". It is cut to 31
    // rather than refused, which leaves the letters and the underscore.
    EXPECT_EQ(header.fileName.size(), 31u);
    // MaximumSizeKB gives 8 and the later FixedSizeKB gives 3. Both write the same field, so their
    // order in the file decides.
    EXPECT_EQ(header.sizeLimitKB, 3u) << "the last of the two size keys wins";
    EXPECT_EQ(header.type, 0) << "\"Type\" is compared exactly";
    EXPECT_EQ(header.contains, kContentMemory);
    EXPECT_TRUE(header.defaultTarget.empty()) << "a path out of the data is not kept";
    EXPECT_EQ(first.files[1].defaultTarget, "Data\\Saves\\Defaults.bin");
    EXPECT_EQ(first.files[1].type, kFileTypeInternal);
    EXPECT_FALSE(reader.m_properties.disableAutosaveOnError);
    // The file says yes, but Stop comes before that key, so the property keeps its default.
    EXPECT_FALSE(reader.m_properties.canHaveStreamableFiles) << "reading stops at an unknown child";
    bool missingNoted = false;
    for (const std::string& w : reader.m_warnings) missingNoted |= w.find("Missing.xml") != std::string::npos;
    EXPECT_TRUE(missingNoted);
}

TEST(FileElementTarget, LoadsWriteOnlyUnderTheSaveRoot)
{
    // The save root is global to the process, so the old value is kept here and set again at the
    // end.
    const std::string before = ZUN::GetSaveRoot();
    const std::string saves = SaveSystemTest::FreshFolder("file_target_saves");
    const std::string other = SaveSystemTest::FreshFolder("file_target_other");
    ASSERT_TRUE(ZUN::SetSaveRoot(saves.c_str()));
    const uint8_t bytes[3] = {7, 8, 9};
    struct Case {
        std::string path;
        // The third path begins with the save root's own text but climbs out through "..", so
        // comparing prefixes alone would let it pass.
        EResult begun;
    } cases[] = {{saves + "/kept.bin", kResultSuccess}, {other + "/outside.bin", kResultUnavailable},
                 {saves + "/../escape.bin", kResultUnavailable}};
    for (const Case& c : cases) {
        FileElementTarget target;
        target.SetPath(c.path);
        // The incoming size is given before Begin, which hands out the buffer that the three bytes
        // are copied into.
        target.SetIncomingSize(3);
        uint8_t* buffer = nullptr;
        EXPECT_EQ(target.Begin(ElementTarget::kDestination, &buffer), c.begun) << c.path;
        if (c.begun != kResultSuccess) continue;
        std::copy(bytes, bytes + 3, buffer);
        EXPECT_EQ(target.End(), kResultSuccess);
        // A second target takes the size from the file on disk, so the 3 cannot be left over from
        // the object that wrote it.
        FileElementTarget reread;
        reread.SetPath(c.path);
        ASSERT_TRUE(reread.PrepareSize());
        EXPECT_EQ(reread.GetOwnSize(), 3u);
    }
    EXPECT_FALSE(std::ifstream(other + "/outside.bin").good());
    ZUN::SetSaveRoot(before.c_str());
}
