// The browser configuration: sources by key, categories with their pool and kind keys, names
// in any letter case, and what a missing or odd file leaves.
#include "libs/contentbrowser/ContentBrowser.h"

#include <gtest/gtest.h>

#include "libs/contentbrowser/DiscCategory.h"
#include "libs/contentbrowser/DiscContentSource.h"
#include "libs/contentbrowser/PictureContent.h"
#include "libs/contentbrowser/SaveCategory.h"
#include "libs/contentbrowser/SaveContentSource.h"
#include "libs/contentbrowser/tests/BrowserTestSupport.h"

using namespace BrowserTest;

// A failed load must still leave a usable browser: the disc source exists, and only its categories
// are missing.
TEST(ContentBrowserConfig, AMissingFileLeavesTheSourcesWithoutCategories)
{
    ContentBrowser browser;
    EXPECT_FALSE(browser.LoadConfiguration(nullptr, "Data/NoSuchContentBrowser.xml"));
    ContentSource* disc = browser.GetSource(DiscContentSource::kType.GetId());
    ASSERT_NE(disc, nullptr);
    EXPECT_EQ(disc->GetCategoryCount(), 0u);
    RecordingUser user;
    // No source has this category, so the request must leave no session behind.
    browser.OpenSession(&user, ZUN::CObjectId("Photos"), nullptr);
    EXPECT_EQ(browser.GetSessionCount(), 0u);
    // Picture items can be made without any configuration, while an unregistered kind gives null
    // instead of some default item.
    EXPECT_NE(browser.CreateContent(PictureContent::kType.GetId(), "x"), nullptr);
    EXPECT_EQ(browser.CreateContent(ZUN::CObjectId("Sculpture"), "x"), nullptr);
}

// Element names are mixed on purpose (contentsource, CATEGORY, stepsize), as is the value TRUE.
// The forward buffer does not fit in 32 bits, so it also checks that a huge number ends at the cap
// rather than wrapping round. The unknown pool element and the unknown source must be passed over
// without disturbing their neighbours.
TEST(ContentBrowserConfig, ReadsPoolsAndDiscKeysInAnyLetterCase)
{
    ContentBrowser browser;
    browser.LoadConfiguration(nullptr, "Data/NoSuchContentBrowser.xml");
    CXR_XmlDoc* doc = ParseDocument(R"(<ContentBrowser>
  <!-- comment nodes are skipped -->
  <contentsource key="DiscContentSource">
    <CATEGORY key="Shots" content="PictureContent">
      <PoolConfig><WindowSize>6</WindowSize><stepsize>2</stepsize><BackwardBuffer>1</BackwardBuffer>
        <ForwardBuffer>99999999999</ForwardBuffer><Unknown>5</Unknown></PoolConfig>
      <Folder>Media\Shots</Folder>
      <ExtensionFilter>.dds</ExtensionFilter><ExtensionFilter>.png</ExtensionFilter>
      <NameFilter>Shot</NameFilter>
      <Recursive>TRUE</Recursive>
    </CATEGORY>
    <Category key="Empty" content="PictureContent"><PoolConfig><WindowSize></WindowSize></PoolConfig></Category>
  </contentsource>
  <ContentSource key="NoSuchSource"><Category key="Lost"/></ContentSource>
</ContentBrowser>)");
    ASSERT_TRUE(doc && doc->GetRootElement());
    browser.ReadConfiguration(*doc->GetRootElement());
    // Closed before the checks, so the categories have to hold their own copies of the folder,
    // filters and keys, not pointers into the document.
    GetXmlManager()->Close(doc);

    ContentSource* disc = browser.GetSource(DiscContentSource::kType.GetId());
    // The cast also proves that the disc source built its own category type, which holds the
    // folder and filter settings.
    auto* shots = dynamic_cast<DiscCategory*>(disc->FindCategory(ZUN::CObjectId("Shots")));
    ASSERT_NE(shots, nullptr);
    EXPECT_EQ(shots->GetContentType(), PictureContent::kType.GetId());
    EXPECT_EQ(shots->GetPoolConfig().windowSize, 6);
    EXPECT_EQ(shots->GetPoolConfig().stepSize, 2);
    EXPECT_EQ(shots->GetPoolConfig().backwardBuffer, 1);
    EXPECT_EQ(shots->GetPoolConfig().forwardBuffer, 1024) << "an absurd pool value is capped";
    EXPECT_EQ(shots->GetFolder(), "Media\\Shots");
    // Repeated elements add up, in document order, instead of the last one winning.
    EXPECT_EQ(shots->GetExtensionFilters(), (std::vector<std::string>{".dds", ".png"}));
    EXPECT_EQ(shots->GetNameFilters(), (std::vector<std::string>{"Shot"}));
    EXPECT_TRUE(shots->IsRecursive());
    const ContentCategory* empty = disc->FindCategory(ZUN::CObjectId("Empty"));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetPoolConfig().windowSize, 0) << "no text gives 0";
    // Lost belongs to a source nobody registered, and it must not land in the source read before
    // it.
    EXPECT_FALSE(disc->HasCategory(ZUN::CObjectId("Lost")));
}

