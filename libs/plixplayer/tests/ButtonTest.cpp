// Buttons: how their records are normalised and shown by navigation state, hit tests
// through what they show, the actions and transition of a released press, and their sounds
// with the first-frame focus and the suppression of a page's own transition sound.
#include "libs/plixplayer/Button.h"

#include <string>
#include <vector>

#include "MenuSoundFixture.h"
#include "MovieTestSupport.h"
#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/NavigationMng.h"
#include "libs/plixplayer/NavigationObj.h"
#include "libs/plixplayer/Sound.h"
#include "libs/plixplayer/TransitionMng.h"
#include "libs/plixplayer/View.h"
#include "libs/soundlib/Sound.h"
#include "platform/engine/Sound.h"

using MovieTest::AtDepth;

namespace {

using B = CXR_ZButton;

// Makes a record for a button filled by hand, with no movie behind it; WRec below is its
// counterpart for movie bytes.
B::Record Rec(uint16_t character, uint16_t depth, uint32_t states)
{
    B::Record r;
    r.characterId = character;
    r.depth = depth;
    r.states = states;
    return r;
}

// A character hit inside its own 100 x 100 square at the child's place.
class HitBox : public CXR_ZCharacter {
public:
    using CXR_ZCharacter::CXR_ZCharacter;
    // With no frame step, drawing or preparation, a HitBox put in place of a shape changes nothing
    // but the hit test.
    bool HasFrameStep() const override { return false; }
    bool Draws() const override { return false; }
    bool NeedsDrawPreparation() const override { return false; }
    bool HitTestPlaced(const CXR_ZPlacedObj* placed, const ZUN::GVector2& p) const override
    {
        // Row 3 of the matrix holds the translation. The square is half open: for a child at x =
        // 0, 0 and 99 hit while 100 misses.
        const float x = placed->GetLocalMatrix().m[3][0], y = placed->GetLocalMatrix().m[3][1];
        return p.x >= x && p.x < x + 100.0f && p.y >= y && p.y < y + 100.0f;
    }
};

// A little more than a frame at 30 frames a second, so that every update shows one frame.
constexpr float kFrame = 0.034f;

// Character ids of the test movie.
constexpr uint16_t kUpShape = 1, kOverShape = 2, kDownShape = 3, kButton = 5, kUpOnly = 6, kFocusSound = 10,
                   kPressSound = 11;

// States use the bits of the movie format: 0x01 up, 0x02 over, 0x04 down, 0x08 hit. The shared
// default depth lets the record of one state take the place of another's.
MovieWriter::ButtonRecord WRec(uint16_t character, uint8_t states, uint16_t depth = 1)
{
    MovieWriter::ButtonRecord r;
    r.character = character;
    r.states = states;
    r.depth = depth;
    return r;
}

// A page with a three-state button named "Go" at depth 1 and an up-only button "Plain" at
// depth 2; the first button's condition actions stop the page.
std::vector<uint8_t> ButtonPage(bool sounds)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(kUpShape, 0, 0, 100, 100, 0xFFFFFFFFu);
    w.DefineShape(kOverShape, 0, 0, 100, 100, 0xFF0000FFu);
    w.DefineShape(kDownShape, 0, 0, 100, 100, 0x00FF00FFu);
    std::vector<MovieWriter::ButtonCondition> conditions;
    // Each condition gets a single action of its own, so the number of pending actions equals the
    // number of conditions that fired. Condition 3, for instance, is written as 1 << 3 = 0x0008.
    for (int c : {3, 4, 7, 0}) {
        MovieWriter::ButtonCondition bc;
        bc.conditions = uint16_t(1u << c);
        bc.actions.Stop();
        conditions.push_back(bc);
    }
    // The up shape is used twice, once for the up state and once for hits only. The second record
    // must never appear among the button's children.
    w.DefineButton(kButton, {WRec(kUpShape, 0x01), WRec(kOverShape, 0x02), WRec(kDownShape, 0x04), WRec(kUpShape, 0x08)},
                   conditions);
    w.DefineButton(kUpOnly, {WRec(kUpShape, 0x01)}, MovieActions());
    if (sounds) {
        w.DefineSound(kFocusSound, MovieTest::MenuSoundFixture::kFocus);
        w.DefineSound(kPressSound, MovieTest::MenuSoundFixture::kPress);
        // The first two entries are heard on 1 -> 2 and 2 -> 1, the last two on 2 -> 4 and 4 -> 2.
        // Sharing one sound in each pair is why the sound tests count a focus and its loss
        // together.
        const uint16_t entries[4] = {kFocusSound, kFocusSound, kPressSound, kPressSound};
        w.DefineButtonSound(kButton, entries);
    }
    MovieWriter::Place go;
    go.depth = 1;
    go.character = kButton;
    go.name = "Go";
    w.PlaceObject2(go);
    // This placement is given no name, and the release test relies on that: a button without a
    // name asks for no transition.
    MovieWriter::Place plain;
    plain.depth = 2;
    plain.character = kUpOnly;
    plain.hasMatrix = true;
    plain.matrix.tx = 200;
    w.PlaceObject2(plain);
    // The page stops on its first frame, so the many updates of the tests keep the same placed
    // buttons instead of running into the second frame.
    w.DoAction(MovieActions().Stop());
    w.ShowFrame();
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // A writer error shows up here with its text, before the bytes reach a player.
    EXPECT_FALSE(bytes.empty()) << w.GetError();
    return bytes;
}

