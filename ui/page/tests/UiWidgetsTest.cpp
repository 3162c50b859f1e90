// The page widgets: queries read the named objects, text measures its glyphs (bytes from
// 0x80 as negative codes) and aligns with its scale, a bitmap takes its texture's size, a
// meta-container makes a child per result, a combo keeps the choices it was given, clones
// copy their subtree, and a page document loads as a tree.
#include <gtest/gtest.h>

#include <memory>

#include "libs/genericlib/Memory.h"
#include "libs/xmllib/XmlMng.h"
#include "PageTestSupport.h"
#include "platform/render/Texture.h"
#include "ui/page/BitmapWidget.h"
#include "ui/page/ComboWidget.h"
#include "ui/page/Container.h"
#include "ui/page/HorizontalStreamLayout.h"
#include "ui/page/MetaContainer.h"
#include "ui/page/Page.h"
#include "ui/page/PageLoader.h"
#include "ui/page/TextWidget.h"
#include "ui/page/TransformWidget.h"
#include "ui/render/TextureManager.h"
#include "ui/render/tests/UiTextureTestSupport.h"

// Publishes the two fields under the names that query paths use, so a path such as
// UiQueryRoster/Names resolves to the Names member of a published roster.
ZUN_METADATA_DEFINE(PageTest::Roster, "PageTest::Roster")
{
    c.Member("Names", &PageTest::Roster::Names);
    c.Member("Speed", &PageTest::Roster::Speed);
}

