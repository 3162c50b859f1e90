// The dialog manager: definition files (inheritance, navigation flag, parameters), the queue
// shown a frame later in posting order, withdrawals and closes, the special dialogs, the
// fallback dialog, answers from the pad reaching the asker, and posts from several threads.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "game/dialogs/tests/ManagerFixture.h"

using namespace DialogTest;

namespace {

// Covers what a definition holds after loading and how posted values become texts. "QuitAgain"
// takes its buttons and family from a parent but has its own priority and navigation flag.
TEST_F(Manager, DefinitionsInheritKeepTheFirstParameterAndReadTheNavigationFlag)
{
    const DialogManager::DialogDefinition* quit = manager.FindDefinition(ZUN::CObjectId("QuitDialog"));
    ASSERT_NE(quit, nullptr) << "element and attribute names in any letter case";
    EXPECT_FALSE(quit->description.m_bExclusiveNavigation) << "\"yes\" is not a true value";
    EXPECT_EQ(quit->description.GetChoiceCount(), 2u);
    // Choices are numbered from zero, so the default is the second of the two buttons.
    EXPECT_EQ(quit->description.GetDefaultChoice(), 1);
    EXPECT_EQ(quit->description.GetLayerCode(), DialogInfo::kDefaultPriority);
    EXPECT_EQ(quit->description.GetChoiceValue(0).GetWString(), u"1");
    const DialogManager::DialogDefinition* again = manager.FindDefinition(ZUN::CObjectId("QuitAgain"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->description.GetChoiceCount(), 2u) << "inherited buttons";
    EXPECT_EQ(again->description.m_szFamily, "generic") << "inherited family";
    EXPECT_EQ(again->description.GetLayerCode(), DialogInfo::kHighPriority);
    EXPECT_TRUE(again->description.m_bExclusiveNavigation);
    const DialogManager::DialogDefinition* early = manager.FindDefinition(ZUN::CObjectId("Early"));
    ASSERT_NE(early, nullptr);
    // Inheritance is settled when a definition is read. A parent that arrives in a later file does
    // not fill in the child afterwards, so its text id and family stay empty.
    EXPECT_TRUE(early->description.m_oMainText.GetId().IsEmpty()) << "its parent came in a later file";
    EXPECT_TRUE(early->description.m_szFamily.empty());
    // "WHO" twice: the first definition's values.
    DialogManager::DialogParams params;
    // The posted value selects a defined text where there is one: "P1" for "WHO" gives "FIRST" and
    // "FAST" for "MODE" gives "QUICK". "FREE" has no definition, so the integer 7 is written out
    // as the text "7".
    params.Set("WHO", ZUN::GVariant::FromText("P1"));
    params.Set("MODE", ZUN::GVariant::FromText("FAST"));
    params.Set("FREE", ZUN::GVariant::FromInt(7));
    const Widgets::DialogTextParams texts = manager.PrepareDialog(ZUN::CObjectId("QuitDialog"), &params);
    // Checked with an assertion that stops the test, because the lines below dereference the
    // lookups without a null check.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(*Widgets::FindDialogParam(texts, u"WHO"), u"FIRST");
    EXPECT_EQ(*Widgets::FindDialogParam(texts, u"MODE"), u"QUICK") << "a global parameter";
    EXPECT_EQ(*Widgets::FindDialogParam(texts, u"FREE"), u"7") << "undefined: the literal";
}

TEST_F(Manager, RequestIdsStartAtOneAndThreePostsShowNextFrameInOrder)
{
    AsyncMessageResponse a, b, c;
    const uint64_t first = manager.PostMessage(ZUN::CObjectId("QuitDialog"), &a, nullptr, nullptr, 0);
    const uint64_t second = manager.PostMessage(ZUN::CObjectId("QuitAgain"), &b, nullptr, nullptr, 0);
    const uint64_t third = manager.PostMessage(ZUN::CObjectId("LaterDialog"), &c, nullptr, nullptr, 0);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(second, 2u);
    EXPECT_EQ(third, 3u);
    // The askers read as waiting straight after the post, before a frame has run.
    for (AsyncMessageResponse* r : {&a, &b, &c}) EXPECT_TRUE(r->GetResponseId().IsEqual(kWaitingResponseId));
    EXPECT_EQ(manager.GetShownCount(), 0u) << "nothing shows before the frame";
    Frame();
    // The log holds request ids in the order shown, which here is the order posted, although the
    // second has a higher priority.
    EXPECT_EQ(manager.GetShownLog(), (std::vector<uint64_t>{1, 2, 3}));
    EXPECT_EQ(manager.GetShownCount(), 3u);
    EXPECT_EQ(manager.GetQueuedCount(), 0u);
    ASSERT_NE(ViewOf(second), nullptr);
    ASSERT_NE(manager.FindShownSlot(first), nullptr);
    // Priority changes the position inside the layer, not the order of showing: the high priority
    // dialog is at 9 and the default one at 1.
    EXPECT_EQ(manager.FindShownSlot(second)->GetMovie()->GetPosition(), 9) << "high priority";
    EXPECT_EQ(manager.FindShownSlot(second)->GetMovie()->GetLayer(), 3) << "the dialog layer";
    EXPECT_EQ(manager.FindShownSlot(first)->GetMovie()->GetPosition(), 1);
}

// The last argument of CloseMessage decides what the asker learns. With false it is answered with
// the closed id, and with true it is detached and keeps the waiting id.
TEST_F(Manager, APostClosedInTheSameFrameIsNeverShown)
{
    AsyncMessageResponse told, detached;
    const uint64_t one = manager.PostMessage(ZUN::CObjectId("QuitDialog"), &told, nullptr, nullptr, 0);
    const uint64_t two = manager.PostMessage(ZUN::CObjectId("QuitDialog"), &detached, nullptr, nullptr, 0);
    manager.CloseMessage(one, nullptr, false);
    manager.CloseMessage(two, nullptr, true);
    Frame(2);
    EXPECT_TRUE(manager.GetShownLog().empty());
    EXPECT_TRUE(told.GetResponseId().IsEqual(kClosedResponseId));
    EXPECT_TRUE(detached.GetResponseId().IsEqual(kWaitingResponseId)) << "detached: told nothing";
    // Closing an id that is already gone, or the id 0, must be harmless.
    manager.CloseMessage(one, nullptr, false); // already gone: nothing
    manager.CloseMessage(0, nullptr, false);
}

// Withdrawing a queued request closes its gap: the later ones keep their order, their
// parameters and their askers.
TEST_F(Manager, ARequestWithdrawnFromTheMiddleOfTheQueueLeavesTheLaterOnesWhole)
{
    AsyncMessageResponse first, withdrawn, last;
    DialogManager::DialogParams who, mode;
    who.Set("WHO", ZUN::GVariant::FromText("P1"));
    mode.Set("MODE", ZUN::GVariant::FromText("FAST"));
    // The first and last requests carry different parameters on purpose. If the withdrawn entry's
    // parameters stayed behind in the gap, the last dialog would show "WHO" instead of "MODE".
    const uint64_t one = manager.PostMessage(ZUN::CObjectId("QuitDialog"), &first, nullptr, &who, 0);
    const uint64_t two = manager.PostMessage(ZUN::CObjectId("QuitAgain"), &withdrawn, nullptr, &who, 0);
    const uint64_t three = manager.PostMessage(ZUN::CObjectId("QuitDialog"), &last, nullptr, &mode, 0);
    manager.CloseMessage(two, nullptr, false);
    EXPECT_EQ(manager.GetQueuedCount(), 2u);
    Frame();
    // The ids keep their values when an entry is withdrawn, so the log reads 1, 3 and not 1, 2.
    EXPECT_EQ(manager.GetShownLog(), (std::vector<uint64_t>{one, three}));
    const struct {
        uint64_t request;
        const char16_t* name;
        const char16_t* text;
    } shown[] = {{one, u"WHO", u"FIRST"}, {three, u"MODE", u"QUICK"}};
    for (const auto& c : shown) {
        Widgets::DialogView* view = ViewOf(c.request);
        ASSERT_NE(view, nullptr) << c.request;
        const std::u16string* text = Widgets::FindDialogParam(view->GetParams(), c.name);
        ASSERT_NE(text, nullptr) << c.request;
        EXPECT_EQ(*text, c.text) << c.request;
    }
    EXPECT_TRUE(withdrawn.GetResponseId().IsEqual(kClosedResponseId));
    // The last request's asker is still the one who hears its answer.
    Frame(4);
    // This request is on screen by now, unlike the one withdrawn above, so its asker is checked
    // only after more frames have run.
    manager.CloseMessage(three, nullptr, false);
    Frame(6);
    EXPECT_TRUE(last.GetResponseId().IsEqual(kClosedResponseId));
    // Closing one dialog leaves the asker of the other untouched, even though both show
    // "QuitDialog".
    EXPECT_TRUE(first.GetResponseId().IsEqual(kWaitingResponseId));
    manager.CloseAll();
    Frame(6);
    EXPECT_TRUE(first.GetResponseId().IsEqual(kClosedResponseId));
}

// Follows one answer from the button to the asker. The choice is made at the press, but the
// response changes only when the dialog's exit has finished, so a caller must not expect it in the
// same frame.
TEST_F(Manager, ThePadAnswerReachesTheAskerOnceTheDialogHasGone)
{
    AsyncMessageResponse response;
    const uint64_t id = manager.PostMessage(ZUN::CObjectId("QuitDialog"), &response, nullptr, nullptr, 0);
    Frame(6);
    Widgets::DialogView* view = ViewOf(id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(manager.FindShownSlot(id)->GetName(), "Menu\\dialog_2.mwf");
    ui.Press(); // "NO" has the focus: the default button
    EXPECT_TRUE(response.GetResponseId().IsEqual(kWaitingResponseId)) << "the exit is still playing";
    Frame(6);
    EXPECT_TRUE(response.GetResponseId().IsEqual(ZUN::CObjectId("NO")));
    // When the answer can be read the slot has also been given up, so an asker that reacts to it
    // finds no dialog shown.
    EXPECT_EQ(manager.GetShownCount(), 0u);
}

// Two responses take part: the asker, given with the post, and the closer, given with the close.
// The closer hears of the closing at once, and both hear the closed id when the dialog has gone.
TEST_F(Manager, ClosingAShownDialogTellsTheClosingResponseAndTheAskerHearsClosed)
{
    AsyncMessageResponse asker, closing;
    const uint64_t id = manager.PostMessage(ZUN::CObjectId("QuitDialog"), &asker, nullptr, nullptr, 0);
    Frame(5);
    // With false the asker stays attached, which is why it still gets the closed id below.
    manager.CloseMessage(id, &closing, false);
    EXPECT_TRUE(closing.GetResponseId().IsEqual(kClosingResponseId));
    Frame(6);
    EXPECT_TRUE(asker.GetResponseId().IsEqual(kClosedResponseId));
    EXPECT_TRUE(closing.GetResponseId().IsEqual(kClosedResponseId)) << "the close listener hears the end";
}

// A closer waits for "CLOSED_RESPONSE": a request that was only queued, or is gone, tells it
// at once; a progress message without an asker too.
TEST_F(Manager, ACloserOfAQueuedOrGoneRequestHearsClosedAtOnce)
{
    AsyncMessageResponse closing;
    // ShowMessage takes no response, so the closer is the only one that can be told about this
    // request.
    const uint64_t progress = manager.ShowMessage(ZUN::CObjectId("QuitDialog"), 0);
    manager.CloseMessage(progress, &closing, false);
    EXPECT_TRUE(closing.GetResponseId().IsEqual(kClosedResponseId)) << "queued, never shown";
    // Cleared so that the next check cannot pass on the closed id left by the first call.
    closing.Reset();
    manager.CloseMessage(progress, &closing, false);
    EXPECT_TRUE(closing.GetResponseId().IsEqual(kClosedResponseId)) << "already gone";
    Frame(2);
    EXPECT_TRUE(manager.GetShownLog().empty());
}

// CloseAll answers shown and queued requests within the call, before a frame runs, while the shown
// dialog itself still needs frames to leave. The second half covers a dialog that cannot be shown
// at all.
TEST_F(Manager, CloseAllAndAFamilyWithoutMovieAnswerClosed)
{
    AsyncMessageResponse shown, queued, noMovie;
    manager.PostMessage(ZUN::CObjectId("QuitDialog"), &shown, nullptr, nullptr, 0);
    Frame(5);
    manager.PostMessage(ZUN::CObjectId("QuitDialog"), &queued, nullptr, nullptr, 0);
    manager.CloseAll();
    EXPECT_TRUE(shown.GetResponseId().IsEqual(kClosedResponseId));
    EXPECT_TRUE(queued.GetResponseId().IsEqual(kClosedResponseId));
    Frame(8);
    EXPECT_EQ(manager.GetShownCount(), 0u);
    // Only the first post was ever shown. The queued one was dropped before its frame came.
    EXPECT_EQ(manager.GetShownLog().size(), 1u);
    // "Early" has an empty family because its parent was unknown when it was read, so there is no
    // movie to pick. The asker is answered closed at once instead of being left waiting.
    manager.PostMessage(ZUN::CObjectId("Early"), &noMovie, nullptr, nullptr, 0);
    Frame();
    EXPECT_TRUE(noMovie.GetResponseId().IsEqual(kClosedResponseId)) << "no family: nothing will ever answer";
    EXPECT_NE(manager.GetLastShowError().find("family"), std::string::npos) << manager.GetLastShowError();
}

// For an id without a definition the dialog is built from the request itself: the expected answers
// become its buttons in the order given, so "OK" is choice 0 and "RETRY" is choice 1.
TEST_F(Manager, AnUnknownIdShowsTheFallbackDialogWithTheExpectedAnswers)
{
    AsyncMessageResponse response;
    const DialogManager::ExpectedResponses expected{"OK", "RETRY"};
    const uint64_t id = manager.ShowMessageWithResponses(ZUN::CObjectId("NoSuchDialog"), &response, &expected, 0);
    Frame(5);
    Widgets::DialogView* view = ViewOf(id);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetInfo().m_szFamily, "generic");
    ASSERT_EQ(view->GetInfo().GetChoiceCount(), 2u);
    EXPECT_TRUE(view->GetInfo().GetChoiceId(1).IsEqual(ZUN::CObjectId("RETRY")));
    // There is no text id to look up for an unknown dialog, so its main text is carried as literal
    // text.
    EXPECT_TRUE(view->GetInfo().m_oMainText.HasLiteralText());
    // Set while the dialog is already on screen: a scripted answer also reaches dialogs that were
    // shown before it.
    manager.SetScriptedAnswer("RETRY");
    Frame(8);
    EXPECT_TRUE(response.GetResponseId().IsEqual(ZUN::CObjectId("RETRY"))) << "a scripted answer picks the choice";
}

// Posted with no answer to expect (a report shown to the player), an unknown dialog still
// offers one focused button, which closes it.
TEST_F(Manager, AnUnknownIdPostedWithoutAnswersStillHasAButtonThatClosesIt)
{
    AsyncMessageResponse response;
    const uint64_t id = manager.PostMessage(ZUN::CObjectId("NoSuchReport"), &response, nullptr, nullptr, 0);
    Frame(5);
    Widgets::DialogView* view = ViewOf(id);
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->GetInfo().GetChoiceCount(), 1u);
    EXPECT_EQ(view->GetInfo().GetDefaultChoice(), 0);
    // Calls the choice directly, without the pad. The button was not an expected answer, so the
    // asker gets the closed id.
    view->OnChoice(0);
    Frame(8);
    EXPECT_TRUE(response.GetResponseId().IsEqual(kClosedResponseId));
    EXPECT_EQ(manager.GetShownCount(), 0u);
}

// The script may be a list separated by commas, and its order decides, not the order of the
// buttons. "NO,RETRY,OK" skips "NO", which is not offered, and takes "RETRY" although "OK" is the
// first button. Empty entries are passed over, and a list without a match leaves the dialog open.
TEST_F(Manager, AListOfScriptedAnswersGivesEachDialogTheFirstItOffers)
{
    struct Case {
        const char* answers;
        const char* taken; // nullptr: the dialog stays open
    } cases[] = {{"NO,RETRY,OK", "RETRY"}, {"OK,RETRY", "OK"}, {",,RETRY,", "RETRY"}, {"NO,MAYBE", nullptr}};
    for (const Case& c : cases) {
        AsyncMessageResponse response;
        const DialogManager::ExpectedResponses expected{"OK", "RETRY"};
        const uint64_t id = manager.ShowMessageWithResponses(ZUN::CObjectId("NoSuchDialog"), &response, &expected, 0);
        Frame(5);
        // Set only after the dialog has come up, so that its view is there to be answered.
        manager.SetScriptedAnswer(c.answers);
        Frame(8);
        if (c.taken) EXPECT_TRUE(response.GetResponseId().IsEqual(ZUN::CObjectId(c.taken))) << c.answers;
        else EXPECT_TRUE(response.GetResponseId().IsEqual(kWaitingResponseId)) << c.answers;
        manager.SetScriptedAnswer("");
        // The response is local to this pass of the loop. In the last case the request is still
        // open, so it is detached here, before the response is destroyed.
        manager.CloseMessage(id, nullptr, true);
        Frame(8);
    }
}

// Covers the two ids handled apart from ordinary dialogs: the keyboard, which is shown with
// translated parameters, and the device selector, which shows nothing and only records the size
// asked for.
TEST_F(Manager, TheSpecialDialogs)
{
    struct Case {
        int32_t maxLenText;
        // The limit handed to the view is one less than the caller's "MaxLenText": 20 gives 19, 1
        // gives 0, and 0 gives -1 without being clamped.
        int32_t maxLength;
    } cases[] = {{1, 0}, {20, 19}, {0, -1}};
    for (const Case& c : cases) {
        AsyncMessageResponse response;
        DialogManager::DialogParams params;
        params.Set("Title", ZUN::GVariant::FromWideText(u"NAME"));
        // "Desc" is posted to prove that parameters are picked by name: it must not turn up among
        // the view's parameters.
        params.Set("Desc", ZUN::GVariant::FromWideText(u"Not passed on"));
        params.Set("Text", ZUN::GVariant::FromWideText(u""));
        params.Set("MaxLenText", ZUN::GVariant::FromInt(c.maxLenText));
        const uint64_t id = manager.PostMessage(ZUN::CObjectId("VirtualKeyboard"), &response, nullptr, &params, 0);
        EXPECT_NE(id, 0u) << "the keyboard request can be closed by its id";
        Frame();
        Widgets::DialogView* view = ViewOf(id);
        ASSERT_NE(view, nullptr);
        const Widgets::DialogTextParams& shown = view->GetParams();
        ASSERT_NE(Widgets::FindDialogParam(shown, u"MaxLength"), nullptr);
        EXPECT_EQ(*Widgets::FindDialogParam(shown, u"MaxLength"), ZUN::Utf8ToUtf16(std::to_string(c.maxLength)));
        // The caller set neither this nor "LangSpecific", so both are added for the view by the
        // manager.
        EXPECT_NE(Widgets::FindDialogParam(shown, u"CaseSensitive"), nullptr);
        EXPECT_NE(Widgets::FindDialogParam(shown, u"LangSpecific"), nullptr);
        EXPECT_EQ(*Widgets::FindDialogParam(shown, u"Title"), u"NAME");
        EXPECT_EQ(Widgets::FindDialogParam(shown, u"InputText"), nullptr) << "an empty text is not passed";
        EXPECT_EQ(Widgets::FindDialogParam(shown, u"Desc"), nullptr);
        // Detaches the response and ends the request before both go out of scope, so that the next
        // case starts with its own keyboard.
        manager.CloseMessage(id, nullptr, true);
    }
    AsyncMessageResponse device;
    DialogManager::DialogParams size;
    size.Set("RequiredSize", ZUN::GVariant::FromInt(4096));
    // The returned id is 0, unlike the keyboard's, so a caller has no request to close or look up.
    EXPECT_EQ(manager.PostMessage(ZUN::CObjectId("DeviceSelector"), &device, nullptr, &size, 0), 0u);
    Frame(3);
    EXPECT_EQ(manager.GetDeviceSelectorSize(), 4096);
    EXPECT_TRUE(device.GetResponseId().IsEqual(kWaitingResponseId)) << "nothing is shown here: the answer waits";
}

// Separates two kinds of bad input. Broken XML is refused as a whole and explained in the notes,
// while names that are too long are shortened, noted, and still loaded.
TEST(ManagerFiles, ADamagedFileAddsNothingAndSaysWhyAndLongNamesAreCut)
{
    DialogInstallation installation;
    // The inner element is never closed, so the text is not well formed, and not even the dialog
    // "A" seen before the error is added.
    Write("Data/Damaged.xml", "<Dialogs><DialogList><Dialog id=\"A\"></DialogList>");
    // The id has 300 characters and the family 70, so both exceed their limits of 255 and 63.
    Write("Data/Long.xml", "<Dialogs><DialogList><Dialog id=\"" + std::string(300, 'D') + "\" family=\"" +
                               std::string(70, 'F') + "\"/></DialogList></Dialogs>");
    DialogManager manager;
    ParseXmlText parse;
    std::string notes;
    EXPECT_FALSE(manager.LoadDialogDefinitions("Data\\Damaged.xml", &notes));
    EXPECT_NE(notes.find("Damaged.xml"), std::string::npos) << notes;
    EXPECT_EQ(manager.GetDefinitionCount(), 0u);
    // A file that does not exist also returns false.
    EXPECT_FALSE(manager.LoadDialogDefinitions("Data\\Missing.xml", &notes));
    EXPECT_TRUE(manager.LoadDialogDefinitions("Data\\Long.xml", &notes));
    EXPECT_NE(notes.find("cut to 255"), std::string::npos) << notes;
    EXPECT_NE(notes.find("cut to 63"), std::string::npos) << notes;
    // The definition is stored under the shortened id, so it has to be looked up with 255
    // characters.
    const DialogManager::DialogDefinition* d = manager.FindDefinition(ZUN::CObjectId(std::string_view(std::string(255, 'D'))));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->description.m_szFamily, std::string(63, 'F'));
}