CXR_ZNavigationObj* Nav(CXR_ZFlashFile* movie, uint16_t depth)
{
    CXR_ZPlacedObj* o = AtDepth(movie, depth);
    // The check makes the downcast valid. An empty depth or an object of another kind gives null,
    // which the tests assert on.
    return o && o->IsNavigationObject() ? static_cast<CXR_ZNavigationObj*>(o) : nullptr;
}

// The character ids the placed button shows, in drawing order.
std::vector<uint16_t> Shown(CXR_ZPlacedObj* placed)
{
    std::vector<uint16_t> ids;
    for (CXR_ZPlacedObj* c = placed->GetFirstChild(); c; c = c->GetNext()) ids.push_back(c->GetCharacterId());
    return ids;
}

// Records each transition the movie asks its view about and answers "nothing", so that no
// request locks the navigation.
class TransitionsView : public CXR_ZView {
public:
    // The object is kept only to be compared with a placed button while the movie is alive.
    struct Asked {
        std::string name;
        int32_t kind;
        CXR_ZPlacedObj* object;
    };
    std::vector<Asked> asked;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override
    {
        asked.push_back({slot.name, slot.kind, slot.object});
        return CXR_ZTransitionMng::kNothing;
    }
};

int PendingCount(CXR_ZFlashFile* movie)
{
    int n = 0;
    // Counts what is queued but not yet run. An update runs the actions queued by the one before
    // it, so the count has to be read between the two.
    for (CXR_ZAction* a = movie->GetPendingActions(); a; a = a->GetNext()) ++n;
    return n;
}

} // namespace

TEST(Button, InitGivesEveryStateRecordsAndAHitArea)
{
    struct Case {
        const char* what;
        std::vector<uint32_t> before;
        std::vector<uint32_t> after;
    };
    const Case cases[] = {
        {"over without down: over records also down", {B::kUp, B::kOver, B::kHitTest},
         {B::kUp, B::kOver | B::kDown, B::kHitTest}},
        {"down without over: down records also over", {B::kUp | B::kHitTest, B::kDown},
         {B::kUp | B::kHitTest, B::kDown | B::kOver}},
        {"up only: up records in every state, and hit", {B::kUp, B::kUp},
         {B::kUp | B::kOver | B::kDown | B::kHitTest, B::kUp | B::kOver | B::kDown | B::kHitTest}},
        {"no hit record: up records are hit", {B::kUp, B::kOver, B::kDown},
         {B::kUp | B::kHitTest, B::kOver, B::kDown}},
        {"complete: unchanged", {B::kUp, B::kOver | B::kHitTest, B::kDown},
         {B::kUp, B::kOver | B::kHitTest, B::kDown}},
    };
    for (const Case& c : cases) {
        B button(1, nullptr);
        // Depths rise with the index, so the sorted records stay in the order of the table and
        // after[i] can be compared with record i. Characters start at 10 only to be distinct.
        for (size_t i = 0; i < c.before.size(); ++i) button.AddRecord(Rec(uint16_t(10 + i), uint16_t(i + 1), c.before[i]));
        button.Init();
        ASSERT_EQ(button.GetRecords().size(), c.after.size()) << c.what;
        uint32_t all = 0;
        // The expected union is built from the normalised records, not the ones added: states that
        // Init fills in have to be counted. For the first case the over record alone contributes
        // both over and down.
        for (size_t i = 0; i < c.after.size(); ++i) {
            EXPECT_EQ(button.GetRecords()[i].states, c.after[i]) << c.what << " record " << i;
            all |= c.after[i];
        }
        EXPECT_EQ(button.GetStateUnion(), all) << c.what;
        EXPECT_TRUE(button.IsInitialised());
    }
}

