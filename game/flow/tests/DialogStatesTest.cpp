// The dialog states of the menu flows: the dialog posted on entry with its parameters read
// from the named-object registry, bound answers turned into labels (of the flow, or back to
// the opening state with the typed text), unbound answers left waiting, and the dialog
// closed when the state is left first.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fsm/FSMFactory.h"
#include "fsm/MenuFSM.h"
#include "fsm/tests/FlowTestSupport.h"
#include "game/dialogs/DialogResponseIds.h"
#include "game/flow/director/GDController.h"
#include "game/dialogs/ScriptedMessageDispatcher.h"
#include "game/flow/states/DialogState.h"
#include "game/flow/states/DialogStateRows.h"
#include "game/flow/states/InternalDialogState.h"
#include "game/flow/states/InternalPlayerInfoDialogState.h"
#include "game/flow/states/InternalVirtualKeyboardDialogState.h"
#include "libs/genericlib/Metadata.h"
#include "libs/iolib/FileLayer.h"
#include "libs/text/PlixTextsManager.h"
#include "libs/text/TextDictionaryBuilder.h"
#include "libs/text/TextDictionarySet.h"
#include "libs/genericlib/MetadataRegistryContext.h"
#include "platform/engine/FilePaths.h"
#include "fsm/tests/RecordingFlow.h"

using namespace FlowTest;

namespace DialogStatesTest {

// A record the parameters' queries read.
struct Profile {
    // The values the parameter test expects to find in the dialog: the number arrives as the text
    // "12", the name as "Kaisa".
    int32_t m_iLevel = 12;
    ZUN::TString m_szName = "Kaisa";
    ZUN_METADATA_DECLARE(Profile);
};

ZUN_METADATA_DEFINE(Profile, "DialogStatesTest::Profile")
{
    // These names are what follows the slash in a query, as in "DialogTestProfile/Level".
    c.Member("Level", &Profile::m_iLevel);
    c.Member("Name", &Profile::m_szName);
}

// The program's scripted dispatcher, keeping a copy of each request's parameters and every
// close asked.
class RecordingDispatcher : public ScriptedMessageDispatcher {
public:
    // Copies, because the posted parameters are reached through a pointer that need not stay valid
    // once the call has returned.
    std::vector<DialogManager::DialogParams> params;
    std::vector<uint64_t> closed;
    uint64_t PostMessage(const ZUN::CObjectId& dialog, IMessageResponse* response, const IExpectedResponses* expected,
                         const IMessageParams* posted, uint32_t flags) override
    {
        // A post without parameters, or with another kind of them, still adds an empty entry, so
        // params[i] belongs to the i-th request. A dynamic_cast of null gives null, so no separate
        // check is needed.
        const auto* typed = dynamic_cast<const DialogManager::DialogParams*>(posted);
        params.push_back(typed ? *typed : DialogManager::DialogParams());
        // Passed on to the scripted dispatcher, so request numbers, the open count and scripted
        // answers work as they do in the program.
        return ScriptedMessageDispatcher::PostMessage(dialog, response, expected, posted, flags);
    }
    void CloseMessage(uint64_t request, IMessageResponse* response, bool now) override
    {
        // Recorded before it is passed on. An empty list proves that no state asked for a close,
        // whatever the base class does with one.
        closed.push_back(request);
        ScriptedMessageDispatcher::CloseMessage(request, response, now);
    }
};

// Makes the recording dispatcher the global one for each test, and gives the states a flow that
// records instead of moving: labels holds what is fired in the flow itself, returned what goes
// back to the opening state.
class DialogStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Kept and put back in TearDown, since the global must not go on pointing to a member of a
        // fixture that is gone.
        m_previous = GetMessageDispatcher();
        SetMessageDispatcher(&dispatcher);
    }
    void TearDown() override { SetMessageDispatcher(m_previous); }

    static std::string Text(const DialogManager::DialogParams& params, const char* name)
    {
        const ZUN::GVariant* value = params.Find(name);
        return value ? std::string(value->GetString()) : std::string("<none>");
    }
    static void Answer(DialogState& state, const char* answer, const ZUN::GVariant& value = {})
    {
        // Writes the answer straight into the state's response, going round the dispatcher. The
        // state reacts in its next Update, not in this call.
        state.GetResponse().SetResponse(ZUN::CObjectId(answer), value);
    }

    RecordingDispatcher dispatcher;
    RecordingFlow machine;

