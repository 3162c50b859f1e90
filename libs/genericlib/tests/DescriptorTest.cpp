// Descriptor trees as the page and menu-flow factories read them: shared property values,
// clones, template inheritance, factories by kind, and list-valued property texts.
#include "libs/genericlib/Descriptor.h"
#include "libs/genericlib/DescriptorFactoryManager.h"
#include "libs/genericlib/DescriptorSet.h"
#include "libs/genericlib/Metadata.h"
#include "libs/genericlib/PropertyDataSet.h"
#include "libs/genericlib/PropertyValueList.h"
#include "libs/genericlib/StringTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace DescriptorTest {

// A descriptor kind as the page factory defines them; counts how many are alive.
class WidgetDescriptor : public Descriptor {
public:
    // Raised by the two constructors below and lowered by the destructor, so a test compares it
    // with a value taken beforehand.
    static inline int s_alive = 0;
    // Counts only descriptors handed to CountingFactory::Destroy, which separates them from
    // children deleted by their parent.
    static inline int s_destroyedByFactory = 0;
    // The id is built on the first call, so it does not depend on the order in which static
    // objects are initialised.
    static const ZUN::CObjectId& Kind()
    {
        static const ZUN::CObjectId kKind("DescriptorTest.Widget");
        return kKind;
    }

    WidgetDescriptor() { ++s_alive; }
    WidgetDescriptor(const ZUN::CObjectId& classId, const char* name, const char* templateName)
        : Descriptor(classId, name, templateName)
    {
        ++s_alive;
    }
    ~WidgetDescriptor() override { --s_alive; }
    // The kind is not the class id: the class id names what the descriptor describes, while the
    // kind selects the factory that destroys it.
    void GetTypeId(ZUN::CObjectId& typeId) const override { typeId = Kind(); }
    // Passing *this with its own static type makes the copy a WidgetDescriptor even when the call
    // comes through a base pointer.
    Descriptor* Clone() const override { return CloneAs(*this); }
};

class CountingFactory : public TDescriptorFactory<WidgetDescriptor> {
public:
    using TDescriptorFactory::TDescriptorFactory;
    // Counts first and then lets the base factory do the actual destruction.
    void Destroy(Descriptor* descriptor) override
    {
        ++WidgetDescriptor::s_destroyedByFactory;
        TDescriptorFactory::Destroy(descriptor);
    }
};

// Makes a descriptor of the base kind on the heap. The tests pass the result to AddChild or
// AddDescriptor, and the parent or the set then owns it.
Descriptor* Make(const char* classId, const char* name, const char* templateName = "")
{
    return MemNew<Descriptor>(ZUN::CObjectId(classId), name, templateName);
}

// "name=value" for every property, in order.
std::vector<std::string> Values(const Descriptor& d)
{
    // A property keeps only the id of its name, not the text, so the name is recovered by trying
    // the known ones. A name outside that list shows up as "?"; a test with a new property name
    // has to extend the list.
    std::vector<std::string> out;
    for (size_t i = 0; i < d.GetValueCount(); ++i) {
        const PropertyData* p = d.GetValueAt(i).Get();
        std::string name = "?";
        for (const char* known : {"Layer", "Flash", "Visible", "Text", "Color", "Size"})
            if (p->m_oName.EqualsName(known)) name = known;
        out.push_back(name + "=" + p->m_szValue);
    }
    return out;
}

std::vector<std::string> ChildNames(const Descriptor& d)
{
    std::vector<std::string> out;
    for (size_t i = 0; i < d.GetChildCount(); ++i) out.push_back(d.GetChild(i)->GetName());
    return out;
}

using Strings = std::vector<std::string>;

} // namespace DescriptorTest

using namespace DescriptorTest;