TEST(Button, RecordsOfOneDepthKeepTheirOrderSoTheLaterIsDrawnAbove)
{
    B button(1, nullptr);
    button.AddRecord(Rec(20, 2, B::kUp));
    button.AddRecord(Rec(10, 1, B::kUp));
    button.AddRecord(Rec(21, 2, B::kUp));
    button.AddRecord(Rec(30, 3, B::kUp));
    // Insertion goes after the records of the same depth: 20; 10 20; 10 20 21; 10 20 21 30; and
    // this last one lands behind 21 but still before 30.
    button.AddRecord(Rec(22, 2, B::kUp));
    std::vector<uint16_t> order;
    for (const B::Record& r : button.GetRecords()) order.push_back(r.characterId);
    EXPECT_EQ(order, (std::vector<uint16_t>{10, 20, 21, 22, 30}));
}

TEST(Button, TheConditionTableFiresOnItsStateChanges)
{
    // (from, to) pairs each condition byte fires on.
    const std::vector<std::pair<int, int>> fires[CXR_ZButtonCondAction::kConditionCount] = {
        {{1, 4}}, {{2, 1}}, {{2, 4}}, {{4, 2}}, {{4, 2}}, {{2, 4}, {1, 4}}, {{2, 1}}, {{1, 2}}, {{4, 1}},
    };
    // Tries each condition on all nine pairs of the states 1 (normal), 2 (focused) and 4
    // (pressed). Pairs such as 2 -> 2 are in no row, so staying in a state must fire nothing. Some
    // changes belong to two conditions: 4 -> 2 fires both 3 and 4.
    for (int c = 0; c < CXR_ZButtonCondAction::kConditionCount; ++c)
        for (int from : {1, 2, 4})
            for (int to : {1, 2, 4}) {
                bool expected = false;
                for (auto [f, t] : fires[c]) expected = expected || (f == from && t == to);
                EXPECT_EQ(CXR_ZButtonCondAction::ConditionFires(c, from, to), expected) << c << ": " << from << "->" << to;
            }
    // Bits 7 to 0 of the first flag byte, then bit 0 of the second.
    CXR_ZButtonCondAction a;
    // 0x81 has bits 7 and 0 set, which gives conditions 0 and 7. In 0x03, bit 0 gives condition 8
    // and the bits above it form the key code: 0x03 >> 1 = 1.
    a.SetFlags(0x81, 0x03);
    EXPECT_EQ(a.m_aConditions[CXR_ZButtonCondAction::kIdleToOverDown], 1);
    EXPECT_EQ(a.m_aConditions[CXR_ZButtonCondAction::kIdleToOverUp], 1);
    EXPECT_EQ(a.m_aConditions[CXR_ZButtonCondAction::kOverDownToIdle], 1);
    EXPECT_EQ(a.m_aConditions[CXR_ZButtonCondAction::kOverDownToOverUp], 0);
    EXPECT_EQ(a.m_uiKeyCode, 1);
    // 4 -> 1 is condition 8, which is set; 4 -> 2 would need condition 3 or 4, and neither is.
    EXPECT_TRUE(a.Fires(4, 1));
    EXPECT_FALSE(a.Fires(4, 2));
}