namespace {

// Deleter for objects that come from MemNew: they have to go back through MemDeleteObject, not
// through plain delete. The clones and the loaded page below are held this way.
template <typename T>
struct Owned {
    void operator()(T* p) const { MemDeleteObject(p); }
};
template <typename T>
using Ptr = std::unique_ptr<T, Owned<T>>;
template <typename T>
Ptr<T> Make()
{
    return Ptr<T>(MemNew<T>());
}

// Follows one query through its states: unresolved, compiled, given a new source, and empty. The
// first Evaluate must fail without marking the query compiled, otherwise the later publication of
// the roster would go unnoticed.
TEST(UiQuery, ItCompilesOnceThePathIsPublishedAndCopiesOnlyItsSource)
{
    UI::Query q("UiQueryRoster/Names");
    MetadataObjectList results;
    EXPECT_FALSE(q.Evaluate(results, nullptr)) << "nothing published yet";
    EXPECT_FALSE(q.IsCompiled());
    PageTest::PublishedRoster roster("UiQueryRoster", {"Ada", "Bo"});
    ASSERT_TRUE(q.Evaluate(results, nullptr));
    EXPECT_TRUE(q.IsCompiled());
    ASSERT_EQ(results.GetCount(), 2u);
    // Result indices start at 0, so index 1 is the second name and index 2 is already past the
    // end; reading there gives an empty text instead of failing.
    EXPECT_EQ(UI::Query::ResultText(results, 1), "Bo");
    EXPECT_EQ(UI::Query::ResultText(results, 2), "") << "beyond the results";
    const UI::Query copy(q);
    EXPECT_EQ(copy.GetSource(), q.GetSource());
    EXPECT_FALSE(copy.IsCompiled());
    q.SetSource("UiQueryRoster/Speed");
    EXPECT_FALSE(q.IsCompiled()) << "a new source compiles again";
    // Written after the source changed and before the evaluation, so the 4.5 read back shows that
    // the result reflects the field's current value.
    roster.roster.Speed = 4.5f;
    ASSERT_TRUE(q.Evaluate(results, nullptr));
    EXPECT_FLOAT_EQ(UI::Query::ResultFloat(results, 0), 4.5f);
    EXPECT_FALSE(UI::Query().Evaluate(results, nullptr)) << "an empty query is never evaluated";
    // The list still held the Speed result from the evaluation before, so finding it empty shows
    // that a refused evaluation also clears what the caller passed in.
    EXPECT_TRUE(results.Empty());
}

// Exercises the handler through which metadata code treats a query as a plain value: its textual
// form is the source path, and comparison works on that path as well.
TEST(UiQuery, TheValueTypeComparesReadsAndWritesTheSource)
{
    ZUN::Metadata::Class* type = ZUN::Metadata::FindClass("UIQuery");
    ASSERT_NE(type, nullptr);
    EXPECT_EQ(type, UI::GetQueryTypeHandler());
    UI::Query a, b("Beta");
    type->FromString(&a, "Alpha", nullptr);
    EXPECT_EQ(a.GetSource(), "Alpha");
    // Compare does not follow the sign convention of strcmp: 0 means equal, 1 means the left side
    // is greater and 2 means it is smaller. A caller that tests for a negative result would miss
    // the last case.
    const struct {
        const char* left;
        const char* right;
        int expected;
    } cases[] = {{"Same", "Same", 0}, {"B", "A", 1}, {"A", "B", 2}};
    for (const auto& c : cases) {
        UI::Query l(c.left), r(c.right);
        EXPECT_EQ(type->Compare(&l, &r), c.expected) << c.left << " " << c.right;
    }
    char text[16];
    // The returned length leaves out the terminator: Beta gives 4, while the buffer receives five
    // bytes.
    EXPECT_EQ(type->ToString(&b, text, sizeof text, nullptr), 4u);
    EXPECT_STREQ(text, "Beta");
}

// The glyph code is the byte sign-extended to 16 bits. As a signed char 0x80 is -128, which
// becomes 0xFF80; widening it as unsigned would give 0x0080 and look up a different glyph.
TEST(UiTextWidget, ABytePast0x7FAsksForACodeFrom0xFF80AndSizeIsTheUnscaledGlyphExtent)
{
    EXPECT_EQ(UI::TextWidget::GlyphCode('A'), 0x41);
    EXPECT_EQ(UI::TextWidget::GlyphCode(char(0x80)), 0xFF80);
    EXPECT_EQ(UI::TextWidget::GlyphCode(char(0xFF)), 0xFFFF);
    // The third glyph is registered under the sign-extended code, so the text with byte 0x80 below
    // can be measured only if the widget asks for that same code.
    PageTest::CachedFont font("Main", {{u'A', {10, 8}}, {u'B', {6, 12}}, {char16_t(0xFF80), {7, 4}}});
    UI::TextWidget t;
    t.Font = "Main";
    t.Scale = 3.0f;
    t.Text = "AB";
    t.Bind(nullptr);
    // Widths add up and the height is the maximum: 10 + 6 = 16 and max(8, 12) = 12. With the scale
    // of 3 applied the width would be 48.
    EXPECT_FLOAT_EQ(t.Size.x, 16.0f);
    EXPECT_FLOAT_EQ(t.Size.y, 12.0f) << "the tallest glyph; the scale is not in Size";
    t.Text = "\x80";
    t.Bind(nullptr);
    EXPECT_FLOAT_EQ(t.Size.x, 7.0f) << "the glyph of 0xFF80";
    // The width stays 7 because the lookup falls back to the first font. Had the lookup found no
    // font, the size would drop to zero, as the next test shows.
    t.Font = "Unknown";
    t.Bind(nullptr);
    EXPECT_FLOAT_EQ(t.Size.x, 7.0f) << "an unknown font name finds the first font";
}

// Separates two cases that look alike: a widget without a query keeps the text it was given, while
// a widget whose query yields nothing loses it.
TEST(UiTextWidget, WithoutAnyFontTheSizeIsZeroAndAQueryWithoutResultEmptiesTheText)
{
    PageTest::PublishedRoster roster("UiTextRoster");
    UI::TextWidget t;
    t.Text = "kept";
    // A size other than zero, so that the zero expected below must have been written by Bind and
    // cannot be the initial value.
    t.Size = {4, 4, 0};
    t.Bind(nullptr);
    EXPECT_EQ(t.Text, "kept") << "an empty query keeps the text";
    EXPECT_FLOAT_EQ(t.Size.x, 0.0f);
    // The resource cache is shared by the whole process; this confirms that no font from another
    // test is left in it, which the zero size above depends on.
    EXPECT_EQ(UI::ResourceCache::Instance().FindFont("Main"), nullptr);
    t.TextQuery.SetSource("UiTextRoster/Names");
    t.Bind(nullptr);
    EXPECT_EQ(t.Text, "");
    // The query source is unchanged, so the new text shows that Bind evaluates the query again
    // each time and does not hold on to the earlier empty result.
    roster.roster.Names.PushBack(ZUN::TString("Cy"));
    t.Bind(nullptr);
    EXPECT_EQ(t.Text, "Cy");
}

// Horizontal alignment and vertical centring use the scaled extent, but bottom alignment uses the
// unscaled height. For a size of 20 x 8 at scale 2, right gives 100 - 40 = 60 and centre gives 50
// - 8 = 42, while bottom gives 50 - 8 = 42 and not 50 - 16 = 34.
TEST(UiTextWidget, ScaleAndAlignmentMoveTheOriginByTheScaledWidthAndTheUnscaledHeightAtTheBottom)
{
    PageTest::CachedFont font("Main", {{u'A', {10, 8}}});
    UI::TextWidget t;
    t.Text = "AA";
    t.Scale = 2.0f;
    t.Position = {100, 50, 1};
    t.Bind(nullptr); // Size (20, 8)
    using H = UI::HorizontalAlignment;
    using V = UI::VerticalAlignment;
    const struct {
        H h;
        V v;
        ZUN::GVector3 origin;
    } cases[] = {
        {H::AlignLeft, V::AlignTop, {100, 50, 1}},
        {H::AlignRight, V::AlignTop, {60, 50, 1}},    // twice the unscaled width 20
        {H::AlignCenter, V::AlignCenter, {80, 42, 1}}, // half the scaled 40 x 16
        {H::AlignLeft, V::AlignBottom, {100, 42, 1}},  // the unscaled height 8
    };
    for (const auto& c : cases) {
        t.HorizontalAlign = c.h;
        t.VerticalAlign = c.v;
        const ZUN::GVector3 o = t.GetDrawOrigin(*font.font);
        EXPECT_FLOAT_EQ(o.x, c.origin.x) << int(c.h) << int(c.v);
        EXPECT_FLOAT_EQ(o.y, c.origin.y) << int(c.h) << int(c.v);
        EXPECT_FLOAT_EQ(o.z, c.origin.z);
    }
}

// Fixture that puts a sprite library with two sprites on one 64 x 48 texture on disk, loads it and
// registers its manager with the shared resource cache, where the widgets look sprites up by name.
struct IconsRoot {
    IconsRoot() : root("pageicons")
    {
        root.Write("GfxPak/Menu/Icons.lib", "TXT1\nNumTex\n1\nNumSpr\n2\n"
                                            "szSprite Flag\niTexNr 0\naiX 0 32\naiY 0 16\nbRot 0\nbSkinned 0\nEndStruct\n"
                                            "szSprite Other\niTexNr 0\naiX 32 64\naiY 0 64\nbRot 0\nbSkinned 0\nEndStruct\n");
        root.WriteTexture("GfxPak/Menu/Icons/Icons00.dds", 64, 48);
        manager = new UI::TextureManager(nullptr, "Pages", nullptr);
        // A fatal gtest assertion cannot be used in a constructor, so the outcome is kept for the
        // test to assert before it touches a sprite.
        loaded = manager->LoadTexture("Menu\\Icons.lib", UI::TextureManager::kDefaultKind);
        UI::ResourceCache::Instance().SetTextureManager(manager);
    }
    // The cache is global, so it has to be emptied here or the next test would still find these
    // sprites. The destructor body runs before the members are destroyed, so the data root still
    // exists at this point.
    ~IconsRoot() { UI::ResourceCache::Instance().Clear(); }
    UiTextureTest::DataRoot root;
    UI::TextureManager* manager;
    bool loaded;
};

// Covers the order inside Bind: the texture is looked up by the present name first, and the query
// replaces the name afterwards. The size is that of the whole 64 x 48 texture, not the 32 x 16
// area of the Flag sprite.
TEST(UiBitmapWidget, AnUnsizedBitmapTakesItsTexturesSizeOnceAndTheQueryRenamesIt)
{
    IconsRoot icons;
    ASSERT_TRUE(icons.loaded) << icons.manager->GetLastError();
    PageTest::PublishedRoster roster("UiBitmapRoster", {"Other"});
    UI::BitmapWidget b;
    b.Bind(nullptr);
    EXPECT_FLOAT_EQ(b.Size.x, 0.0f) << "no name, no texture";
    b.Bitmap = "Flag";
    b.TextureNameQuery.SetSource("UiBitmapRoster/Names");
    b.Bind(nullptr);
    EXPECT_EQ(b.Bitmap, "Other");
    EXPECT_FLOAT_EQ(b.Size.x, 64.0f) << "the texture found by the name held before the query";
    EXPECT_FLOAT_EQ(b.Size.y, 48.0f);
    // Bind fills the size only while it is unset, so a size given by a page or by code must
    // survive later binds.
    b.Size = {5, 6, 0};
    b.Bind(nullptr);
    EXPECT_FLOAT_EQ(b.Size.x, 5.0f) << "a size once set stays";
    const UI::TextureEntry* other = UI::ResourceCache::Instance().FindTexture("Other");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->GetReferenceCount(), 1) << "finding takes no reference";
}