private:
    IMessageDispatcher* m_previous = nullptr;
};

// Builds the list a flow file's property value would give. The items are separated by commas, and
// a blank after the comma does no harm: "YES, Accept" is the answer YES with the label Accept.
PropertyStringList32 Fields(const char* text)
{
    return PropertyStringList32(text);
}

TEST_F(DialogStates, WithoutADialogPropertyTheDialogNotSetIsPosted)
{
    DialogState state(&machine, "Ask", nullptr);
    state.Enter();
    ASSERT_EQ(dispatcher.GetRequests().size(), 1u);
    // A state that was never given a dialog still posts a request, under the name NOT_SET, and
    // keeps the number it gets.
    EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(ZUN::CObjectId("NOT_SET")));
    EXPECT_EQ(state.GetRequest(), dispatcher.GetRequests()[0].id);

    DialogState named(&machine, "Named", nullptr);
    named.SetDialog("QUIT_GAME");
    named.Enter();
    EXPECT_TRUE(dispatcher.GetRequests()[1].dialog.IsEqual(ZUN::CObjectId("QUIT_GAME")));
    DialogState empty(&machine, "Empty", nullptr);
    empty.SetDialog("");
    empty.Enter();
    EXPECT_TRUE(dispatcher.GetRequests()[2].dialog.IsEqual(ZUN::CObjectId()));
}

TEST_F(DialogStates, ABoundAnswerFiresItsLabelAndAnUnboundAnswerWaits)
{
    DialogState state(&machine, "Ask", nullptr);
    state.SetDialog("CONFIRM");
    state.AddResponseBinding(Fields("YES, Accept"));
    state.AddResponseBinding(Fields("NO,Refuse"));
    state.AddResponseBinding(Fields("MAYBE")); // no label: no binding
    state.AddResponseBinding(Fields("NO,Decline")); // the later binding of an answer holds
    // Four calls leave two bindings: YES with Accept, and NO with Decline in place of Refuse.
    // MAYBE is dropped because it has no label.
    ASSERT_EQ(state.GetBindings().size(), 2u);
    state.Enter();
    state.FinishEnter();

    // Waiting, closing and answers nobody bound change nothing.
    for (const char* unbound : {"WAITING_RESPONSE", "CLOSING_RESPONSE", "CANCEL", "MAYBE"}) {
        // An answer nobody bound is neither consumed nor treated as an end: the response keeps it,
        // the request stays open and no label is fired. MAYBE belongs here because its binding was
        // dropped above.
        Answer(state, unbound);
        state.Update();
        EXPECT_TRUE(machine.labels.empty()) << unbound;
        EXPECT_TRUE(state.GetResponse().GetResponseId().IsEqual(ZUN::CObjectId(unbound))) << unbound;
        EXPECT_NE(state.GetRequest(), IMessageDispatcher::kNoRequest) << unbound;
    }

    Answer(state, "NO");
    // A bound answer is used up in one Update: the label is fired, the response is emptied and the
    // request number is forgotten. Without that the next Update would find the same answer again,
    // and Exit would close a dialog that has already ended.
    state.Update();
    EXPECT_EQ(machine.labels, (std::vector<std::string>{"Decline"}));
    EXPECT_TRUE(machine.returned.empty());
    EXPECT_TRUE(state.GetResponse().GetResponseId().IsEqual(ZUN::CObjectId()));
    EXPECT_EQ(state.GetRequest(), IMessageDispatcher::kNoRequest);
    // Answered: leaving closes nothing.
    state.Exit();
    EXPECT_TRUE(dispatcher.closed.empty());
}