TEST(Button, ShowsTheRecordsOfItsStateAndNormalOnesWhileNavigationIsOff)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = MovieTest::Open(player, ButtonPage(false));
    ASSERT_TRUE(movie);
    movie->Update(kFrame);
    CXR_ZNavigationObj* go = Nav(movie, 1);
    ASSERT_TRUE(go);
    EXPECT_EQ(Shown(go), (std::vector<uint16_t>{kUpShape}));
    // Setting the state does not exchange the children by itself; the update that follows does, so
    // each step here needs both.
    go->SetState(B::kFocused);
    movie->Update(kFrame);
    EXPECT_EQ(Shown(go), (std::vector<uint16_t>{kOverShape}));
    go->SetState(B::kPressed);
    movie->Update(kFrame);
    EXPECT_EQ(Shown(go), (std::vector<uint16_t>{kDownShape}));

    // Turning navigation off changes how a state is shown, not the state: focused falls back to
    // the up record, while pressed keeps its own.
    movie->SetNavigationEnabled(false);
    go->SetState(B::kFocused);
    movie->Update(kFrame);
    EXPECT_EQ(Shown(go), (std::vector<uint16_t>{kUpShape})) << "focused shows normal";
    go->SetState(B::kPressed);
    movie->Update(kFrame);
    EXPECT_EQ(Shown(go), (std::vector<uint16_t>{kDownShape})) << "pressed still shows down";
}

TEST(Button, AnUpOnlyButtonLooksTheSameInEveryStateAndIsHitThroughItsUpRecords)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = MovieTest::Open(player, ButtonPage(false));
    ASSERT_TRUE(movie);
    // Its shape answers hit tests here.
    ASSERT_TRUE(movie->GetCharacterMng()->AddCharacter(new HitBox(kUpShape, movie->GetCharacterMng())));
    // The buttons make their children during this update, so the HitBox has to be registered
    // before it.
    movie->Update(kFrame);
    CXR_ZNavigationObj* plain = Nav(movie, 2);
    ASSERT_TRUE(plain);
    ASSERT_EQ(Shown(plain), (std::vector<uint16_t>{kUpShape}));
    // Kept to tell a child that stayed from one made again with the same character id, which Shown
    // alone could not do.
    CXR_ZPlacedObj* child = plain->GetFirstChild();
    CXR_ZCharacter* button = plain->GetCharacter();
    // Init gave the single up record every state, so each change selects the same record again and
    // the child survives. The round ends in normal to cover the way back too.
    for (int32_t state : {B::kFocused, B::kPressed, B::kNormal}) {
        plain->SetState(state);
        movie->Update(kFrame);
        EXPECT_EQ(plain->GetFirstChild(), child) << "state " << state << ": nothing made again";
        EXPECT_EQ(Shown(plain), (std::vector<uint16_t>{kUpShape}));
        // The point is in the button's own space: the button sits at x = 200 on the page, yet 50
        // hits and 150 misses.
        EXPECT_TRUE(button->HitTestPlaced(plain, ZUN::GVector2{50.0f, 50.0f})) << state;
        EXPECT_FALSE(button->HitTestPlaced(plain, ZUN::GVector2{150.0f, 50.0f})) << state;
    }
    // The three-state button's first hit record is a hit record only, never shown: the hit
    // test answers from what the button shows, so nothing hits it.
    CXR_ZNavigationObj* go = Nav(movie, 1);
    EXPECT_FALSE(go->GetCharacter()->HitTestPlaced(go, ZUN::GVector2{10.0f, 10.0f}));
}