// Mirroring exchanges texture coordinates between corners and leaves the other axis untouched, so
// each flag is checked against the plain result on both axes.
TEST(UiBitmapWidget, MirroringSwapsTheLeftAndRightOrTopAndBottomCoordinates)
{
    IconsRoot icons;
    ASSERT_TRUE(icons.loaded);
    const UI::TextureEntry* flag = UI::ResourceCache::Instance().FindTexture("Flag");
    ASSERT_NE(flag, nullptr);
    UI::BitmapWidget b;
    float plain[8], x[8], y[8];
    b.GetCornerUVs(*flag, plain);
    b.MirrorX = true;
    b.GetCornerUVs(*flag, x);
    // Switched off again so that the third set of coordinates shows the vertical flag alone.
    b.MirrorX = false;
    b.MirrorY = true;
    b.GetCornerUVs(*flag, y);
    // Corners: top-left, bottom-left, top-right, bottom-right.
    EXPECT_FLOAT_EQ(plain[0], 0.0f);
    // Element 4 is the u coordinate of corner 2, the top right: the sprite ends at texel 32 of 64,
    // hence 0.5.
    EXPECT_FLOAT_EQ(plain[4], 0.5f) << "the sprite is the left half of its texture";
    for (int c = 0; c < 4; ++c) {
        // Adding 2 modulo 4 pairs corners 0 with 2 and 1 with 3, the left and right ones; flipping
        // the lowest bit pairs 0 with 1 and 2 with 3, the top and bottom ones. Corner c keeps u at
        // 2c and v at 2c + 1.
        const int swappedX = (c + 2) % 4, swappedY = c ^ 1;
        EXPECT_FLOAT_EQ(x[2 * c], plain[2 * swappedX]) << c;
        EXPECT_FLOAT_EQ(x[2 * c + 1], plain[2 * c + 1]) << c;
        EXPECT_FLOAT_EQ(y[2 * c + 1], plain[2 * swappedY + 1]) << c;
        EXPECT_FLOAT_EQ(y[2 * c], plain[2 * c]) << c;
    }
}