TEST_F(DialogStates, LeavingBeforeAnAnswerClosesTheDialogAtOnce)
{
    DialogState state(&machine, "Ask", nullptr);
    state.AddResponseBinding(Fields("YES,Go"));
    state.Enter();
    // Read before Exit, which sets the state's own number back to kNoRequest.
    const uint64_t request = state.GetRequest();
    state.Exit();
    EXPECT_EQ(dispatcher.closed, (std::vector<uint64_t>{request}));
    EXPECT_EQ(dispatcher.GetOpenCount(), 0u);
    EXPECT_EQ(state.GetRequest(), IMessageDispatcher::kNoRequest);
    // Entered again: a new request, closed when the state goes away unanswered.
    {
        // No Exit is called in this block: the destructor alone has to close the open request,
        // otherwise the dispatcher would keep a response object that no longer exists.
        DialogState again(&machine, "Again", nullptr);
        again.Enter();
        EXPECT_EQ(dispatcher.GetOpenCount(), 1u);
    }
    EXPECT_EQ(dispatcher.GetOpenCount(), 0u);
}

TEST_F(DialogStates, ParametersAreQueriesOfTheRegistryInTheirOrder)
{
    Profile profile;
    ZUN::CXR_MetadataRegistryContext* registry = GetGlobalMetadataRegistry();
    // The registry gets a pointer to a local object, so the name has to be taken out again before
    // the test returns.
    ASSERT_NE(registry->InsertObject("DialogTestProfile", &profile), nullptr);
    DialogState state(&machine, "Ask", nullptr);
    state.SetDialog("PROFILE");
    state.AddParam(Fields("PLAYER, DialogTestProfile/Name"));
    state.AddParam(Fields("LEVEL,DialogTestProfile/Level"));
    state.AddParam(Fields("MISSING,DialogTestProfile/Nothing"));
    state.AddParam(Fields("ALONE")); // no value: no parameter
    // Four calls leave three parameters, in the order they were added; the one without a value is
    // dropped. The query that leads nowhere is kept, since queries are first resolved when the
    // dialog is posted.
    ASSERT_EQ(state.GetParameters().size(), 3u);
    EXPECT_EQ(state.GetParameters()[0].name, "PLAYER");
    EXPECT_EQ(state.GetParameters()[2].name, "MISSING");
    state.Enter();
    // Taken out right after Enter: the queries are read while the dialog is posted, so the values
    // checked below no longer need the record.
    registry->Unregister("DialogTestProfile");

    ASSERT_EQ(dispatcher.params.size(), 1u);
    const DialogManager::DialogParams& sent = dispatcher.params[0];
    EXPECT_EQ(sent.Count(), 3u);
    EXPECT_EQ(Text(sent, "PLAYER"), "Kaisa");
    // The member is a number, but a query result is sent as text.
    EXPECT_EQ(Text(sent, "LEVEL"), "12");
    // A path that reaches nothing gives the empty text.
    EXPECT_EQ(Text(sent, "MISSING"), "");
    ASSERT_NE(sent.Find("PLAYER"), nullptr);
    // A resolved query travels as wide text, the same kind the typed answers of the keyboard have.
    EXPECT_EQ(sent.Find("PLAYER")->GetType(), ZUN::GVariant::kWString);
}

TEST_F(DialogStates, AnInternalDialogReturnsTheLabelToTheOpeningState)
{
    InternalDialogState state(&machine, "Inner", nullptr);
    // The flag tells a dialog that hands its answer back to the opening state from a plain one
    // that fires it in its own flow.
    EXPECT_TRUE(state.HasFlag(State::kDialogState));
    EXPECT_FALSE(DialogState(&machine, "Plain", nullptr).HasFlag(State::kDialogState));
    state.AddResponseBinding(Fields("OK,Done"));
    state.Enter();
    // Any text with the answer stays behind for the plain internal dialog.
    Answer(state, "OK", ZUN::GVariant::FromWideText(u"abc"));
    state.Update();
    // The same binding on a plain DialogState would appear in labels; here that list must stay
    // empty and the label goes to returned.
    EXPECT_TRUE(machine.labels.empty());
    EXPECT_EQ(machine.returned, (std::vector<std::string>{"Done"}));
}