TEST(Button, ReleasingAPressQueuesItsConditionActionsAndTheTransitionNamedAfterIt)
{
    CXR_ZPlayer player;
    auto* view = new TransitionsView;
    CXR_ZFlashFile* movie = MovieTest::Open(player, ButtonPage(false), view);
    ASSERT_TRUE(movie);
    movie->Update(kFrame);
    CXR_ZNavigationObj* go = Nav(movie, 1);
    CXR_ZNavigationObj* plain = Nav(movie, 2);
    ASSERT_TRUE(go && plain);
    // Both already pressed: no change to see.
    go->SetState(B::kPressed);
    plain->SetState(B::kPressed);
    movie->Update(kFrame);
    // SetState puts a button in a state without leaving a change to be seen, unlike ChangeState
    // below. That lets the test start from pressed with an empty queue.
    EXPECT_EQ(PendingCount(movie), 0);

    // ChangeState leaves the previous state behind, so the next update can see 4 -> 2. Only "Go"
    // has condition actions; "Plain" is released as well to show that it adds neither an action
    // nor a transition.
    go->ChangeState(B::kFocused);
    plain->ChangeState(B::kFocused);
    movie->Update(kFrame);
    EXPECT_EQ(PendingCount(movie), 2) << "conditions 3 and 4 fire on 4 -> 2, 7 and 0 do not";
    // The update brings the previous state level with the current one. Otherwise the same release
    // would be acted on again in every later frame.
    EXPECT_EQ(go->GetPreviousState(), B::kFocused) << "each change is seen once";
    EXPECT_FALSE(go->IsStateChanged());
    const auto& added = view->asked;
    ASSERT_EQ(added.size(), 1u) << "the unnamed button adds none";
    EXPECT_EQ(added[0].name, "Go");
    EXPECT_EQ(added[0].kind, 40);
    EXPECT_EQ(added[0].kind, CXR_ZTransitionMng::kButtonKind);
    EXPECT_EQ(added[0].object, go);

    // The queued actions run on the next frame.
    movie->Update(kFrame);
    EXPECT_EQ(PendingCount(movie), 0);
    EXPECT_EQ(view->asked.size(), 1u) << "no change, nothing more";

    // 1 -> 2 fires condition 7 only; with navigation off nothing is queued.
    go->ChangeState(B::kNormal);
    // 2 -> 1 belongs to conditions 1 and 6, which the page does not use, so the queue is empty
    // again before the next change.
    movie->Update(kFrame);
    movie->Update(kFrame);
    go->ChangeState(B::kFocused);
    movie->Update(kFrame);
    EXPECT_EQ(PendingCount(movie), 1);
    movie->Update(kFrame);
    movie->SetNavigationEnabled(false);
    go->ChangeState(B::kPressed);
    movie->Update(kFrame);
    // The same 4 -> 2 that queued two actions and one transition above now adds neither.
    go->ChangeState(B::kFocused);
    movie->Update(kFrame);
    EXPECT_EQ(PendingCount(movie), 0);
    EXPECT_EQ(view->asked.size(), 1u);
}

// Opens the page with its sounds and shows the first frame before each test. The tests then start
// with "Go" focused and that change not yet seen by the button.
class ButtonSound : public MovieTest::MenuSoundFixture {
protected:
    void SetUp() override
    {
        MenuSoundFixture::SetUp();
        m_player = std::make_unique<CXR_ZPlayer>();
        // The library is loaded before the movie is opened, so that the movie's sounds can find
        // their templates in it; the last assertion of the set-up checks that they did.
        ASSERT_TRUE(m_player->GetSoundMng().LoadLibrary("Sfx\\Common.xml", false));
        m_movie = MovieTest::Open(*m_player, ButtonPage(true));
        ASSERT_TRUE(m_movie);
        Step();
        m_go = Nav(m_movie, 1);
        ASSERT_TRUE(m_go);
        m_focus = Sound(kFocusSound);
        m_press = Sound(kPressSound);
        ASSERT_TRUE(m_focus && m_press);
        ASSERT_TRUE(m_focus->GetTemplate() && m_press->GetTemplate());
    }
    void TearDown() override
    {
        // The player goes before the base fixture is taken down, since its sounds depend on what
        // the base set up. The raw pointers into the movie are dangling from here on.
        m_player.reset();
        MenuSoundFixture::TearDown();
    }
    CXR_ZSound* Sound(uint16_t id)
    {
        CXR_ZCharacter* c = m_movie->GetCharacterMng()->GetCharacter(id);
        // Null for an id that is not defined or is not a sound; the type check makes the cast
        // valid.
        return c && c->GetType() == CXR_ZCharacter::kSound ? static_cast<CXR_ZSound*>(c) : nullptr;
    }
    // How many times the sound was started, over all its voices.
    static int Playing(const CXR_ZSound* s)
    {
        // The count is cumulative, so the tests expect it to grow (1 after a press, 2 after the
        // release) and not to return to 0 when a sound ends. Voices that were never given an
        // instance are passed over.
        int n = 0;
        for (int i = 0; i < s->GetVoiceCount(); ++i)
            if (const CXR_Sound* v = s->GetVoice(i).instance)
                n += int(v->GetEngineSound()->GetCallCount(ZUN::ISound::kCallPlay));
        return n;
    }
    void Step() { m_movie->Update(kFrame); }
    // Lets every sound end.
    void Silence()
    {
        Advance(2000);
        Step();
    }
    // One change of the button's state, as the navigation would make it.
    void Change(int32_t from, int32_t to)
    {
        // Only the second call makes a change to be seen. Setting the start state first lets a
        // test repeat 2 -> 4 without a 4 -> 2 in between, which would have a sound of its own.
        m_go->SetState(uint8_t(from));
        m_go->ChangeState(uint8_t(to));
        Step();
    }

