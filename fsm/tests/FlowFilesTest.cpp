// The flow files as the factory reads them: element names folded, templates and what they
// hand down, later flows replacing earlier ones, cut names, the special values, and every
// file, class or object refused named in the factory's reports.
#include <gtest/gtest.h>

#include <string>

#include "fsm/FSMDescriptors.h"
#include "libs/genericlib/MetadataClass.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "fsm/OLMenuFSM.h"
#include "fsm/ProceedState.h"
#include "fsm/ViewState.h"
#include "fsm/tests/FlowTestSupport.h"

using namespace FlowTest;

namespace {

// Matches any part of any report gathered so far, and reports pile up until they are cleared. A
// check that something was not reported therefore covers everything the factory has done up to
// that point.
bool Reported(const CFSMFactory& factory, const std::string& part)
{
    for (const std::string& r : factory.GetReports())
        if (r.find(part) != std::string::npos) return true;
    return false;
}

// The targets come in the order the state holds them, with the built-in "__Idle__" and "__Blank__"
// after those from the file, so expected lists have to end with these two.
std::vector<std::string> TransitionTargets(const State& state)
{
    std::vector<std::string> out;
    for (const State::Transition& t : state.GetTransitions()) out.emplace_back(t.target.view());
    return out;
}

} // namespace

TEST(FlowFiles, ElementNamesAreFoldedAndOtherElementsIgnored)
{
    auto factory = MakeFactory();
    ASSERT_TRUE(Read(*factory, "Folded.xml", R"(<anything>
        <!-- a comment --> some text
        <Label Name="TopLevel" StateName="A"/>
        <Property Name="EntryPoint" Value="A"/>
        <Unknown><FSM Type="MenuFSM" Name="Hidden"/></Unknown>
        <fsm Type="MenuFSM" Name="Flow">
          <PROPERTY Name="EntryPoint" Value="A"/>
          <state Type="DefaultState" Name="A"><property Name="Tag" Value="Page"/><Other/></state>
          <LABEL Name="Go" StateName="A"/>
        </fsm>
      </anything>)"));
    // Only "Flow" counts. "Hidden" sits inside an unknown element, and such an element is skipped
    // together with all it contains.
    EXPECT_EQ(factory->GetFSMCount(), 1u);
    EXPECT_EQ(factory->FindFSMDescriptor("Hidden"), nullptr);
    EXPECT_EQ(factory->GetDescriptors().GetCount(), 1u) << "top-level labels and properties are ignored";
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->GetEntryPoint().view(), "A");
    ASSERT_NE(flow->FindState("A"), nullptr);
    ASSERT_EQ(flow->FindState("A")->GetTags().Count(), 1u);
    EXPECT_TRUE(flow->FindState("A")->GetTags()[0].EqualsName("Page"));
    // The one label is "Go" from inside the flow; "TopLevel" stands outside any flow and must not
    // end up in this one.
    EXPECT_EQ(flow->GetLabelCount(), 1u);
    // Folding applies to the names of elements, not to the values of their attributes, so "flow"
    // does not find "Flow".
    EXPECT_EQ(factory->CreateFSM("flow", nullptr, nullptr), nullptr) << "flow names are not folded";
}