TEST(PropertyDataSet, ValuesKeepFileOrderAndRepeatedNames)
{
    PropertyDataSet set;
    EXPECT_TRUE(set.AddValue("Transition", "NEXT,Options"));
    EXPECT_TRUE(set.AddValue("Tag", "Main"));
    EXPECT_TRUE(set.AddValue("Transition", "BACK,Start"));
    // An empty name is accepted and takes its place in the order like the others.
    EXPECT_TRUE(set.AddValue("", "unnamed"));
    ZUN::CGrowableArray<ZUN::TString> found;
    // The return value counts the matches of this call, not the length of the list.
    EXPECT_EQ(set.FindValues("Transition", found), 2u);
    ASSERT_EQ(found.Count(), 2u);
    EXPECT_EQ(found[0], "NEXT,Options");
    EXPECT_EQ(found[1], "BACK,Start");
    EXPECT_EQ(set.FindValues("Missing", found), 0u);
    EXPECT_EQ(found.Count(), 2u) << "values are appended to what the list held";
    // FindValue returns a pointer to the text, or null when the name is absent, so the result must
    // be checked before use where the name may be missing.
    EXPECT_EQ(*set.FindValue("Tag"), "Main");
    EXPECT_EQ(set.FindValue("Missing"), nullptr);
    EXPECT_TRUE(set.GetValueAt(3)->m_oName.IsEmpty()) << "an empty name has the empty id";
}

TEST(PropertyDataSet, AssignmentSharesValuesAndReleasesTheOldOnes)
{
    PropertyDataSet a;
    a.AddValue("Layer", "standard");
    PropertyDataSet b;
    b.AddValue("Flash", "Menu\\Main.mwf");
    // Copying the handle adds a reference: one is held by b and one here. This second one keeps
    // the value observable after b has dropped it.
    SharedPropertyData old = b.GetValueAt(0);
    EXPECT_EQ(old.GetRefCount(), 2);
    b = a;
    EXPECT_EQ(old.GetRefCount(), 1) << "b let go of its own value";
    ASSERT_EQ(b.GetValueCount(), 1u);
    EXPECT_EQ(b.GetValueAt(0).Get(), a.GetValueAt(0).Get()) << "the same value, not a copy";
    EXPECT_EQ(a.GetValueAt(0).GetRefCount(), 2);
    {
        // The copy constructor shares as well, so the count goes from 2 to 3 and falls back when c
        // leaves the scope.
        PropertyDataSet c(a);
        EXPECT_EQ(a.GetValueAt(0).GetRefCount(), 3);
    }
    EXPECT_EQ(a.GetValueAt(0).GetRefCount(), 2);
    // With a emptied, b holds the last reference, and the text must survive.
    a.ClearValues();
    EXPECT_EQ(b.GetValueAt(0).GetRefCount(), 1);
    EXPECT_EQ(b.GetValueAt(0)->m_szValue, "standard");
}

TEST(Descriptor, CloneSharesPropertiesAndCopiesTheTreeWithItsKind)
{
    WidgetDescriptor root(ZUN::CObjectId("Button"), "Ok", "BaseButton");
    root.AddValue("Text", "OK");
    Descriptor* child = Make("Label", "Caption");
    child->AddValue("Color", "255,255,255,255");
    child->AddChild(Make("Image", "Icon"));
    root.AddChild(child);
    // A widget below the root, beside a plain child, checks that children are cloned by their own
    // kind and not by the root's.
    root.AddChild(MemNew<WidgetDescriptor>(ZUN::CObjectId("Label"), "Hint", ""));

    Descriptor* copy = root.Clone();
    ASSERT_NE(copy, nullptr);
    ZUN::CObjectId kind;
    copy->GetTypeId(kind);
    EXPECT_EQ(kind, WidgetDescriptor::Kind()) << "a clone is of the same kind";
    EXPECT_EQ(copy->GetName(), "Ok");
    EXPECT_EQ(copy->GetTemplateName(), "BaseButton");
    EXPECT_EQ(copy->GetClassId(), ZUN::CObjectId("Button"));
    // The clone points to the same property object, so a change made through one tree would be
    // seen in the other.
    EXPECT_EQ(copy->GetValueAt(0).Get(), root.GetValueAt(0).Get());
    EXPECT_EQ(root.GetValueAt(0).GetRefCount(), 2);
    ASSERT_EQ(ChildNames(*copy), (Strings{"Caption", "Hint"}));
    EXPECT_NE(copy->GetChild(0), root.GetChild(0)) << "children are copied, not shared";
    EXPECT_EQ(ChildNames(*copy->GetChild(0)), Strings{"Icon"});
    EXPECT_EQ(copy->GetChild(0)->GetValueAt(0).Get(), child->GetValueAt(0).Get());
    copy->GetChild(1)->GetTypeId(kind);
    EXPECT_EQ(kind, WidgetDescriptor::Kind());
    // Deleting the clone gives up its shares; the root's value drops from 2 references to 1.
    MemDeleteObject(copy);
    EXPECT_EQ(root.GetValueAt(0).GetRefCount(), 1);

    Descriptor base;
    base.GetTypeId(kind);
    EXPECT_TRUE(kind.IsEmpty()) << "the base kind has the empty id";
}