// Without a template the container makes text widgets that show the results directly. With one, it
// clones the template per result and binds the clone while the iterator name stands for that row.
TEST(UiMetaContainer, ThreeResultsMakeThreeTextWidgetsAndATemplateReadsItsRowByTheIteratorName)
{
    PageTest::PublishedRoster roster("UiMetaRoster", {"Ada", "Bo", "Cy"});
    UI::MetaContainer m;
    m.Iterator = "Row";
    m.QueryObject.SetSource("UiMetaRoster/Names");
    m.Bind(nullptr);
    ASSERT_EQ(m.Children.Count(), 3u);
    const char* names[] = {"Ada", "Bo", "Cy"};
    for (size_t i = 0; i < 3; ++i) {
        auto* t = dynamic_cast<UI::TextWidget*>(m.Children[i]);
        ASSERT_NE(t, nullptr) << i;
        EXPECT_EQ(t->Text, names[i]);
    }
    auto* row = MemNew<UI::TextWidget>();
    // The source is the bare iterator name, which resolves only through the context that the
    // container supplies while it binds its children.
    row->TextQuery.SetSource("Row");
    row->Size = {3, 2, 0};
    m.Template = row;
    m.SetLayout(MemNew<UI::HorizontalStreamLayout>());
    // Binding again replaces the children, so pointers taken from the first round must not be used
    // afterwards; the loop below reads them anew from the container.
    m.Bind(nullptr);
    ASSERT_EQ(m.Children.Count(), 3u) << "the children are made again";
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(static_cast<UI::TextWidget*>(m.Children[i])->Text, names[i]) << i;
    EXPECT_FALSE(GetGlobalMetadataRegistry()->Find("Row")) << "the rows live only in the container's context";
    EXPECT_TRUE(row->Text.empty()) << "the template itself is not bound";
    UI::MetaContainer empty;
    empty.Bind(nullptr);
    EXPECT_EQ(empty.Children.Count(), 0u);
}