TEST(ContentBrowserConfig, ADiscSessionAnswersAtOnceAndStaysEmpty)
{
    // Declared before the browser so that it is destroyed after it: the session is still open when
    // the test ends.
    RecordingUser user;
    ContentBrowser browser;
    browser.LoadConfiguration(nullptr, "Data/NoSuchContentBrowser.xml");
    // The root is called R here, so reading must not depend on the root element's name.
    CXR_XmlDoc* doc = ParseDocument(R"(<R><ContentSource key="DiscContentSource"><Category key="Shots" content="PictureContent">
      <PoolConfig><WindowSize>4</WindowSize><StepSize>4</StepSize></PoolConfig></Category></ContentSource></R>)");
    browser.ReadConfiguration(*doc->GetRootElement());
    GetXmlManager()->Close(doc);
    browser.OpenSession(&user, ZUN::CObjectId("Shots"), nullptr);
    // One update has to both start and finish the count; a source that needed more frames would
    // leave only the first call recorded.
    browser.Update(0.f);
    // The exact list also shows that no item was created or reported ready.
    EXPECT_EQ(user.calls, (std::vector<std::string>{"started", "finished PROCEED"}));
    EXPECT_EQ(browser.FindSession(&user)->GetItemCount(), 0u);
    // The source must be free again, or a later operation on it would have to wait.
    EXPECT_FALSE(browser.GetSource(DiscContentSource::kType.GetId())->IsBusy());
}

TEST(ContentBrowserConfig, TheShippedFileBrowsesThePhotoPackage)
{
    // The options belong to the shared manager. They are put back right after the load and before
    // the first assertion, which could leave the test early and pass the changed setting on to
    // other tests.
    const uint32_t options = GetXmlManager()->GetOptions();
    GetXmlManager()->SetOptions(options | CXR_XmlMng::kOptionParseXml);
    ContentBrowser browser;
    const bool loaded = browser.LoadConfiguration(nullptr, QEL_SAMPLE_FILES "/Data/ContentBrowser.xml");
    GetXmlManager()->SetOptions(options);
    ASSERT_TRUE(loaded);
    const ContentSource* saves = browser.GetSource(SaveContentSource::kType.GetId());
    auto* photos = dynamic_cast<const SaveCategory*>(saves->FindCategory(ZUN::CObjectId("Photos")));
    ASSERT_NE(photos, nullptr);
    EXPECT_EQ(photos->GetContentType(), PictureContent::kType.GetId());
    const ContentCategory::PoolConfig& pool = photos->GetPoolConfig();
    // Compared as one list, in the order window, step, backward, forward, so a failure prints all
    // four values together.
    EXPECT_EQ((std::vector<int32_t>{pool.windowSize, pool.stepSize, pool.backwardBuffer, pool.forwardBuffer}),
              (std::vector<int32_t>{5, 5, 5, 5}));
    EXPECT_EQ(photos->GetPackageId(), ZUN::CObjectId("PhotoPackage"));
    // The size together with the two lookups below proves that the header holds exactly these two
    // files.
    EXPECT_EQ(photos->GetHeaderStructure().size(), 2u);
    EXPECT_TRUE(photos->GetHeaderStructure().count(ZUN::CObjectId("Preview")));
    EXPECT_TRUE(photos->GetHeaderStructure().count(ZUN::CObjectId("FixedName")));
    // Must stop the test when the count is wrong, because the next line dereferences the first
    // entry.
    ASSERT_EQ(photos->GetBodyStructure().size(), 1u);
    const SaveCategory::StructureItem& body = photos->GetBodyStructure().begin()->second;
    EXPECT_EQ(body.id, ZUN::CObjectId("Photo"));
    EXPECT_EQ(body.type, ZUN::CObjectId("RawBuffer"));
    // This is 4 * 1024 * 1024 bytes, well under SaveContentSource::kMaxLoadBuffer, above which a
    // body file is not read.
    EXPECT_EQ(body.maxSize, 4194304u);
    EXPECT_EQ(photos->GetLoadFlow(), ZUN::CObjectId("LoadBehaviourFlow"));
    EXPECT_EQ(photos->GetDeleteFlow(), ZUN::CObjectId("DeleteBehaviourFlow"));
    EXPECT_EQ(photos->GetEnumFlow(), ZUN::CObjectId("EnumBehaviourFlow"));
    EXPECT_EQ(photos->GetCountFlow(), ZUN::CObjectId("EnumBehaviourFlow")) << "a count that names the instances";
    // The shipped file sets up save categories only, so the disc source stays empty.
    EXPECT_EQ(browser.GetSource(DiscContentSource::kType.GetId())->GetCategoryCount(), 0u);
}