TEST(FlowFiles, TheTemplateGivesTheClassAndOwnTransitionsHideItsTransitions)
{
    auto factory = MakeFactory();
    ASSERT_TRUE(Read(*factory, "Templates.xml", R"(<Flows>
        <State Type="ProceedState" Name="Wait">
          <Property Name="WaitFrames" Value="7"/>
          <Property Name="Transition" Value="PROCEED,B"/>
          <Property Name="Transition" Value="BACK,C"/>
        </State>
        <FSM Type="MenuFSM" Name="Flow">
          <Property Name="EntryPoint" Value="A"/>
          <State Type="DefaultState" Template="Wait" Name="A"/>
          <State Template="Wait" Name="B"><Property Name="Transition" Value="PROCEED,C"/></State>
          <State Type="DefaultState" Name="C"/>
        </FSM>
      </Flows>)"));
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    // "Type" is dropped when a template is given: both are proceed states.
    auto* a = dynamic_cast<ProceedState*>(flow->FindState("A"));
    auto* b = dynamic_cast<ProceedState*>(flow->FindState("B"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // The 7 is written only in the template "Wait", so reading it from A shows that plain
    // properties are handed down.
    EXPECT_EQ(a->GetWaitFrames(), 7u);
    // A has no transition of its own and so takes both of the template's in their order, B then C,
    // before the built-in ones.
    EXPECT_EQ(TransitionTargets(*a), (std::vector<std::string>{"B", "C", "__Idle__", "__Blank__"}));
    // Hiding works on the whole list and not label by label. B redefines only PROCEED, yet the
    // template's BACK,C is gone too; had it been kept, the list would start with C twice.
    EXPECT_EQ(TransitionTargets(*b), (std::vector<std::string>{"C", "__Idle__", "__Blank__"}))
        << "one own transition hides all of the template's";
}

TEST(FlowFiles, ALaterFlowOfOneNameWinsAndAMissingTemplateStopsResolution)
{
    auto factory = MakeFactory();
    // The list and the files it names are all read as XML text, so this guard has to live through
    // both LoadDescriptorList calls; it puts the manager's options back when the test ends.
    ParseXml parse;
    const std::string first = WriteFile("First.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
        <Property Name="EntryPoint" Value="Old"/><State Type="DefaultState" Name="Old"/></FSM></F>)");
    const std::string second = WriteFile("Second.xml", R"(<F><FSM Type="OLMenuFSM" Name="Flow">
        <Property Name="EntryPoint" Value="New"/><State Type="DefaultState" Name="New"/></FSM>
        <FSM Name="Orphan" Template="NoSuchTemplate"/><FSM Name="After" Type="MenuFSM" Template="Flow"/></F>)");
    // The order of the entries decides which "Flow" survives, so First.xml has to stand before
    // Second.xml. The "Other" element checks that only Descriptor entries are followed.
    const std::string list = WriteFile("List.xml", "<L><Descriptor file=\"" + first + "\"/><Other file=\"x\"/>" +
                                                       "<Descriptor file=\"" + second + "\"/></L>");
    ASSERT_TRUE(factory->LoadDescriptorList(list.c_str()));
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    // Both the class and the states come from the second file: the later flow replaces the earlier
    // one whole, and nothing of the two is merged.
    EXPECT_EQ(flow->GetTypeDescriptor(), &OLMenuFSM::kType);
    EXPECT_NE(flow->FindState("New"), nullptr);
    EXPECT_EQ(flow->FindState("Old"), nullptr);
    // Orphan asks for a template that does not exist. Resolution halts there and leaves templates
    // pending, which is why After, although its own template "Flow" exists, is not resolved
    // either.
    EXPECT_TRUE(factory->GetDescriptors().HasPendingTemplates());
    EXPECT_TRUE(Reported(*factory, "template")) << "the stop is reported";
    // The descriptor after the missing template stayed unresolved: its "Type" was dropped
    // for the template, so it has no class.
    EXPECT_EQ(factory->CreateFSM("After", nullptr, nullptr), nullptr);
    EXPECT_TRUE(Reported(*factory, "menu flow After names no class"));

    // Reading the list again keeps the flows and replaces those of the same name.
    ASSERT_TRUE(factory->LoadDescriptorList(list.c_str()));
    // The two files hold four flow elements but three names: Flow, Orphan and After. A second
    // reading that added instead of replacing would raise the count.
    EXPECT_EQ(factory->GetFSMCount(), 3u);
}

TEST(FlowFiles, SkippedFilesAndCutFileNamesAreReported)
{
    auto factory = MakeFactory();
    ParseXml parse;
    // Seventy characters are more than a file name of the list can hold: 63 are kept and the other
    // 7 are cut.
    const std::string longName(70, 'x');
    const std::string list = WriteFile("Cut.xml", "<L><Descriptor file=\"" + longName + "\"/>" +
                                                      "<Descriptor file=\"Data\\FSM\\Missing.xml\"/>" +
                                                      "<Descriptor file=\"" + WriteFile("Bad.xml", "<F><FSM") + "\"/></L>");
    // The result tells only whether the list itself was read. It is true here although each of the
    // three files is skipped, and false further down where the list file is missing.
    EXPECT_TRUE(factory->LoadDescriptorList(list.c_str()));
    EXPECT_TRUE(Reported(*factory, "menu flow file " + std::string(63, 'x') + " skipped"));
    // Together with the line above this fixes the cut exactly: a run of 63 is reported, and one
    // more character would mean that the name was kept longer.
    EXPECT_FALSE(Reported(*factory, std::string(64, 'x')));
    EXPECT_TRUE(Reported(*factory, "Missing.xml skipped"));
    EXPECT_TRUE(Reported(*factory, "Bad.xml skipped"));
    // Bad.xml ends in the middle of its FSM tag, and nothing of such a file may be left behind as
    // a flow.
    EXPECT_EQ(factory->GetFSMCount(), 0u);

    EXPECT_FALSE(factory->LoadDescriptorList((QelTest::TempFolder() + "NoList.xml").c_str()));
    EXPECT_TRUE(Reported(*factory, "NoList.xml not read"));
}

TEST(FlowFiles, UseDefaultAndNullValue)
{
    auto factory = MakeFactory();
    ASSERT_TRUE(Read(*factory, "Special.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
        <Property Name="EntryPoint" Value="%NULL_VALUE%"/>
        <State Type="ProceedState" Name="Kept">
          <Property Name="WaitFrames" Value="5"/><Property Name="WaitFrames" Value="%NULL_VALUE%"/>
          <Property Name="NoBackHistory" Value="USE_DEFAULT"/>
          <Property Name="SetBackHistory" Value="USE_DEFAULT"/>
          <Property Name="Transition" Value="USE_DEFAULT"/>
        </State>
        <State Type="ProceedState" Name="Reset">
          <Property Name="WaitFrames" Value="5"/><Property Name="WaitFrames" Value="USE_DEFAULT"/>
        </State></FSM></F>)"));
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    // A null value for the entry point leaves it empty, and the flow is still made.
    EXPECT_TRUE(flow->GetEntryPoint().empty());
    auto* kept = dynamic_cast<ProceedState*>(flow->FindState("Kept"));
    ASSERT_NE(kept, nullptr);
    // Properties are applied in file order. The 5 is set first and the null value after it changes
    // nothing, so the 5 remains.
    EXPECT_EQ(kept->GetWaitFrames(), 5u) << "%NULL_VALUE% leaves the property unset";
    EXPECT_EQ(kept->GetFlags(), 0u) << "the empty default changes no flag";
    // For a transition USE_DEFAULT adds no entry, so the list holds just "__Idle__" and
    // "__Blank__".
    EXPECT_EQ(kept->GetTransitions().size(), 2u) << "only the two built-in transitions";
    // The same order of values as in "Kept", but USE_DEFAULT does write: it replaces the 5 with
    // the default 0.
    EXPECT_EQ(dynamic_cast<ProceedState*>(flow->FindState("Reset"))->GetWaitFrames(), 0u);
}

TEST(FlowFiles, TransitionFieldsAreTrimmedAndCounted)
{
    auto factory = MakeFactory();
    ASSERT_TRUE(Read(*factory, "Fields.xml", R"(<F><FSM Type="MenuFSM" Name="Flow">
        <State Type="DefaultState" Name="S">
          <Property Name="Transition" Value=" NEXT , B "/>
          <Property Name="Transition" Value="NEXT,,B"/>
          <Property Name="Transition" Value="GO, !IsOn ,B"/>
          <Property Name="Transition" Value="GO,!,B"/>
          <Property Name="Transition" Value="ONE"/>
          <Property Name="Transition" Value="A,B,C,D"/>
        </State></FSM></F>)"));
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const auto& t = flow->FindState("S")->GetTransitions();
    // Six values give five transitions, plus the two built-in ones. "ONE" has a single field and
    // adds nothing.
    ASSERT_EQ(t.size(), 5u + 2u);
    struct Expect {
        const char* label;
        const char* condition;
        bool negated;
        const char* target;
    };
    // Spaces around a field are dropped before "!" is looked for, so " !IsOn " becomes IsOn,
    // negated. A lone "!" keeps the negation with an empty condition. The last row comes from
    // "A,B,C,D": with four fields only the label A is taken, and condition and target stay empty.
    const Expect expected[] = {{"NEXT", "", false, "B"}, {"NEXT", "", false, "B"}, {"GO", "IsOn", true, "B"},
                               {"GO", "", true, "B"},    {"A", "", false, ""}};
    // Only the transitions from the file are compared; the built-in two follow them at 5 and 6.
    // The index is printed so that a failure names its row.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(t[i].label.view(), expected[i].label) << i;
        EXPECT_EQ(t[i].condition.view(), expected[i].condition) << i;
        EXPECT_EQ(t[i].negated, expected[i].negated) << i;
        EXPECT_EQ(t[i].target.view(), expected[i].target) << i;
    }
}

TEST(FlowFactory, ClasslessDescriptorsAndNullCreatorsAreRefusedAndReported)
{
    auto factory = MakeFactory();
    ASSERT_TRUE(Read(*factory, "Refused.xml", R"(<F>
        <FSM Name="NoClass"><State Type="DefaultState" Name="A"/></FSM>
        <FSM Type="MenuFSM" Name="Flow">
          <Property Name="EntryPoint" Value="A"/>
          <State Name="Bare"/><State Type="NoSuchState" Name="Page"/><State Type="DefaultState" Name="A"/>
          <State Type="DefaultState" Name="A"/>
          <Label Name="NoTarget"/>
        </FSM>
        <FSM Type="Refusing" Name="Nothing"/></F>)"));
    EXPECT_EQ(factory->CreateFSM("NoClass", nullptr, nullptr), nullptr);
    EXPECT_TRUE(Reported(*factory, "menu flow NoClass names no class"));
    EXPECT_EQ(factory->CreateFSM("Nothing", nullptr, nullptr), nullptr);
    // No creator is registered for "Refusing" yet, so the refusal is about the class. Once a
    // creator exists that returns null, the same call fails with a different report.
    EXPECT_TRUE(Reported(*factory, "menu flow Nothing: no machine class"));

    factory->RegisterFSMCreator([](const char*, CMacroController*, void*) -> MenuFSM* { return nullptr; },
                                ZUN::CObjectId("Refusing"));
    EXPECT_EQ(factory->CreateFSM("Nothing", nullptr, nullptr), nullptr);
    EXPECT_TRUE(Reported(*factory, "menu flow Nothing: the machine could not be made"));

    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr) << "a refused state leaves the rest of the flow";
    EXPECT_EQ(flow->FindState("Bare"), nullptr);
    EXPECT_EQ(flow->FindState("Page"), nullptr);
    // The name A is given twice in the flow. The repetition is reported, but the flow still has a
    // state A.
    EXPECT_NE(flow->FindState("A"), nullptr);
    EXPECT_TRUE(Reported(*factory, "state Bare names no class"));
    EXPECT_TRUE(Reported(*factory, "state Page: no state class"));
    EXPECT_TRUE(Reported(*factory, "state A named twice"));

    // A second registration replaces the first: states of that class are now refused.
    factory->RegisterStateCreator([](MenuFSM*, const char*, CMacroController*) -> State* { return nullptr; },
                                  DefaultState::kType.GetId());
    // The count stays at the four classes DefaultState, ProceedState, ViewState and
    // LayeredViewState, which shows that the new creator took the place of the old one and was not
    // added beside it.
    EXPECT_EQ(factory->GetStateCreatorCount(), 4u);
    // The creators are looked up when a flow is made, so the change reaches a new flow built from
    // descriptors that were read before it.
    FlowPtr again(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->FindState("A"), nullptr);
    EXPECT_TRUE(Reported(*factory, "state A: the state could not be made"));
}

TEST(FlowFactory, TheRegisteredRowsAndTheirCopies)
{
    auto factory = MakeFactory();
    CPropertiesRegister& reg = factory->GetPropertiesRegister();
    struct Row {
        const char* cls;
        size_t properties;
    };
    // The counts are exact: a property added to one of these classes needs its row changed here.
    // State and SavedState have properties registered although no creator exists for them, as the
    // last loop checks.
    const Row rows[] = {{"MenuFSM", 3}, {"OLMenuFSM", 3}, {"State", 4}, {"DefaultState", 4}, {"SavedState", 4},
                        {"ProceedState", 7}, {"ViewState", 15}, {"LayeredViewState", 16}};
    for (const Row& r : rows) {
        const CPropertiesRegister::PropertyList* list = reg.FindClass(ZUN::CObjectId(r.cls));
        ASSERT_NE(list, nullptr) << r.cls;
        EXPECT_EQ(list->size(), r.properties) << r.cls;
    }
    for (const char* cls : {"MenuFSM", "OLMenuFSM"}) EXPECT_NE(factory->FindFSMCreator(ZUN::CObjectId(cls)), nullptr);
    for (const char* cls : {"DefaultState", "ProceedState", "ViewState", "LayeredViewState"})
        EXPECT_NE(factory->FindStateCreator(ZUN::CObjectId(cls)), nullptr) << cls;
    // "defaultstate" is here to show that class names, unlike element names, are matched with
    // their case.
    for (const char* cls : {"State", "SavedState", "defaultstate"})
        EXPECT_EQ(factory->FindStateCreator(ZUN::CObjectId(cls)), nullptr) << cls;
}

TEST(FlowFactory, AFactoryIsPublishedByNameWithItsDescriptors)
{
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    ASSERT_NE(registry, nullptr);
    const ZUN::RegistryBinding* before = registry->Find(CFSMFactory::kRegistryName);
    // Another factory, such as the process's own, may already hold the name if other tests ran
    // earlier. Remembering the holder lets the test pass in any order and also when run alone.
    void* owner = before ? before->pObject : nullptr;
    {
        CFSMFactory local;
        const ZUN::RegistryBinding* now = registry->Find(CFSMFactory::kRegistryName);
        ASSERT_NE(now, nullptr);
        // With an earlier holder the binding must still point to it; with none, the local factory
        // gets the name.
        EXPECT_EQ(now->pObject, owner ? owner : &local) << "the first factory keeps the name";
        ASSERT_NE(now->pClass, nullptr);
        EXPECT_TRUE(now->pClass->GetId().EqualsName("FSMFactory"));
        EXPECT_NE(now->pClass->FindProperty("m_Descriptors"), nullptr);
    }
    const ZUN::RegistryBinding* after = registry->Find(CFSMFactory::kRegistryName);
    // The local factory is destroyed at the end of the block above. The name must then be as it
    // was before: unbound if it was free, or still with its earlier holder, which the local one
    // must not have removed.
    EXPECT_EQ(after ? after->pObject : nullptr, owner) << "a factory going away takes its name back";
}

TEST(FlowFiles, EveryTransitionLabelAndEntryThatLeadsNowhereIsReportedWithTheFile)
{
    auto factory = MakeFactory();
    // The reports checked below are made while the file is read and its templates resolved; no
    // flow has been created at that point.
    ASSERT_TRUE(Read(*factory, "Nowhere.xml", R"(<F>
        <FSM Type="MenuFSM" Name="Flow">
          <Property Name="EntryPoint" Value="Missing"/>
          <Property Name="ExitTransition" Value="EXIT_OUT"/>
          <Label Name="Jump" StateName="Gone"/>
          <Label Name="Fine" StateName="A"/>
          <State Type="DefaultState" Name="A">
            <Property Name="Transition" Value="GO,B"/>
            <Property Name="Transition" Value="OUT,EXIT_OUT"/>
            <Property Name="Transition" Value="IF,Flag,B"/>
            <Property Name="Transition" Value="LOST,Nowhere"/>
            <Property Name="Transition" Value="IF,!Flag,Elsewhere"/>
            <Property Name="Transition" Value="TOO,MANY,FIELDS,HERE"/>
          </State>
          <State Type="DefaultState" Name="B"/>
        </FSM>
      </F>)"));
    // Each text is looked for as a part of a report, so a row may stop early, as the one for
    // "IF,!Flag,Elsewhere" does.
    const struct {
        const char* report;
    } expected[] = {
        {"Nowhere.xml: flow Flow: the entry point Missing is no state of the flow"},
        {"Nowhere.xml: flow Flow: the label Jump leads to Gone, which is no state of the flow"},
        {"Nowhere.xml: flow Flow: state A: the transition \"LOST,Nowhere\" leads to Nowhere, which is no state, exit or "
         "action of the flow"},
        {"Nowhere.xml: flow Flow: state A: the transition \"IF,!Flag,Elsewhere\" leads to Elsewhere"},
        {"Nowhere.xml: flow Flow: state A: the transition \"TOO,MANY,FIELDS,HERE\" is neither LABEL,TARGET nor "
         "LABEL,CONDITION,TARGET"},
    };
    for (const auto& e : expected) EXPECT_TRUE(Reported(*factory, e.report)) << e.report;
    // Five rows were found and there are five reports, so nothing else was complained about. That
    // covers "OUT,EXIT_OUT" as well: the flow's exit transition is a valid target although no
    // state has that name.
    EXPECT_EQ(factory->GetReports().size(), std::size(expected)) << "the good transitions and label are not reported";
    // Reported, not refused: the flow is made as before.
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    EXPECT_NE(flow, nullptr);
}

TEST(FlowFiles, ADialogNameTooLongForItsFieldIsReportedWithItsState)
{
    // A dialog field holds 31 characters; a longer name is cut, so the dialog would never be found.
    const std::string fits(31, 'D');
    // This name has 33 characters, two more than the field holds.
    const std::string tooLong = "DLG_CAREER_FIRST_NEW_QEL_CONTRACT";
    ASSERT_GT(tooLong.size(), fits.size());
    auto factory = MakeFactory();
    ASSERT_TRUE(Read(*factory, "LongDialog.xml", R"(<F>
        <FSM Type="MenuFSM" Name="Flow">
          <Property Name="EntryPoint" Value="Ask"/>
          <State Type="ViewState" Name="Ask">
            <Property Name="Dialog" Value="ASK,)" + fits + R"("/>
            <Property Name="Transition" Value="ASK,Offer"/>
          </State>
          <State Type="LayeredViewState" Name="Offer">
            <Property Name="Dialog" Value="OFFER,)" + tooLong + R"("/>
            <Property Name="Dialog" Value="TRIGGER_NAME_LONGER_THAN_THIRTY_ONE,DLG_SHORT"/>
          </State>
        </FSM>
      </F>)"));
    // A Dialog value is a trigger and a dialog, and both halves have the limit of 31: the first
    // row fails by its dialog, the second by its trigger of 35 characters.
    const struct {
        const char* report;
    } expected[] = {
        {"LongDialog.xml: flow Flow: state Offer: the dialog \"OFFER,DLG_CAREER_FIRST_NEW_QEL_CONTRACT\" names "
         "DLG_CAREER_FIRST_NEW_QEL_CONTRACT, longer than 31 characters"},
        {"LongDialog.xml: flow Flow: state Offer: the dialog \"TRIGGER_NAME_LONGER_THAN_THIRTY_ONE,DLG_SHORT\" names "
         "TRIGGER_NAME_LONGER_THAN_THIRTY_ONE, longer than 31 characters"},
    };
    for (const auto& e : expected) EXPECT_TRUE(Reported(*factory, e.report)) << e.report;
    EXPECT_EQ(factory->GetReports().size(), std::size(expected)) << "a name of 31 characters fits and is not reported";
    // Reported, not refused: the flow and both states are made.
    factory->ClearReports();
    // The reports from reading were cleared just before, so what is counted below comes from
    // making the flow alone.
    FlowPtr flow(factory->CreateFSM("Flow", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    EXPECT_NE(flow->FindState("Ask"), nullptr);
    EXPECT_NE(flow->FindState("Offer"), nullptr);
    EXPECT_TRUE(Reported(*factory, "menu flow Flow: state Offer: property value \"OFFER," + tooLong + "\" value cut to fit"))
        << "making the state names the flow and the state once more";
    // One report for each of Offer's two Dialog values, as both have a half that is cut.
    EXPECT_EQ(factory->GetReports().size(), 2u);
    auto* ask = dynamic_cast<ViewState*>(flow->FindState("Ask"));
    ASSERT_NE(ask, nullptr);
    // The trigger is looked up by the first half of the value "ASK,DDD...", and its dialog must be
    // all 31 characters of the second half.
    const DialogHelper::DialogTrigger* trigger = ask->GetSettings().dialog.FindTrigger(ZUN::CObjectId("ASK"));
    ASSERT_NE(trigger, nullptr);
    EXPECT_EQ(trigger->dialog, fits) << "a name that fits is kept whole";
}