TEST_F(DialogStates, TheKeyboardReturnsTheLabelWithTheTypedText)
{
    InternalVirtualKeyboardDialogState keyboard(&machine, "Keys", nullptr);
    // Eight is the length used when no property sets one. The value set next is what the dialog
    // must receive.
    EXPECT_EQ(keyboard.GetMaxTextLength(), 8u);
    keyboard.SetMaxTextLength(16);
    keyboard.AddResponseBinding(Fields("OK,L"));
    keyboard.AddResponseBinding(Fields("CANCEL,Back"));
    keyboard.Enter();
    ASSERT_EQ(dispatcher.GetRequests().size(), 1u);
    // The keyboard names its dialog itself; nothing has called SetDialog here.
    EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(ZUN::CObjectId("VirtualKeyboard")));
    const DialogManager::DialogParams& sent = dispatcher.params[0];
    // Title, Text, Desc and MaxLenText are sent even when no texts were set, so the dialog can
    // count on finding all four.
    EXPECT_EQ(sent.Count(), 4u);
    EXPECT_EQ(Text(sent, "Title"), "");
    EXPECT_EQ(Text(sent, "Text"), "");
    EXPECT_EQ(Text(sent, "Desc"), "");
    ASSERT_NE(sent.Find("MaxLenText"), nullptr);
    // Unlike the texts, the length travels as an integer, so the receiver must read it with
    // GetInt.
    EXPECT_EQ(sent.Find("MaxLenText")->GetType(), ZUN::GVariant::kInt);
    EXPECT_EQ(sent.Find("MaxLenText")->GetInt(), 16);

    // The label and the typed text are joined with a comma: L and abc are returned as "L,abc".
    Answer(keyboard, "OK", ZUN::GVariant::FromWideText(u"abc"));
    keyboard.Update();
    // A narrow text is no typed text: the label goes alone.
    keyboard.Enter();
    Answer(keyboard, "CANCEL", ZUN::GVariant::FromText("xyz"));
    keyboard.Update();
    EXPECT_EQ(machine.returned, (std::vector<std::string>{"L,abc", "Back"}));
    EXPECT_TRUE(machine.labels.empty());
}

TEST_F(DialogStates, TheKeyboardTitleAndBodyComeFromTheTextDictionaries)
{
    TextDictionaryBuilder builder;
    // Two texts under one name: the order of adding gives their index, so "KB_TITLE, 1" picks
    // "Your name?" and not "First". KB_BODY is asked for without an index and gives entry 0.
    builder.Add("KB_TITLE", u"First");
    builder.Add("KB_TITLE", u"Your name?");
    builder.Add("KB_BODY", u"Eight letters at most");
    std::vector<uint8_t> image;
    std::string error;
    ASSERT_TRUE(builder.Build(&image, &error)) << error;
    TextDictionarySet set;
    ASSERT_TRUE(set.AddDictionaryImage("Keyboard", image.data(), image.size()));
    PlixTextsManager texts(&set);
    PlixTextsManager* previous = GetPlixTextsManager();
    // The keyboard finds its texts through this global manager at the moment it is entered, so the
    // manager has to be in place before Enter.
    SetPlixTextsManager(&texts);

    InternalVirtualKeyboardDialogState keyboard(&machine, "Keys", nullptr);
    keyboard.SetTitle(PropertyStringList64("KB_TITLE, 1"));
    keyboard.SetText(PropertyStringList64("KB_BODY"));
    keyboard.Enter();
    // Put back before the assertion that may leave the test early; the global would otherwise
    // point to a local object that is gone.
    SetPlixTextsManager(previous);

    ASSERT_EQ(dispatcher.params.size(), 1u);
    EXPECT_EQ(Text(dispatcher.params[0], "Title"), "Your name?");
    EXPECT_EQ(Text(dispatcher.params[0], "Text"), "Eight letters at most");
    EXPECT_EQ(Text(dispatcher.params[0], "Desc"), "");
}