TEST(DescriptorSet, TemplateGivesClassPropertiesAndChildren)
{
    DescriptorSet set;
    Descriptor* a = Make("PageView", "A");
    a->AddValue("Layer", "standard");
    a->AddValue("Flash", "Menu\\Base.mwf");
    a->AddValue("Visible", "true");
    Descriptor* aTitle = Make("Label", "Title");
    aTitle->AddValue("Text", "TITLE");
    aTitle->AddValue("Color", "white");
    aTitle->AddChild(Make("Image", "Shadow"));
    a->AddChild(aTitle);
    a->AddChild(Make("Button", "Back"));
    // B has no class and names A as its template. It overrides Flash, adds Size and leaves Layer
    // and Visible to be inherited.
    Descriptor* b = Make("", "B", "A");
    b->AddValue("Flash", "Menu\\Options.mwf");
    b->AddValue("Size", "2");
    // Same name as A's child but another class, so this child takes part in a merge.
    Descriptor* bTitle = Make("Text", "Title");
    bTitle->AddValue("Text", "OPTIONS");
    b->AddChild(bTitle);

    set.AddDescriptor(a);
    set.AddDescriptor(b);
    EXPECT_TRUE(set.HasPendingTemplates());
    ASSERT_TRUE(set.ResolveTemplates());
    EXPECT_FALSE(set.HasPendingTemplates());
    EXPECT_EQ(set.GetPendingCount(), 0u);

    EXPECT_EQ(b->GetClassId(), ZUN::CObjectId("PageView"));
    EXPECT_EQ(b->GetName(), "B");
    // The template name is emptied once it has been applied, so a resolved descriptor no longer
    // looks pending.
    EXPECT_TRUE(b->GetTemplateName().empty());
    // A's Flash is skipped because B already has that name. The two values B lacks are appended in
    // A's order.
    EXPECT_EQ(Values(*b), (Strings{"Flash=Menu\\Options.mwf", "Size=2", "Layer=standard", "Visible=true"}))
        << "own values win and inherited ones follow them";
    ASSERT_EQ(ChildNames(*b), (Strings{"Title", "Back"}));
    EXPECT_EQ(b->GetChild(0), bTitle) << "a same-named child is merged, not replaced";
    // The class follows the opposite rule to the values: the template's Label replaces the child's
    // own Text.
    EXPECT_EQ(bTitle->GetClassId(), ZUN::CObjectId("Label"));
    EXPECT_EQ(Values(*bTitle), (Strings{"Text=OPTIONS", "Color=white"}));
    EXPECT_EQ(ChildNames(*bTitle), Strings{"Shadow"}) << "merged recursively";
    // The clone gives B a child of its own, so the two trees can be destroyed independently.
    EXPECT_NE(b->GetChild(1), a->GetChild(1)) << "a child the descriptor lacks is cloned in";
    EXPECT_EQ(b->GetChild(1)->GetClassId(), ZUN::CObjectId("Button"));
    EXPECT_EQ(Values(*a).size(), 3u) << "the template is unchanged";
}

TEST(DescriptorSet, UnnamedDescriptorTakesTheTemplatesNameAndLaterNamesWin)
{
    DescriptorSet set;
    Descriptor* first = Make("Old", "Base");
    Descriptor* second = Make("New", "Base");
    Descriptor* page = Make("", "Page");
    Descriptor* unnamed = Make("", "", "Base");
    // The template reference sits on a child, not on a descriptor added directly. The child is
    // attached before the page is added, so the set meets it while taking in the page.
    page->AddChild(unnamed);
    set.AddDescriptor(first);
    set.AddDescriptor(second);
    set.AddDescriptor(page);
    // Both entries share a name, and the lookup gives the one added last.
    EXPECT_EQ(set.Find("Base"), second);
    ASSERT_TRUE(set.ResolveTemplates());
    EXPECT_EQ(unnamed->GetName(), "Base");
    EXPECT_EQ(unnamed->GetClassId(), ZUN::CObjectId("New")) << "the later descriptor of a name is the template";
    EXPECT_EQ(set.GetCount(), 3u) << "both descriptors of the name stay in the set";
}