// The query fills the domain once. Later changes to its source are not picked up while choices are
// present, but the selection still goes back to the first choice at every bind.
TEST(UiComboWidget, AFilledDomainIsKeptWhenTheQueryChangesAndTheFirstChoiceIsShown)
{
    PageTest::PublishedRoster roster("UiComboRoster", {"One", "Two"});
    UI::ComboWidget c;
    c.DomainQuery.SetSource("UiComboRoster/Names");
    c.Bind(nullptr);
    ASSERT_EQ(c.Domain.Count(), 2u);
    EXPECT_EQ(c.Text, "One");
    roster.roster.Names.PushBack(ZUN::TString("Three"));
    // Moves the selection away from the first choice, so that the text One after the next bind
    // proves a reset and not merely an unchanged selection.
    c.Select(1);
    c.Bind(nullptr);
    EXPECT_EQ(c.Domain.Count(), 2u) << "the domain is filled only while empty";
    EXPECT_EQ(c.Text, "One") << "binding selects the first choice again";
    UI::ComboWidget none;
    none.Text = "old";
    none.Bind(nullptr);
    EXPECT_EQ(none.Text, "") << "no choices, no text";
}

// Pins down which fields a clone carries over. Position, size, layout, text and query source are
// copied; the id, the text scale and the transform angles are not, so code that clones a template
// has to set those itself.
TEST(UiWidgets, AClonedContainerHasNewChildrenAndEachClassCopiesOnlyItsOwnFields)
{
    UI::Container c;
    c.Position = {1, 2, 3};
    c.Size = {4, 5, 6};
    c.ID = ZUN::CObjectId("Box");
    auto* layout = MemNew<UI::HorizontalStreamLayout>();
    layout->Gap = {2, 0, 0};
    c.SetLayout(layout);
    auto* text = MemNew<UI::TextWidget>();
    text->Text = "Hi";
    text->Font = "Main";
    text->Scale = 4.0f;
    text->TextQuery.SetSource("Somewhere");
    c.AddChild(text);
    auto* turn = MemNew<UI::TransformWidget>();
    turn->Z_Angle = 1.0f;
    c.AddChild(turn);

    // The caller owns the clone together with the layout and children made for it, which is why it
    // goes into the owning pointer.
    Ptr<UI::Widget> copy(c.Clone());
    auto* box = dynamic_cast<UI::Container*>(copy.get());
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->Position.y, 2.0f);
    EXPECT_FLOAT_EQ(box->Size.z, 6.0f);
    EXPECT_TRUE(box->ID.IsEmpty()) << "the id is not copied";
    ASSERT_NE(box->LayoutObject, nullptr);
    // The layout must be a separate object with equal values: sharing it would leave two
    // containers holding one layout.
    EXPECT_NE(box->LayoutObject, layout);
    EXPECT_FLOAT_EQ(static_cast<UI::HorizontalStreamLayout*>(box->LayoutObject)->Gap.x, 2.0f);
    ASSERT_EQ(box->Children.Count(), 2u);
    EXPECT_NE(box->Children[0], text);
    auto* textCopy = dynamic_cast<UI::TextWidget*>(box->Children[0]);
    ASSERT_NE(textCopy, nullptr);
    EXPECT_EQ(textCopy->Text, "Hi");
    EXPECT_EQ(textCopy->TextQuery.GetSource(), "Somewhere");
    EXPECT_FLOAT_EQ(textCopy->Scale, 1.0f) << "the scale is not copied";
    auto* turnCopy = dynamic_cast<UI::TransformWidget*>(box->Children[1]);
    ASSERT_NE(turnCopy, nullptr);
    EXPECT_FLOAT_EQ(turnCopy->Z_Angle, 0.0f) << "angles are not copied";

    UI::TextWidget target;
    // Clone accepts a destination only if it is of the same class; otherwise it makes a new
    // object. The caller has to compare the returned pointer with the one passed in to know
    // whether there is something to free.
    EXPECT_EQ(text->Clone(&target), &target) << "a target of the class is filled";
    UI::BitmapWidget other;
    Ptr<UI::Widget> fresh(text->Clone(&other));
    EXPECT_NE(fresh.get(), &other) << "a target of another class is ignored";
    // The search begins with the container itself and then goes on to its children; an unknown id
    // gives null.
    EXPECT_EQ(c.FindById(ZUN::CObjectId("Box")), &c);
    text->ID = ZUN::CObjectId("Deep");
    EXPECT_EQ(c.FindById(ZUN::CObjectId("Deep")), text);
    EXPECT_EQ(c.FindById(ZUN::CObjectId("None")), nullptr);
}