    std::unique_ptr<CXR_ZPlayer> m_player;
    CXR_ZFlashFile* m_movie = nullptr;
    CXR_ZNavigationObj* m_go = nullptr;
    CXR_ZSound* m_focus = nullptr;
    CXR_ZSound* m_press = nullptr;
};

TEST_F(ButtonSound, TheFocusAPageSetsOnItsFirstFrameIsSilent)
{
    // The set-up's first frame gave the page its first focus ("Go", the first navigable
    // button) when no object had the focus at the frame's start; the button sees that
    // change on the next frame.
    CXR_ZNavigationMng* navigation = m_movie->GetNavigationMng();
    ASSERT_TRUE(navigation->GetFocus().Is(m_go));
    EXPECT_FALSE(navigation->HadFocus());
    EXPECT_EQ(m_go->GetState(), B::kFocused);
    // The previous state still lags behind: the focus was given late in the set-up's frame, after
    // the button had its turn.
    EXPECT_EQ(m_go->GetPreviousState(), B::kNormal);
    // The button sees 1 -> 2 in this step while HadFocus still answers false, so no sound starts.
    // By the end of the step it answers true, and the same change made again below is heard.
    Step();
    EXPECT_EQ(Playing(m_focus), 0);
    EXPECT_TRUE(navigation->HadFocus());
    Change(B::kNormal, B::kFocused);
    EXPECT_EQ(Playing(m_focus), 1);
    Change(B::kFocused, B::kPressed);
    EXPECT_EQ(Playing(m_press), 1);
    Change(B::kPressed, B::kFocused);
    EXPECT_EQ(Playing(m_press), 2) << "the release sound is the press sound here";
    Change(B::kFocused, B::kNormal);
    // One start for gaining the focus and one for losing it, as both entries hold the focus sound.
    EXPECT_EQ(Playing(m_focus), 2);
}

TEST_F(ButtonSound, ASuppressedTransitionAndItsRepeatsAreSilentUntilADifferentOne)
{
    // A frame with the focus the set-up's frame gave: the manager has had a focus since.
    Step();
    ASSERT_TRUE(m_movie->GetNavigationMng()->HadFocus());
    auto* button = static_cast<B*>(m_go->GetCharacter());
    // Arms the suppression before any change is made; the first transition that would have sounded
    // is the one it settles on, here 2 -> 4.
    button->SuppressTransitionSound();
    Change(B::kFocused, B::kPressed);
    EXPECT_EQ(Playing(m_press), 0) << "the page plays its own";
    EXPECT_TRUE(button->IsTransitionSoundSuppressed());
    Change(B::kFocused, B::kPressed);
    EXPECT_EQ(Playing(m_press), 0) << "a repeat of it too";
    // 4 -> 2 differs from the remembered 2 -> 4, so it ends the suppression and is itself heard.
    Change(B::kPressed, B::kFocused);
    EXPECT_EQ(Playing(m_press), 1) << "a different one plays";
    EXPECT_FALSE(button->IsTransitionSoundSuppressed());
    Silence();
    // The very transition that was silent before plays now, which shows that nothing of the
    // suppression is left.
    Change(B::kFocused, B::kPressed);
    EXPECT_EQ(Playing(m_press), 2);
}

