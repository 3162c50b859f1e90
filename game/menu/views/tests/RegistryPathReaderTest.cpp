// Reads of a page's data by path: the first result as an integer, a float or text, an
// item by index (none past the results), the menu-bar indirection through a path held in
// a member, and paths that reach nothing.
#include "game/menu/views/RegistryPathReader.h"

#include <gtest/gtest.h>

#include <cstring>

#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/MetadataRegistryContext.h"

namespace PathReaderTest {

// Three small record types describe their members through metadata, and PageData fills a
// controller with styles and publishes it in a registry context. The tests point a reader at such
// a context and ask for values by paths made of a published name followed by member names. Results
// are checked against the same objects the context refers to, so a test can change a member or
// swap the published object and read again.
struct Style {
    char m_szName[16] = {};
    int32_t m_iLevel = 0;
    ZUN_METADATA_DECLARE(Style);
};

struct StyleList {
    ZUN::CGrowableArray<Style> m_aStyle;
    ZUN_METADATA_DECLARE(StyleList);
};

// What a style selection controller publishes as "Controller".
struct Controller {
    // A zero-based index into the styles: 2 picks the third one.
    int32_t m_iCurrentStyle = 2;
    float m_fGamma = 0.75f;
    bool m_bVisible = true;
    // This text is itself a path. Its first part is a name published separately from "Controller",
    // and its second is the array member of the style list.
    const char* m_pszMenuBarQuery = "Controller.StylesList/Style";
    ZUN::TString m_szTitle = "Driving style";
    StyleList m_Styles;
    ZUN_METADATA_DECLARE(Controller);
};

ZUN_METADATA_DEFINE(Style, "PathReaderTest::Style")
{
    // Paths use the names given here, not the C++ member names, so renaming one breaks each path
    // that spells it.
    c.Member("Name", &Style::m_szName);
    c.Member("Level", &Style::m_iLevel);
}
ZUN_METADATA_DEFINE(StyleList, "PathReaderTest::StyleList")
{
    c.Member("Style", &StyleList::m_aStyle);
}
ZUN_METADATA_DEFINE(Controller, "PathReaderTest::Controller")
{
    c.Member("CurrentStyle", &Controller::m_iCurrentStyle);
    c.Member("Gamma", &Controller::m_fGamma);
    c.Member("Visible", &Controller::m_bVisible);
    c.Member("MenuBarQuery", &Controller::m_pszMenuBarQuery);
    c.Member("Title", &Controller::m_szTitle);
    // The list reached through this member is the same object that PageData also publishes as
    // "Controller.StylesList".
    c.Member("Styles", &Controller::m_Styles);
}

} // namespace PathReaderTest

using namespace PathReaderTest;

namespace {

// Holds the context together with the controller published in it. The context refers to this
// object's own members, so it must be used in place and not copied.
struct PageData {
    ZUN::CXR_MetadataRegistryContext context;
    Controller controller;
    PageData()
    {
        for (const char* name : {"Safe", "Balanced", "Attack"}) {
            Style* s = controller.m_Styles.m_aStyle.EmplaceBack();
            // Copies at most 15 characters; the zeroed array supplies the terminator even for a
            // name that fills them.
            std::strncpy(s->m_szName, name, sizeof(s->m_szName) - 1);
            // The count already includes the new element, so the levels run 1, 2, 3 while the
            // indices run 0, 1, 2.
            s->m_iLevel = int32_t(controller.m_Styles.m_aStyle.Count());
        }
        context.InsertObject("Controller", &controller);
        context.InsertObject("Controller.StylesList", &controller.m_Styles);
    }
};

} // namespace

TEST(RegistryPathReader, ReadsTheFirstResultAsEachKind)
{
    PageData data;
    FrontEnd::RegistryPathReader read(&data.context);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentStyle"), 2);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Visible"), 1);
    // 0.75 would give 1 if it were rounded, so 0 shows that the fraction is dropped.
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/Gamma"), 0) << "a float cut to a whole number";
    EXPECT_FLOAT_EQ(read.ResolveRegistryPathFloat("Controller/Gamma"), 0.75f);
    EXPECT_FLOAT_EQ(read.ResolveRegistryPathFloat("Controller/CurrentStyle"), 2.0f);
    EXPECT_STREQ(read.ResolveRegistryPathString("Controller/Title"), "Driving style");
    EXPECT_STREQ(read.ResolveRegistryPathString("Controller/MenuBarQuery"), "Controller.StylesList/Style");
    EXPECT_STREQ(read.ResolveRegistryPathString("Controller.StylesList/Style/Name"), "Safe") << "the first result";
    // The Text read hands back the address of the record itself, while the String read of the same
    // path gives null.
    EXPECT_EQ(read.ResolveRegistryPathText("Controller/Styles"), &data.controller.m_Styles)
        << "a record member gives the record";
    EXPECT_EQ(read.ResolveRegistryPathString("Controller/Styles"), nullptr) << "a record is not text";
    // The value is read at each call: a change shows at the next read.
    data.controller.m_iCurrentStyle = 0;
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentStyle"), 0);
}