// Position keeps its default here, so the pivot must map to the origin. The sum multiplies a row
// vector by the matrix, with the translation in row 3, and the rotation of 0.7 makes sure that a
// wrong order of pivot shift and rotation would be noticed.
TEST(UiTransformWidget, WithoutTiltThePivotOfTheChildrenLandsOnThePosition)
{
    UI::TransformWidget t;
    t.Pivot = {10, 4, 0};
    t.Z_Angle = 0.7f;
    const ZUN::GMatrix& m = t.ComputeLocalTransform();
    const ZUN::GVector3 p = t.Pivot;
    for (int column = 0; column < 3; ++column)
        EXPECT_NEAR(p.x * m(0, column) + p.y * m(1, column) + p.z * m(2, column) + m(3, column), 0.0f, 1e-5f) << column;
}

TEST(UiPageDocument, APageDocumentLoadsItsWidgetTreeWithLayoutsAndBehaviours)
{
    // The option belongs to the global XML manager, so the test sets it itself and does not depend
    // on which tests ran before.
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    std::string error;
    Ptr<UI::Page> page(UI::PageLoader::LoadPage(QEL_PAGE_CORPUS "/page_document/widgets.xml", &error));
    ASSERT_NE(page, nullptr) << error;
    EXPECT_FLOAT_EQ(page->Size.x, 200.0f);
    EXPECT_FLOAT_EQ(page->Pivot.y, 0.5f);
    auto* root = dynamic_cast<UI::Container*>(page->GetRootWidget());
    ASSERT_NE(root, nullptr);
    EXPECT_NE(dynamic_cast<UI::HorizontalStreamLayout*>(root->LayoutObject), nullptr);
    // Guards the fixed child indices used below; a shorter list would otherwise be read past its
    // end.
    ASSERT_GE(root->Children.Count(), 5u);
    auto* text = dynamic_cast<UI::TextWidget*>(root->Children[0]);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->Text, "Stage");
    EXPECT_EQ(text->HorizontalAlign, UI::HorizontalAlignment::AlignRight);
    EXPECT_FLOAT_EQ(text->Scale, 2.0f);
    auto* turn = dynamic_cast<UI::TransformWidget*>(root->Children[2]);
    ASSERT_NE(turn, nullptr);
    ASSERT_EQ(turn->Behaviours.Count(), 1u);
    // A behaviour is identified by the 64-bit hash of its class name, so the check needs no access
    // to the concrete class.
    EXPECT_EQ(turn->Behaviours[0]->GetClassId(), ZUN::Hash64("EffectTransformBehaviour"));
    auto* meta = dynamic_cast<UI::MetaContainer*>(root->Children[3]);
    ASSERT_NE(meta, nullptr);
    ASSERT_NE(meta->Template, nullptr);
    EXPECT_EQ(meta->Iterator, "Row");
}

// Covers two ways for a load to fail, both of which return null and explain themselves in the
// error text: a widget referenced from two parents, which a tree cannot hold, and a document that
// does not exist.
TEST(UiPageDocument, ADocumentWhoseReferencesShareAWidgetIsRefusedWithItsReason)
{
    GetXmlManager()->SetOptions(CXR_AbsXmlMng::kOptionParseXml);
    std::string error;
    UI::Page* page = UI::PageLoader::LoadPage(QEL_PAGE_CORPUS "/page_document/shared_child.xml", &error);
    EXPECT_EQ(page, nullptr);
    EXPECT_NE(error.find("already belongs"), std::string::npos) << error;
    // The same error string is passed again, so finding the file name in it shows that the second
    // failure reports its own reason.
    EXPECT_EQ(UI::PageLoader::LoadPage(QEL_PAGE_CORPUS "/page_document/missing.xml", &error), nullptr);
    EXPECT_NE(error.find("missing.xml"), std::string::npos) << error;
}

// Probes the nesting limit from both sides. The root counts as level 1 and the loop adds 255 more,
// giving 256 accepted levels; one further widget makes 257 and must be refused.
TEST(UiPageDocument, ATreeNestedTooDeepIsRefused)
{
    UI::Page page;
    auto* root = MemNew<UI::Container>();
    page.SetRootWidget(root);
    UI::Container* at = root;
    for (int depth = 1; depth < 256; ++depth) {
        auto* inner = MemNew<UI::Container>();
        at->AddChild(inner);
        at = inner;
    }
    std::string error;
    EXPECT_TRUE(UI::PageLoader::MakeTree(page, &error)) << "256 deep is taken";
    at->AddChild(MemNew<UI::Widget>());
    // The page has already been through MakeTree once, so the text of the error is checked too:
    // the refusal must come from the depth and not from widgets that already have a parent.
    EXPECT_FALSE(UI::PageLoader::MakeTree(page, &error));
    EXPECT_NE(error.find("nest"), std::string::npos) << error;
}

} // namespace