TEST_F(ButtonSound, ASuppressionWaitsForATransitionThatHasASound)
{
    auto* button = static_cast<B*>(m_go->GetCharacter());
    button->SuppressTransitionSound();
    // No focus at the frame's start: 1 -> 2 has no sound, so it is not the silenced one.
    ASSERT_FALSE(m_movie->GetNavigationMng()->HadFocus());
    // Repeats the page's first focus. It is silent because no object had the focus, so the
    // suppression must stay armed and not be used up here.
    Change(B::kNormal, B::kFocused);
    EXPECT_TRUE(button->IsTransitionSoundSuppressed());
    // This is the first transition with a sound to play, and so the one the suppression takes.
    Change(B::kFocused, B::kPressed);
    EXPECT_EQ(Playing(m_press), 0);
    Change(B::kPressed, B::kFocused);
    EXPECT_EQ(Playing(m_press), 1);
}

TEST(Button, ConditionRecordsAndSoundsAreReadAsWritten)
{
    MovieWriter w(1280, 720, 30.0f);
    w.DefineShape(1, 0, 0, 10, 10, 0xFFFFFFFFu);
    w.DefineSound(3, "Click");
    std::vector<MovieWriter::ButtonCondition> conditions(2);
    conditions[0].conditions = (1u << 0) | (1u << 8); // first byte 0x80, second byte 0x01
    conditions[0].actions.Play();
    conditions[1].conditions = 1u << 7;               // first byte 0x01
    // Two actions on the second record and one on the first, so the count of 2 below shows that
    // each record got its own list.
    conditions[1].actions.Stop().NextFrame();
    ASSERT_TRUE(w.DefineButton(2, {WRec(1, 0x01)}, conditions)) << w.GetError();
    // An id of 0 means the entry has no sound. The gaps in the middle check that entry 3 keeps its
    // index and is not moved up.
    const uint16_t sounds[4] = {3, 0, 0, 3};
    ASSERT_TRUE(w.DefineButtonSound(2, sounds));
    w.ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish(false);
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = MovieTest::Open(player, bytes);
    ASSERT_TRUE(movie);
    // The button is looked up only after an update has shown the first frame.
    movie->Update(kFrame);
    CXR_ZCharacter* c = movie->GetCharacterMng()->GetCharacter(2);
    ASSERT_TRUE(c && c->GetType() == CXR_ZCharacter::kButton);
    auto* button = static_cast<B*>(c);
    const CXR_ZButtonCondAction* first = button->GetCondActions();
    // The records are linked in the order they were written, so first matches conditions[0].
    ASSERT_TRUE(first && first->GetNext());
    EXPECT_EQ(first->GetNext()->GetNext(), nullptr);
    for (int i = 0; i < CXR_ZButtonCondAction::kConditionCount; ++i) {
        EXPECT_EQ(first->m_aConditions[i], i == 0 || i == 8 ? 1 : 0) << i;
        EXPECT_EQ(first->GetNext()->m_aConditions[i], i == 7 ? 1 : 0) << i;
    }
    int actions = 0;
    for (CXR_ZAction* a = first->GetNext()->m_pActions; a; a = a->GetNext()) ++actions;
    EXPECT_EQ(actions, 2);
    ASSERT_TRUE(button->GetSound());
    EXPECT_EQ(button->GetSound()->GetEntry(0).soundId, 3);
    EXPECT_EQ(button->GetSound()->GetEntry(1).soundId, 0);
    EXPECT_EQ(button->GetSound()->GetEntry(3).soundId, 3);
    // An entry with a sound also carries its sound info, and its id resolves to the sound
    // character; the entry with id 0 resolves to null.
    EXPECT_TRUE(button->GetSound()->GetEntry(3).info);
    EXPECT_NE(button->GetSound()->GetSound(3), nullptr);
    EXPECT_EQ(button->GetSound()->GetSound(1), nullptr);
    EXPECT_EQ(button->GetSound()->GetButton(), button);
}