// Four threads post 200 messages apiece while this thread processes the queue, to prove that no
// request is lost, shown twice or given an id already in use.
TEST(ManagerThreads, PostsFromFourThreadsWhileTheQueueIsProcessedAreEachShownOnce)
{
    DialogManager manager; // no player: every request is taken and answered closed
    constexpr int kThreads = 4, kPosts = 200;
    // The posting threads spin on this flag until all of them have been created, so that their
    // posts overlap.
    std::atomic<bool> go{false};
    std::atomic<int> done{0};
    // Sized before the threads start and not resized afterwards. A thread appends only to its own
    // inner list, so the lists need no lock.
    std::vector<std::vector<uint64_t>> ids(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int i = 0; i < kPosts; ++i) ids[t].push_back(manager.ShowMessage(ZUN::CObjectId("Any"), 0));
            // Counted after the thread's last post, so the processing loop cannot stop while posts
            // are still being made.
            ++done;
        });
    go = true;
    while (done < kThreads) manager.ProcessQueue();
    for (std::thread& t : threads) t.join();
    // Posts that arrived after the loop's last pass took its requests are still queued. With the
    // threads joined, one more pass takes them.
    manager.ProcessQueue();
    std::set<uint64_t> posted;
    for (const auto& list : ids) posted.insert(list.begin(), list.end());
    // A set drops duplicates, so it reaches 4 * 200 = 800 entries only if the ids all differ.
    EXPECT_EQ(posted.size(), size_t(kThreads * kPosts)) << "ids are unique";
    EXPECT_EQ(*posted.begin(), 1u);
    std::vector<uint64_t> shown = manager.GetShownLog();
    // Sorted to compare with the ordered set. An id shown twice would make this list longer, and a
    // lost one would make it shorter.
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, std::vector<uint64_t>(posted.begin(), posted.end())) << "each shown once";
}

} // namespace