TEST_F(DialogStates, ThePlayerInformationDialogReturnsLikeTheKeyboard)
{
    InternalPlayerInfoDialogState info(&machine, "Info", nullptr);
    // This state posts its own dialog whatever name is set, as the expectation on
    // ONLINE_PLAYER_INFO shows.
    info.SetDialog("IGNORED");
    info.AddResponseBinding(Fields("OK,Seen"));
    info.Enter();
    EXPECT_TRUE(dispatcher.GetRequests()[0].dialog.IsEqual(ZUN::CObjectId("ONLINE_PLAYER_INFO")));
    // No online session: no player named.
    EXPECT_EQ(dispatcher.params[0].Find("PLAYER_GUID"), nullptr);
    Answer(info, "OK", ZUN::GVariant::FromWideText(u"Mika"));
    info.Update();
    // Wide text that comes with the answer is joined to the label just as the keyboard does it:
    // Seen and Mika give "Seen,Mika".
    EXPECT_EQ(machine.returned, (std::vector<std::string>{"Seen,Mika"}));
}

// The classes by name from a flow file, as the director registers them, and a flow that
// asks and goes on with the answer.
TEST_F(DialogStates, TheFlowFileMakesTheStatesAndTheAnswerLeadsOn)
{
    auto factory = MakeFactory();
    // Must come before the file is read, because the reader makes the states by looking up their
    // type names in this factory.
    GameFlow::RegisterDialogStateCreators(*factory);
    // Read from the disk, whatever an earlier program start in this process left mounted.
    const std::string saved = ZUN::GetInstallRoot();
    const int savedSource = GetGlobalFileSource();
    ZUN::SetInstallRoot("/");
    SetGlobalFileSource(kFileSourceDisk);
    // The outcome is kept and asserted only after the install root and the file source are put
    // back. Both are shared by the process, and an assertion in between would leave them changed
    // for later tests.
    const bool read = Read(*factory, "Dialogs.xml", R"(<F><FSM Type="MenuFSM" Name="Ask">
        <Property Name="EntryPoint" Value="Question"/>
        <State Type="DialogState" Name="Question"><Property Name="Dialog" Value="CONFIRM"/>
          <Property Name="ResponseBinding" Value="YES,Accept"/><Property Name="Controller" Value="ConfirmHandler"/>
          <Property Name="Param" Value="WHO,Nobody/Name"/><Property Name="Transition" Value="Accept,Done"/></State>
        <State Type="DialogState" Name="Bare"/>
        <State Type="InternalDialogState" Name="Inner"/>
        <State Type="InternalVirtualKeyboardDialogState" Name="Keys"><Property Name="Title" Value="KB_TITLE, 2"/>
          <Property Name="Text" Value="KB_BODY"/><Property Name="MaxTextLength" Value="12"/>
          <Property Name="ResponseBinding" Value="OK,Typed"/></State>
        <State Type="InternalPlayerInfoDialogState" Name="Info"/>
        <State Type="DefaultState" Name="Done"/></FSM></F>)");
    ZUN::SetInstallRoot(saved.c_str());
    SetGlobalFileSource(savedSource);
    // The first report explains a failed read. The check for an empty list is needed, as front()
    // on an empty vector is undefined.
    ASSERT_TRUE(read) << (factory->GetReports().empty() ? std::string() : factory->GetReports().front());
    FlowPtr flow(factory->CreateFSM("Ask", nullptr, nullptr));
    ASSERT_NE(flow, nullptr);
    const std::pair<const char*, const char*> classes[] = {{"Question", "DialogState"},
                                                           {"Inner", "InternalDialogState"},
                                                           {"Keys", "InternalVirtualKeyboardDialogState"},
                                                           {"Info", "InternalPlayerInfoDialogState"}};
    for (const auto& [name, type] : classes) {
        State* state = flow->FindState(name);
        ASSERT_NE(state, nullptr) << name;
        // The exact type is compared, so a state made as its base class would fail here. The casts
        // below rely on this for Question and Keys.
        EXPECT_TRUE(state->GetTypeDescriptor()->GetId().IsEqual(ZUN::CObjectId(type))) << name;
    }
    auto* question = static_cast<DialogState*>(flow->FindState("Question"));
    EXPECT_EQ(question->GetDialogName(), "CONFIRM");
    EXPECT_EQ(question->GetControllerName(), "ConfirmHandler");
    ASSERT_EQ(question->GetParameters().size(), 1u);
    EXPECT_EQ(question->GetParameters()[0].value, "Nobody/Name");
    // A state without a Dialog property in the file has the same NOT_SET name as one made in code.
    EXPECT_EQ(static_cast<DialogState*>(flow->FindState("Bare"))->GetDialogName(), "NOT_SET");
    auto* keys = static_cast<InternalVirtualKeyboardDialogState*>(flow->FindState("Keys"));
    EXPECT_EQ(keys->GetTitleName(), "KB_TITLE");
    // "KB_TITLE, 2" is split into the name and index 2; "KB_BODY" has no number and gets index 0.
    EXPECT_EQ(keys->GetTitleIndex(), 2u);
    EXPECT_EQ(keys->GetTextName(), "KB_BODY");
    EXPECT_EQ(keys->GetTextIndex(), 0u);
    EXPECT_EQ(keys->GetMaxTextLength(), 12u);
    EXPECT_TRUE(keys->HasFlag(State::kDialogState));
    EXPECT_EQ(static_cast<InternalVirtualKeyboardDialogState*>(flow->FindState("Keys"))->GetBindings().size(), 1u);

    // With no delay, one ProcessQueue call below is enough to deliver the scripted answer.
    dispatcher.SetAnswerDelay(0);
    flow->Start("");
    // A few updates let the flow enter its entry point. The dialog must be posted once, not again
    // with each update.
    for (int i = 0; i < 3; ++i) flow->Update(0.04f);
    EXPECT_EQ(flow->GetCurrentState(), question);
    ASSERT_EQ(dispatcher.GetRequests().size(), 1u);
    // The player answers "NO" first: nothing bound, the question stays.
    question->GetResponse().SetResponse(ZUN::CObjectId("NO"), ZUN::GVariant());
    for (int i = 0; i < 3; ++i) flow->Update(0.04f);
    EXPECT_EQ(flow->GetCurrentState(), question);
    EXPECT_TRUE(question->GetResponse().GetResponseId().IsEqual(ZUN::CObjectId("NO")));

    // The scripted dispatcher gives "YES" to the open request.
    dispatcher.SetAnswer("YES");
    // YES replaces the unbound NO in the response. The updates that follow fire Accept, and the
    // Transition property of the file leads from there to Done.
    dispatcher.ProcessQueue();
    for (int i = 0; i < 6; ++i) flow->Update(0.04f);
    EXPECT_EQ(flow->GetCurrentState(), flow->FindState("Done"));
    // The question was answered before it was left, so leaving it asks for no close.
    EXPECT_TRUE(dispatcher.closed.empty());
}