TEST(DescriptorSet, MissingTemplateStopsAndLeavesTheRestPending)
{
    DescriptorSet set;
    Descriptor* base = Make("View", "Base");
    base->AddValue("Layer", "popup");
    Descriptor* first = Make("", "First", "Base");
    Descriptor* orphan = Make("", "Orphan", "Missing");
    Descriptor* last = Make("", "Last", "Base");
    set.AddDescriptor(base);
    set.AddDescriptor(first);
    set.AddDescriptor(orphan);
    set.AddDescriptor(last);

    // Descriptors are resolved in the order they were added, and the first missing template ends
    // the run. First is done by then, while Orphan and Last remain, which makes the pending count
    // 2.
    EXPECT_FALSE(set.ResolveTemplates());
    EXPECT_EQ(first->GetClassId(), ZUN::CObjectId("View")) << "resolved before the missing one";
    EXPECT_EQ(set.GetPendingCount(), 2u);
    EXPECT_TRUE(set.HasPendingTemplates());
    EXPECT_EQ(last->GetTemplateName(), "Base") << "after the missing one: still pending";

    set.AddDescriptor(Make("Dialog", "Missing"));
    // The second call takes up the remaining two; First is not merged again.
    EXPECT_TRUE(set.ResolveTemplates());
    EXPECT_EQ(orphan->GetClassId(), ZUN::CObjectId("Dialog"));
    EXPECT_EQ(Values(*last), Strings{"Layer=popup"});
}

TEST(DescriptorSet, ATemplateStillPendingIsAppliedAsItStandsThen)
{
    // C names B, B names A. Which of them is resolved first decides what C inherits.
    for (bool bFirst : {false, true}) {
        DescriptorSet set;
        Descriptor* a = Make("View", "A");
        a->AddValue("Layer", "standard");
        Descriptor* b = Make("", "B", "A");
        b->AddValue("Flash", "b.mwf");
        Descriptor* c = Make("", "C", "B");
        if (bFirst) {
            set.AddDescriptor(b);
            set.AddDescriptor(c);
        } else {
            set.AddDescriptor(c);
            set.AddDescriptor(b);
        }
        // A comes last in both runs: a template has to be in the set when ResolveTemplates runs,
        // not when its user is added.
        set.AddDescriptor(a);
        ASSERT_TRUE(set.ResolveTemplates());
        if (bFirst) {
            EXPECT_EQ(Values(*c), (Strings{"Flash=b.mwf", "Layer=standard"}));
            EXPECT_EQ(c->GetClassId(), ZUN::CObjectId("View"));
        } else {
            EXPECT_EQ(Values(*c), Strings{"Flash=b.mwf"}) << "B did not have A's values yet";
            EXPECT_EQ(c->GetClassId(), ZUN::CObjectId()) << "nor A's class";
        }
        EXPECT_EQ(Values(*b), (Strings{"Flash=b.mwf", "Layer=standard"}));
    }
}

TEST(DescriptorSet, TemplatesThatNameThemselvesOrAnAncestorFinish)
{
    DescriptorSet set;
    // As its own template, this descriptor already holds whatever it could inherit, so the merge
    // adds nothing.
    Descriptor* loop = Make("View", "Loop", "Loop");
    loop->AddValue("Layer", "standard");
    loop->AddChild(Make("Label", "Child"));
    Descriptor* outer = Make("View", "Outer");
    // Inner names the descriptor that contains it, so the children it inherits include itself.
    Descriptor* inner = Make("", "Inner", "Outer");
    outer->AddValue("Flash", "outer.mwf");
    outer->AddChild(inner);
    set.AddDescriptor(loop);
    set.AddDescriptor(outer);
    ASSERT_TRUE(set.ResolveTemplates());
    EXPECT_EQ(Values(*loop), Strings{"Layer=standard"}) << "nothing inherited twice";
    EXPECT_EQ(ChildNames(*loop), Strings{"Child"});
    EXPECT_EQ(Values(*inner), Strings{"Flash=outer.mwf"});
    // The inner view received a copy of the outer one's children: itself, as it was.
    ASSERT_EQ(ChildNames(*inner), Strings{"Inner"});
    // The copy was taken before Inner had a child, so it is empty and the nesting ends after one
    // level instead of going on without end.
    EXPECT_EQ(inner->GetChild(0)->GetChildCount(), 0u);
    EXPECT_EQ(ChildNames(*outer), Strings{"Inner"});
}