TEST(RegistryPathReader, TheMenuBarIndirectionTakesTheItemAtTheSelectedIndex)
{
    PageData data;
    FrontEnd::RegistryPathReader read(&data.context);
    const char* query = read.ResolveRegistryPathString("Controller/MenuBarQuery");
    ASSERT_NE(query, nullptr);
    const std::string path(query); // the reader's next run may reuse its results
    EXPECT_EQ(read.CountRegistryPathResults(path.c_str()), 3u);
    const int32_t selected = read.ResolveRegistryPathInt("Controller/CurrentStyle");
    // The item comes back without its type, so the cast is right only because the path ends at the
    // Style array. Index 2 of Safe, Balanced, Attack is Attack.
    auto* style = static_cast<Style*>(read.ResolveRegistryPathItem(path.c_str(), size_t(selected)));
    ASSERT_NE(style, nullptr);
    EXPECT_STREQ(style->m_szName, "Attack");
    // With three results the last valid index is 2, so 3 is the first one past the end.
    EXPECT_EQ(read.ResolveRegistryPathItem(path.c_str(), 3), nullptr) << "past the results: no item";
}

TEST(RegistryPathReader, PathsThatReachNothingGiveZeroOrNull)
{
    PageData data;
    FrontEnd::RegistryPathReader read(&data.context);
    // These fail at different stages: a member the controller lacks, a name nobody published, a
    // bracket left open, and a filter that matches no style because the levels stop at 3.
    for (const char* path : {"Controller/Missing", "Nobody/CurrentStyle", "Controller/Styles[", "", "Controller.StylesList/Style[Level=9]/Name"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(read.ResolveRegistryPathInt(path), 0);
        EXPECT_EQ(read.ResolveRegistryPathFloat(path), 0.0f);
        EXPECT_EQ(read.ResolveRegistryPathText(path), nullptr);
        EXPECT_EQ(read.ResolveRegistryPathItem(path, 0), nullptr);
    }
    EXPECT_EQ(read.ResolveRegistryPathInt(nullptr), 0);
    FrontEnd::RegistryPathReader nowhere(nullptr);
    EXPECT_EQ(nowhere.ResolveRegistryPathInt("Controller/CurrentStyle"), 0) << "not in the global registry";
}

TEST(RegistryPathReader, APathIsCompiledOnceAndAnUnpublishedNameIsTriedAgainLater)
{
    // The context starts out empty, unlike the one in PageData, because the first read has to
    // happen before anything is published.
    ZUN::CXR_MetadataRegistryContext context;
    FrontEnd::RegistryPathReader read(&context);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentStyle"), 0);
    EXPECT_EQ(read.GetKeptPathCount(), 0u) << "not published yet: nothing kept";
    Controller controller;
    context.InsertObject("Controller", &controller);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentStyle"), 2);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentStyle"), 2);
    // Two successful reads of one path leave a single kept entry.
    EXPECT_EQ(read.GetKeptPathCount(), 1u);
    // Another controller published under the name: the kept path reads the new one.
    Controller other;
    // 7 differs from the default of 2, so the next read shows which of the two controllers it
    // reached.
    other.m_iCurrentStyle = 7;
    context.InsertObject("Controller", &other);
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentStyle"), 7);
    // The path was read successfully before this, yet it must not go on returning 7 from the
    // controller that was removed.
    context.Unregister("Controller");
    EXPECT_EQ(read.ResolveRegistryPathInt("Controller/CurrentStyle"), 0) << "gone: nothing";
    // Another context forgets what was compiled for the first.
    ZUN::CXR_MetadataRegistryContext second;
    read.SetContext(&second);
    EXPECT_EQ(read.GetKeptPathCount(), 0u);
}