// The game director's initialisation makes the dialog states by name with their keys.
TEST(DialogStateRegistration, TheDirectorMakesTheDialogStatesByName)
{
    CGDController director;
    director.Init();
    // Fetched after Init, since the creators looked up here are registered by the director's
    // initialisation.
    CFSMFactory* factory = CFSMFactory::GetInstance();
    ASSERT_NE(factory, nullptr);
    for (const char* type : {"DialogState", "InternalDialogState", "InternalVirtualKeyboardDialogState",
                             "InternalPlayerInfoDialogState"}) {
        // Each of the four types is looked up with the same five keys: the three internal states
        // must accept the properties of the plain dialog state as well.
        EXPECT_NE(factory->FindStateCreator(ZUN::CObjectId(type)), nullptr) << type;
        for (const char* key : {"Dialog", "ResponseBinding", "Controller", "Param", "Transition"})
            EXPECT_NE(factory->GetPropertiesRegister().FindProperty(ZUN::CObjectId(type), ZUN::CObjectId(key)), nullptr)
                << type << " " << key;
    }
    // These keys are looked up for the keyboard state, by the id of its type descriptor and not by
    // a written name.
    for (const char* key : {"Title", "Text", "MaxTextLength"})
        EXPECT_NE(factory->GetPropertiesRegister().FindProperty(InternalVirtualKeyboardDialogState::kType.GetId(),
                                                                ZUN::CObjectId(key)),
                  nullptr)
            << key;
}

} // namespace DialogStatesTest