TEST(DescriptorSet, ClearHandsDescriptorsToTheFactoryOfTheirKind)
{
    DescriptorFactoryManager* factories = DescriptorFactoryManager::GetInstance();
    ASSERT_NE(factories, nullptr);
    ASSERT_TRUE(factories->Register(MemNew<CountingFactory>(WidgetDescriptor::Kind())));
    DescriptorFactory* factory = factories->Find(WidgetDescriptor::Kind());
    ASSERT_NE(factory, nullptr);

    WidgetDescriptor::s_destroyedByFactory = 0;
    // A baseline, so that widgets left alive elsewhere do not disturb the comparison.
    const int aliveBefore = WidgetDescriptor::s_alive;
    {
        DescriptorSet set;
        Descriptor* widget = factory->Create(ZUN::CObjectId("Button"), "Ok", "");
        ASSERT_NE(widget, nullptr);
        widget->AddChild(factory->Create(ZUN::CObjectId("Label"), "Text", ""));
        set.AddDescriptor(widget);
        set.AddDescriptor(Make("View", "PlainKind"));
        // The unknown template leaves a pending entry, which gives Clear something to forget
        // besides the descriptors.
        set.AddDescriptor(factory->Create(ZUN::CObjectId("Button"), "Second", "Missing"));
        // Three widgets: two top-level ones and one child. The PlainKind descriptor is of the base
        // kind and is not counted.
        EXPECT_EQ(WidgetDescriptor::s_alive, aliveBefore + 3);
        set.Clear();
        // The child makes the difference between three widgets gone and two factory calls: its
        // parent's destruction removes it without the factory.
        EXPECT_EQ(WidgetDescriptor::s_destroyedByFactory, 2) << "top-level widgets went back to their factory";
        EXPECT_EQ(WidgetDescriptor::s_alive, aliveBefore) << "children went with their parents";
        EXPECT_EQ(set.GetCount(), 0u);
        EXPECT_EQ(set.Find("Ok"), nullptr);
        EXPECT_FALSE(set.HasPendingTemplates());
        EXPECT_EQ(set.GetPendingCount(), 0u);

        // A cleared set can be filled again; this widget is left for the destructor.
        set.AddDescriptor(factory->Create(ZUN::CObjectId("Button"), "Left", ""));
    }
    EXPECT_EQ(WidgetDescriptor::s_alive, aliveBefore) << "the set's destructor clears it";
    EXPECT_EQ(WidgetDescriptor::s_destroyedByFactory, 3);

    // The factory may be removed only after the set is gone, because the set's destructor looks it
    // up to destroy the last widget. The manager is shared, so leaving the entry would also affect
    // other tests.
    EXPECT_TRUE(factories->Remove(WidgetDescriptor::Kind()));
    EXPECT_EQ(factories->Find(WidgetDescriptor::Kind()), nullptr);
    EXPECT_FALSE(factories->Remove(WidgetDescriptor::Kind()));
}

TEST(DescriptorFactoryManager, ALaterFactoryOfAKindReplacesTheEarlierOne)
{
    DescriptorFactoryManager* factories = DescriptorFactoryManager::GetInstance();
    const ZUN::CObjectId kind("DescriptorTest.Replaced");
    // The manager is shared between tests, so counts are compared with this starting value.
    const size_t before = factories->GetCount();
    ASSERT_TRUE(factories->Register(MemNew<TDescriptorFactory<Descriptor>>(kind)));
    auto* second = MemNew<TDescriptorFactory<Descriptor>>(kind);
    ASSERT_TRUE(factories->Register(second));
    EXPECT_EQ(factories->Find(kind), second);
    // Two registrations of one kind raise the count by one: the second took the first one's place.
    EXPECT_EQ(factories->GetCount(), before + 1);
    EXPECT_TRUE(factories->Register(second)) << "registering the same factory again keeps it";
    EXPECT_EQ(factories->Find(kind), second);
    EXPECT_EQ(factories->Find(ZUN::CObjectId("DescriptorTest.Unknown")), nullptr);
    EXPECT_TRUE(factories->Remove(kind));
    EXPECT_EQ(factories->GetCount(), before);
}

TEST(DescriptorReflection, TreesAreReflectedByTheirMemberNames)
{
    using ZUN::Metadata::FindClass;
    for (const char* name : {"Descriptor", "DescriptorSet", "PropertyData"}) ASSERT_NE(FindClass(name), nullptr) << name;
    const ZUN::Metadata::Class* descriptor = FindClass("Descriptor");
    const ZUN::Metadata::Property* children = descriptor->FindProperty("m_Children");
    ASSERT_NE(children, nullptr);
    // The element class of the child list is Descriptor itself, so reflection can walk a tree of
    // whatever depth with this one class.
    EXPECT_EQ(children->psStruct, descriptor);

    Descriptor parent(ZUN::CObjectId("View"), "Page", "");
    parent.AddChild(Make("Label", "First"));
    parent.AddChild(Make("Label", "Second"));
    EXPECT_EQ(children->GetElementCount(&parent), 2u);
    // The list stores pointers, and the element address is that of the child itself, not of the
    // slot holding the pointer.
    EXPECT_EQ(children->GetElementAddress(&parent, 1), parent.GetChild(1));
    EXPECT_EQ(descriptor->FindProperty("m_szName")->GetText(&parent), "Page");
    EXPECT_NE(FindClass("DescriptorSet")->FindProperty("m_TemplateItems"), nullptr);
    EXPECT_NE(FindClass("PropertyData")->FindProperty("m_szValue"), nullptr);
}

TEST(StringTokenizer, PiecesBetweenSeparatorsWithoutEmptyOnes)
{
    StringTokenizer tokens(",,a,b;;c,", ",;");
    Strings pieces;
    // First must come before Next. Both return false when no piece is left, so a text without
    // pieces never enters the loop.
    for (bool more = tokens.First(); more; more = tokens.Next()) pieces.push_back(tokens.GetToken());
    EXPECT_EQ(pieces, (Strings{"a", "b", "c"}));
    EXPECT_TRUE(tokens.IsEnd());
    EXPECT_TRUE(tokens.GetToken().empty());
    EXPECT_TRUE(tokens.First()) << "First starts again";
    EXPECT_EQ(tokens.GetToken(), "a");
    EXPECT_FALSE(tokens.IsEnd());

    // A text of separators alone has no piece, so even First fails.
    StringTokenizer empty(",,,", ",");
    EXPECT_FALSE(empty.First());
    EXPECT_TRUE(empty.IsEnd());
}

TEST(PropertyValueList, TextsAreCutAtCommasAndTrimmed)
{
    struct Case {
        const char* text;
        Strings expected;
    };
    // In "a, ,b" the middle piece is a lone blank. It is empty after trimming and is dropped like
    // the one between two adjacent commas, leaving a and b.
    const Case cases[] = {
        {" a , b,,c", {"a", "b", "c"}},
        {",State1,\tState2 ,", {"State1", "State2"}},
        {"a, ,b", {"a", "b"}},
        {"", {}},
        {",,,", {}},
        {"Single", {"Single"}},
    };
    for (const Case& c : cases) {
        PropertyStringList64 list(c.text);
        Strings got;
        for (const auto& s : list) got.emplace_back(s.view());
        EXPECT_EQ(got, c.expected) << c.text;
    }
    // A null text gives an empty list, the same as an empty text.
    PropertyStringList64 none(nullptr);
    EXPECT_TRUE(none.Empty());

    const std::string longPiece(40, 'x');
    // The 40-character piece is shortened to 31 characters, yet it stays in the list as an entry
    // of its own.
    PropertyStringList32 shortList(("a," + longPiece).c_str());
    ASSERT_EQ(shortList.Count(), 2u);
    EXPECT_EQ(shortList[1].view(), std::string(31, 'x')) << "cut to the string's capacity";

    // Seven pieces are written but one is empty, so six numbers come out. 99999999999 exceeds 32
    // bits and is held at 4294967295 instead of wrapping round, and 7x gives 7 because reading
    // stops at the first character that is not a digit.
    PropertyUIntList numbers(" 1, 20 ,300,,4294967295, 99999999999, 7x");
    std::vector<uint32_t> got(numbers.begin(), numbers.end());
    EXPECT_EQ(got, (std::vector<uint32_t>{1, 20, 300, 4294967295u, 4294967295u, 7}));
}
