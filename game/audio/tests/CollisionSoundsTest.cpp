// The collision member: its script's surfaces, special sound and glass; one waiting
// collision matched to the first fitting surface as an impact or a scratch; the start delay,
// the terrain's rest and the far car that keeps its collision.
#include <string>

#include "game/audio/CarCollisionSoundsManager.h"
#include "game/audio/CarCollisionSurface.h"
#include "game/audio/GlassSet.h"
#include "game/audio/SoundManager.h"
#include "game/audio/tests/AudioTestSupport.h"
#include "libs/collisionlib/MaterialsCatalog.h"
#include "libs/soundlib/Sound.h"

using SoundTest::Entry;

namespace {

// Each name is looked up before it is added, so a group or material already in the catalogue is
// reused, and one helper serves both the set-up and a test that adds a group late. The reference
// returned is to the catalogue's own group.
const CollisionLib::MaterialGroup& CollisionGroup(const char* groupName, const char* material)
{
    CollisionLib::MaterialsCatalog* catalog = CollisionLib::MaterialsCatalog::GetInstance();
    CollisionLib::MaterialEntry* entry = catalog->FindMaterial(ZUN::CObjectId(material));
    if (!entry) entry = catalog->AddMaterial(ZUN::CObjectId(material));
    CollisionLib::MaterialGroup* group = catalog->FindGroup(ZUN::CObjectId(groupName));
    if (!group) group = catalog->AddGroup(ZUN::CObjectId(groupName));
    group->AddMember(*entry);
    return *group;
}

// A hit on a material: straight into the surface, or along it (a scratch).
VehicleSound::Collision Hit(const char* material, float intensity, bool along = false)
{
    // The entry is used without a null check: the material must have gone through CollisionGroup
    // first, as TARMAC, CONE and WALL do in SetUp.
    const CollisionLib::MaterialEntry* entry =
        CollisionLib::MaterialsCatalog::GetInstance()->FindMaterial(ZUN::CObjectId(material));
    VehicleSound::Collision c;
    c.material = {entry->id, 64, entry->bit};
    c.intensity = intensity;
    c.position[0] = 5.0f;
    c.normal[1] = 1.0f;
    // The normal points up the y axis. A velocity of -4 on y runs straight against it, while 4 on
    // x has no part along it and is a pure graze. The speed is 4 either way, so only the direction
    // tells an impact from a scratch.
    c.impactVelocity[0] = along ? 4.0f : 0.0f;
    c.impactVelocity[1] = along ? 0.0f : -4.0f;
    c.pending = true;
    return c;
}

// Holds one collision member at a time in m_member, created by Load and deleted by TearDown. A
// test that loads several must delete the previous one itself, because Load overwrites the
// pointer.
class CollisionSoundsTest : public AudioTest::Fixture {
protected:
    // The groups must be in the catalogue before a script is read: a surface takes its group by
    // name during the read, and a name without a group leaves its slot empty.
    void SetUp() override
    {
        AudioTest::Fixture::SetUp();
        CollisionGroup("TerrainMaterials", "TARMAC");
        CollisionGroup("MobileObjectMaterials", "CONE");
        CollisionGroup("SoundCollisionHard", "WALL");
        // 0 soft, 1 medium, 2 hard impact, 3 scratch, 4 heavy hit, 5 glass, 6 a 2D sample.
        WriteBank("Sfx/Coll/Coll.xwb", {Entry("Soft"), Entry("Medium"), Entry("Hard"), Entry("Scratch"),
                                        Entry("Heavy"), Entry("Glass"), Entry("Flat")});
        // The script's sound indexes count along this list from 0, so the special index 4 in
        // Header gives "Heavy" and the scratch index 3 gives "Scratch". Inserting a sound in the
        // middle would shift the indexes written by Header, Surface and Glass.
        WritePack("Sfx/Coll/Coll.xml", Wave("Soft", "a.wav", 4, true) + Wave("Medium", "b.wav", 4, true) +
                                           Wave("Hard", "c.wav", 4, true) + Wave("Scratch", "d.wav", 4, true) +
                                           Wave("Heavy", "e.wav", 4, true) + Wave("Glass", "f.wav", 4, true) +
                                           Wave("Flat", "g.wav", 4, false));
    }
    // The member goes first and the base fixture last, the reverse of SetUp. Deleting null does
    // nothing, so tests that already freed their member and set the pointer to null, or never
    // loaded one, end here without harm.
    void TearDown() override
    {
        delete m_member;
        m_member = nullptr;
        AudioTest::Fixture::TearDown();
    }
    // Writes the script's opening block. The surface count and the glass flag are promises about
    // what follows: the caller has to append that many Surface blocks and, with glass, two Glass
    // groups. The TV distances are half the normal ones, so a test can tell which pair is in use.
    static std::string Header(int surfaces, bool glass, const std::string& extra = "")
    {
        return "TXT1\nm_szFilename Sfx\\Coll\\Coll.xml\nm_iSurfaces " + std::to_string(surfaces) +
               "\nm_fMinDist 1\nm_fMaxDist 100\nm_fMinDistTV 0.5\nm_fMaxDistTV 50\nm_bHasGlassBrokenSounds " +
               (glass ? "1" : "0") + "\nm_fSpecialSoundThr 500\nm_fSpecialSoundIndex 4\n" + extra + "EndStruct\n";
    }
    // Impacts: gain 0.2 to 1.0 over inputs 0 to 100, 10000 to 20000 Hz over the same;
    // scratches: gain 0.1 to 0.5 over speeds 0 to 10, 5000 to 15000 Hz.
    static std::string Surface(const std::string& group, int medium = 1)
    {
        // Impact sounds are soft 0, medium as given and hard 2. Passing 0 for the medium one makes
        // it the same as the soft one, which the reader treats as having no medium sound. The
        // round ranges keep expected values easy to work out: input 50 of 100 gives gain 0.2 + 0.8
        // * 0.5 = 0.6.
        return "m_szName " + group + "\nm_szKind Hard\nm_iSampleIndexImpact 0\nm_iSampleIndexImpactMed " +
               std::to_string(medium) +
               "\nm_iSampleIndexImpactHard 2\nm_iSampleIndexScratch 3\nm_fSoilLow 0.3\nm_fSoilHigh 0.8\n"
               "m_fMinGainImpact 0.2\nm_fMaxGainImpact 1\nm_fMinGainScratch 0.1\nm_fMaxGainScratch 0.5\n"
               "m_fMinFreqImpact 10000\nm_fMaxFreqImpact 20000\nm_fMinFreqScratch 5000\nm_fMaxFreqScratch 15000\n"
               "m_fMinGainImpactInput 0\nm_fMaxGainImpactInput 100\nm_fMinGainScratchInput 0\n"
               "m_fMaxGainScratchInput 10\nm_fMinFreqImpactInput 0\nm_fMaxFreqImpactInput 100\n"
               "m_fMinFreqScratchInput 0\nm_fMaxFreqScratchInput 10\nEndStruct\n";
    }
    // A group is its header followed by exactly six items. Item i has moveX equal to i, so a test
    // can see from the value alone that an item landed in its own place.
    static std::string Glass(const std::string& group, int sound)
    {
        std::string s = "m_szName " + group + "\nm_isoundIndex " + std::to_string(sound) + "\nEndStruct\n";
        for (int i = 0; i < 6; ++i)
            s += "m_szNameItem GLASSITEM_" + std::to_string(i) + "\nm_moveX " + std::to_string(i) + "\nm_moveZ 2\nEndStruct\n";
        return s;
    }
    // Terrain, a mobile object, two walls.
    std::string Standard(bool glass = true)
    {
        // The order here fixes the indexes used all through the tests: 0 terrain, 1 mobile object,
        // 2 and 3 the walls. Both walls name the same group, so a second hit has somewhere to go
        // while the first wall is busy.
        std::string s = Header(4, glass) + Surface("TerrainMaterials") + Surface("MobileObjectMaterials") +
                        Surface("SoundCollisionHard") + Surface("SoundCollisionHard");
        if (glass) s += Glass("CARWINDOW", 5) + Glass("LIGHT", 5);
        return s;
    }
    // Writes the script over the one from the previous call and reads it into a new member. A
    // failed read is reported with the load report but does not stop the test, and the member is
    // returned all the same.
    DUN_CarCollisionSoundsManager* Load(const std::string& script)
    {
        WriteText("Sfx/Coll/C.col", script);
        m_member = new DUN_CarCollisionSoundsManager("Collision");
        EXPECT_TRUE(m_member->ReadScript("Sfx\\Coll\\C.col", false)) << m_member->GetLoadReport();
        return m_member;
    }
    // Past the start delay.
    static void Settle(DUN_CarCollisionSoundsManager& member) { member.startTimer = 2000; }
    // Runs one Process step of the given length at a point on the x axis. With the listener at the
    // origin, x is therefore the distance used for the range check.
    static void Frame(DUN_CarCollisionSoundsManager& member, int ms = 20, float x = 0.0f)
    {
        const float at[3] = {x, 0, 0};
        member.Process(at, ms);
    }
    DUN_CarCollisionSoundsManager* m_member = nullptr;
};

TEST_F(CollisionSoundsTest, TheScriptGivesSurfacesTheirSoundsAndTheGlassItsItems)
{
    StartManager();
    DUN_CarCollisionSoundsManager* member = Load(Standard());
    EXPECT_EQ(member->surfaceCount, 4);
    ASSERT_NE(member->specialSound, nullptr);
    EXPECT_STREQ(member->specialSound->GetName(), "Heavy");
    DUN_CarCollisionSurface* wall = member->GetSurface(2);
    ASSERT_NE(wall, nullptr);
    EXPECT_STREQ(wall->impactMediumSound->GetName(), "Medium");
    // Of the surface's sounds the scratch must loop, since it lasts as long as the contact does,
    // while an impact is played through once.
    EXPECT_TRUE(wall->scratchSound->IsLooping());
    EXPECT_FALSE(wall->impactSound->IsLooping());
    EXPECT_EQ(wall->record.group.id, ZUN::CObjectId("SoundCollisionHard"));
    EXPECT_FLOAT_EQ(wall->record.soilLow, 0.3f);
    EXPECT_FLOAT_EQ(wall->record.maxFreqScratchInput, 10.0f);
    ASSERT_NE(member->glass, nullptr);
    EXPECT_EQ(member->glass->groups[1].name, "LIGHT");
    EXPECT_FLOAT_EQ(member->glass->groups[0].items[4].moveX, 4.0f);
    EXPECT_FLOAT_EQ(member->glass->groups[0].items[4].moveZ, 2.0f);
    // Switching to the TV distances moves the cull distance to the script's m_fMaxDistTV, 50, in
    // place of the normal 100.
    member->ActivateTVDistances(true);
    EXPECT_FLOAT_EQ(member->cullDistance, 50.0f);
}

// Each further car of a race, and each car naming the generic impacts read at start-up, takes
// a copy: what the script set, sounds of its own from the same library, no second read.
TEST_F(CollisionSoundsTest, ACopyHasTheScriptsSurfacesAndGlassWithSoundsOfItsOwnAndPlaysAlone)
{
    CXR_SoundManager* manager = StartManager();
    WriteText("Sfx/Coll/Generic.col", Standard());
    // Loaded through the manager, which keeps this member as the generic one. m_member stays null
    // in this test, so TearDown deletes nothing here.
    ASSERT_TRUE(manager->LoadCollisionScript("Sfx\\Coll\\Generic.col", false)) << manager->GetLastError();
    const DUN_CarCollisionSoundsManager* generic = manager->GetGenericCollisions();
    WriteText("Sfx/Coll/Generic.col", "not a script"); // read again, the car would have nothing
    // The path differs from the loaded one in case only and must still be recognised as the same
    // script. If it were not, the manager would have to read the file, which no longer holds one.
    DUN_CarCollisionSoundsManager* first = manager->CreateCollisionSounds("sfx\\coll\\generic.col", false);
    ASSERT_NE(first, nullptr);
    DUN_CarCollisionSoundsManager* second = manager->CreateCollisionSounds("Sfx\\Coll\\Generic.col", false);
    ASSERT_NE(second, nullptr);
    for (const DUN_CarCollisionSoundsManager* copy : {first, second}) {
        ASSERT_NE(copy, generic);
        EXPECT_EQ(copy->GetScriptFile(), generic->GetScriptFile());
        EXPECT_EQ(copy->surfaceCount, 4);
        ASSERT_NE(copy->specialSound, nullptr);
        // A different pointer with the same name shows that the copy made its own sound from the
        // same wave. A shared sound would let one car's hit start or stop another's.
        EXPECT_NE(copy->specialSound, generic->specialSound);
        EXPECT_STREQ(copy->specialSound->GetName(), "Heavy");
        for (int k = 0; k < 4; ++k) {
            const DUN_CarCollisionSurface* mine = copy->GetSurface(k);
            const DUN_CarCollisionSurface* theirs = generic->GetSurface(k);
            ASSERT_NE(mine, nullptr) << k;
            EXPECT_EQ(mine->record.group.id, theirs->record.group.id) << k;
            EXPECT_FLOAT_EQ(mine->record.maxFreqScratchInput, theirs->record.maxFreqScratchInput) << k;
            ASSERT_NE(mine->impactMediumSound, nullptr) << k;
            EXPECT_NE(mine->impactMediumSound, theirs->impactMediumSound) << k;
            EXPECT_TRUE(mine->scratchSound->IsLooping()) << k;
        }
        ASSERT_NE(copy->glass, nullptr);
        EXPECT_EQ(copy->glass->groups[1].name, "LIGHT");
        EXPECT_NE(copy->glass->groups[1].sound, nullptr);
        EXPECT_NE(copy->glass->groups[1].sound, generic->glass->groups[1].sound);
        EXPECT_FLOAT_EQ(copy->glass->groups[0].items[4].moveX, 4.0f);
    }
    EXPECT_NE(first, second);
    // A hit on one car sounds on that car alone.
    Settle(*first);
    // Strength 50 selects the medium impact, and the first surface fitting WALL is number 2. The
    // same sound is then checked on all three members, the generic one included.
    first->QueueCollision(Hit("WALL", 50.0f));
    Frame(*first);
    EXPECT_TRUE(first->GetSurface(2)->impactMediumSound->IsPlaying());
    EXPECT_FALSE(second->GetSurface(2)->impactMediumSound->IsPlaying());
    EXPECT_FALSE(generic->GetSurface(2)->impactMediumSound->IsPlaying());
}

// The generic impacts are read at start-up, before the materials catalogue is loaded: the
// first car to name them has them read again on the catalogue's groups.
TEST_F(CollisionSoundsTest, GenericImpactsReadBeforeTheirGroupsAreReadAgainForTheFirstCar)
{
    CXR_SoundManager* manager = StartManager();
    WriteText("Sfx/Coll/Generic.col", Header(1, false) + Surface("GroupLoadedLater"));
    // The load succeeds although the group is missing. The surface is counted as unknown and its
    // slot stays null, and that count is what later shows the script was read too early.
    ASSERT_TRUE(manager->LoadCollisionScript("Sfx\\Coll\\Generic.col", false));
    EXPECT_EQ(manager->GetGenericCollisions()->GetUnknownGroupCount(), 1);
    EXPECT_EQ(manager->GetGenericCollisions()->GetSurface(0), nullptr);
    // Only the catalogue changes between the two reads; the script file is the same. The surface
    // found afterwards can therefore come only from resolving the group name again.
    CollisionGroup("GroupLoadedLater", "GRAVEL");
    DUN_CarCollisionSoundsManager* car = manager->CreateCollisionSounds("Sfx\\Coll\\Generic.col", false);
    ASSERT_NE(car, nullptr);
    ASSERT_NE(car->GetSurface(0), nullptr) << car->GetLoadReport();
    EXPECT_EQ(car->GetSurface(0)->record.group.id, ZUN::CObjectId("GroupLoadedLater"));
    EXPECT_NE(car->GetSurface(0)->impactSound, nullptr);
    EXPECT_EQ(manager->GetGenericCollisions()->GetUnknownGroupCount(), 0) << "the generic ones were read again";
}

TEST_F(CollisionSoundsTest, ScriptEdgesMediumLikeSoftNoGlassUnknownGlassGroupAndTooManySurfaces)
{
    StartManager();
    // The medium impact is the soft one: no medium sound.
    DUN_CarCollisionSoundsManager* member = Load(Header(1, false) + Surface("SoundCollisionHard", 0));
    EXPECT_EQ(member->GetSurface(0)->impactMediumSound, nullptr);
    EXPECT_EQ(member->glass, nullptr);
    // The member and m_member are the same object, so this frees the one just checked. Load
    // assigns the pointer again at once, which is why it is not set to null in between.
    delete m_member;
    // Without glass the script ends after the surfaces: what follows is not read.
    member = Load(Header(1, false) + Surface("SoundCollisionHard") + "garbage that is never read\n");
    EXPECT_EQ(member->glass, nullptr);
    delete m_member;
    // A glass group of another name is skipped with its six items.
    member = Load(Header(1, true) + Surface("SoundCollisionHard") + Glass("MIRROR", 5) + Glass("LIGHT", 5));
    ASSERT_NE(member->glass, nullptr);
    // The skipped group leaves slot 0 at its defaults, with no sound and items named "NULL". Its
    // six items must still be consumed, or LIGHT would start reading in the middle of them.
    EXPECT_EQ(member->glass->groups[0].sound, nullptr);
    EXPECT_EQ(member->glass->groups[0].items[3].name, "NULL");
    EXPECT_EQ(member->glass->groups[1].items[3].name, "GLASSITEM_3") << "the next group still reads right";
    EXPECT_NE(member->GetLoadReport().find("glass group \"MIRROR\" skipped"), std::string::npos);
    delete m_member;
    // 65 is one more than the 64 surfaces a member holds. The extra one is dropped with a line in
    // the report, and the read still counts as a success.
    std::string many = Header(65, false);
    for (int i = 0; i < 65; ++i) many += Surface("SoundCollisionHard");
    member = Load(many);
    EXPECT_EQ(member->surfaceCount, 64);
    EXPECT_NE(member->GetLoadReport().find("65 surfaces, the first 64 kept"), std::string::npos);
    m_member = member;
}

TEST_F(CollisionSoundsTest, TwoHitsInAFrameOnlyTheFirstCounts)
{
    StartManager();
    DUN_CarCollisionSoundsManager* member = Load(Standard());
    Settle(*member);
    // There is room for one waiting collision. The second call leaves it untouched even though 95
    // is stronger than 50: the first to arrive wins, not the hardest.
    member->QueueCollision(Hit("WALL", 50.0f));
    member->QueueCollision(Hit("WALL", 95.0f));
    EXPECT_FLOAT_EQ(member->pending.intensity, 50.0f);
    Frame(*member);
    DUN_CarCollisionSurface* wall = member->GetSurface(2);
    EXPECT_FLOAT_EQ(wall->gainValue, 50.0f);
    // The second wall would have been free to take another hit, so its idle state shows that the
    // 95 was dropped when queued and not merely put off.
    EXPECT_EQ(member->GetSurface(3)->status, DUN_CarCollisionSurface::kIdle) << "the second hit is gone";
    EXPECT_EQ(member->pendingCount, 0);
}

TEST_F(CollisionSoundsTest, AnImpactPlaysTheSoundOfItsStrength)
{
    StartManager();
    struct Case {
        float intensity;
        const char* sound;
        float gain;
        float freq;
    };
    // Gain and frequency follow the input in a straight line: 20 gives 0.2 + 0.8 * 0.2 = 0.36 and
    // 10000 + 10000 * 0.2 = 12000 Hz. An input of 150 is held at the top of the range, 1.0 and
    // 20000 Hz. As fractions of 100, the inputs 0.2, 0.5 and 0.9 lie below, between and above the
    // script's 0.3 and 0.8.
    const Case cases[] = {{20.0f, "Soft", 0.36f, 12000.0f}, {50.0f, "Medium", 0.6f, 15000.0f},
                          {90.0f, "Hard", 0.92f, 19000.0f}, {150.0f, "Hard", 1.0f, 20000.0f}};
    for (const Case& c : cases) {
        DUN_CarCollisionSoundsManager* member = Load(Standard());
        Settle(*member);
        member->SetViewAttenuator(0.5f);
        member->SetLimiterAttenuator(0.8f);
        member->QueueCollision(Hit("WALL", c.intensity));
        Frame(*member);
        const DUN_CarCollisionSurface* wall = member->GetSurface(2);
        EXPECT_EQ(wall->status, DUN_CarCollisionSurface::kImpact);
        EXPECT_TRUE(wall->active);
        const CXR_Sound* playing = nullptr;
        for (const CXR_Sound* s : {wall->impactSound, wall->impactMediumSound, wall->impactHardSound})
            if (s->IsPlaying()) playing = s;
        ASSERT_NE(playing, nullptr) << c.intensity;
        EXPECT_STREQ(playing->GetName(), c.sound);
        // View and limiter attenuation both multiply the surface's gain. For strength 20 that is
        // 0.5 * 0.36 * 0.8 = 0.144.
        EXPECT_NEAR(playing->GetGain(), 0.5f * c.gain * 0.8f, 1e-5f);
        EXPECT_FLOAT_EQ(playing->GetFreq(), c.freq);
        // Each case needs a fresh member, because a wall that has taken an impact stays busy and
        // the next hit would go to surface 3. The pointer is cleared so that TearDown does not
        // delete the last one twice.
        delete m_member;
        m_member = nullptr;
    }
}

TEST_F(CollisionSoundsTest, AGrazeIsAScratchExceptOnAMobileObjectAndAScratchStopsAfterAPause)
{
    StartManager();
    DUN_CarCollisionSoundsManager* member = Load(Standard());
    Settle(*member);
    member->QueueCollision(Hit("CONE", 50.0f, true));
    Frame(*member);
    EXPECT_EQ(member->GetSurface(1)->status, DUN_CarCollisionSurface::kImpact) << "a cone grazed still sounds a hit";
    // Same strength and direction as the graze on the cone, so the different outcome comes from
    // the group of the surface alone.
    member->QueueCollision(Hit("WALL", 50.0f, true));
    Frame(*member);
    DUN_CarCollisionSurface* wall = member->GetSurface(2);
    EXPECT_EQ(wall->status, DUN_CarCollisionSurface::kScratch);
    EXPECT_FLOAT_EQ(wall->gainValue, 4.0f) << "a scratch is measured by its speed";
    ASSERT_TRUE(wall->scratchSound->IsPlaying());
    // The speed 4 on the range 0 to 10 gives 0.1 + 0.4 * 0.4 = 0.26. The hit's strength of 50
    // plays no part.
    EXPECT_NEAR(wall->scratchSound->GetGain(), 0.26f, 1e-5f) << "no limiter on a scratch";
    // No new hit is queued from here on. After 200 ms the pause is still within the limit of 300
    // and the loop goes on; the next 200 bring it to 400 and the sound stops.
    Frame(*member, 200);
    EXPECT_TRUE(wall->scratchSound->IsPlaying());
    Frame(*member, 200);
    EXPECT_FALSE(wall->scratchSound->IsPlaying()) << "over 300 ms without scratching";
}

TEST_F(CollisionSoundsTest, ATerrainHitAfterTheRestCountsThirtyTimesPlusTwoHundred)
{
    StartManager();
    struct Case {
        int timerBefore;
        float value;
    };
    // A timer other than zero makes the hit count as the first after a rest: 10 * 30 + 200 = 500,
    // and the timer goes back to 0. With the timer at 0 the hit keeps its plain value of 10, and
    // the timer ends at the 20 ms of the frame.
    const Case cases[] = {{1, 10.0f * 30.0f + 200.0f}, {0, 10.0f}};
    for (const Case& c : cases) {
        DUN_CarCollisionSoundsManager* member = Load(Standard());
        Settle(*member);
        member->terrainTimer = c.timerBefore;
        member->QueueCollision(Hit("TARMAC", 10.0f));
        Frame(*member, 20);
        EXPECT_FLOAT_EQ(member->GetSurface(0)->gainValue, c.value) << c.timerBefore;
        EXPECT_FLOAT_EQ(member->GetSurface(0)->freqValue, c.value);
        EXPECT_EQ(member->terrainTimer, c.timerBefore ? 0 : 20);
        delete m_member;
        m_member = nullptr;
    }
}

TEST_F(CollisionSoundsTest, AnActiveSurfaceLetsTheNextTakeASecondImpactAndEmptySlotsHideNothing)
{
    StartManager();
    // The first surface names no group: its slot stays empty, the walls after it still hear.
    DUN_CarCollisionSoundsManager* member =
        Load(Header(3, false) + Surface("NoSuchGroup") + Surface("SoundCollisionHard") + Surface("SoundCollisionHard"));
    EXPECT_EQ(member->GetSurface(0), nullptr);
    EXPECT_NE(member->GetLoadReport().find("\"NoSuchGroup\" is no material group"), std::string::npos);
    Settle(*member);
    member->QueueCollision(Hit("WALL", 50.0f));
    Frame(*member);
    EXPECT_EQ(member->GetSurface(1)->status, DUN_CarCollisionSurface::kImpact);
    // Surface 1 is still active from the frame before, so the search passes over it and the hit
    // goes to surface 2. The first wall keeps its 50, so a weaker hit does not disturb a sound in
    // progress.
    member->QueueCollision(Hit("WALL", 30.0f));
    Frame(*member);
    EXPECT_TRUE(member->GetSurface(1)->active);
    EXPECT_FLOAT_EQ(member->GetSurface(1)->gainValue, 50.0f);
    EXPECT_EQ(member->GetSurface(2)->status, DUN_CarCollisionSurface::kImpact);
    EXPECT_FLOAT_EQ(member->GetSurface(2)->gainValue, 30.0f);
}

TEST_F(CollisionSoundsTest, NothingDuringTheFirstTwoSecondsAndAFarCarKeepsItsHit)
{
    StartManager();
    DUN_CarCollisionSoundsManager* member = Load(Standard());
    member->QueueCollision(Hit("WALL", 50.0f));
    // 1990 ms is just short of the two-second delay. The hit is neither played nor dropped, and
    // the next 20 ms bring the timer to 2010 and let it sound.
    Frame(*member, 1990);
    EXPECT_EQ(member->pendingCount, 1) << "the hit waits";
    EXPECT_FALSE(member->GetSurface(2)->impactMediumSound->IsPlaying());
    Frame(*member, 20);
    EXPECT_TRUE(member->GetSurface(2)->impactMediumSound->IsPlaying());
    EXPECT_EQ(member->pendingCount, 0);
    // StopAll also sets the start timer back to 0, so the delay begins anew. The part below
    // therefore has to call Settle again before a hit can sound.
    member->StopAll();
    EXPECT_FALSE(member->GetSurface(2)->impactMediumSound->IsPlaying());
    EXPECT_EQ(member->startTimer, 0);

    // Another car beyond the range: its hit waits and new ones are dropped.
    CXR_SoundComponent* car = CXR_SoundManager::GetInstance()->CreateVehicleSound(4);
    member->SetOwner(car);
    member->ActivateTVDistances(false);
    CXR_AudioManager::GetListener()->SetPosition(0, 0, 0);
    Settle(*member);
    member->QueueCollision(Hit("WALL", 50.0f));
    // At 300 the car is beyond the normal range of 100. The frame marks the member inaudible and
    // leaves the queued hit where it is.
    Frame(*member, 20, 300.0f);
    member->QueueCollision(Hit("WALL", 90.0f));
    EXPECT_EQ(member->pendingCount, 1);
    EXPECT_FLOAT_EQ(member->pending.intensity, 50.0f);
    EXPECT_FALSE(member->audible);
    // Back at 30, within range, the hit that waited is played without being queued again.
    Frame(*member, 20, 30.0f);
    EXPECT_EQ(member->pendingCount, 0);
    // The first wall still counts as busy from its stopped hit: the second wall takes it.
    EXPECT_FLOAT_EQ(member->GetSurface(3)->gainValue, 50.0f);
    EXPECT_TRUE(member->GetSurface(3)->impactMediumSound->IsPlaying());
    // Parts the member from the car before TearDown deletes the member.
    member->SetOwner(nullptr);
}

TEST_F(CollisionSoundsTest, AHeavyHitPlaysTheSpecialSoundAndAGlassBreakPlaysWithoutAHit)
{
    StartManager();
    DUN_CarCollisionSoundsManager* member = Load(Standard());
    Settle(*member);
    // The threshold in the script is 500 and it is inclusive: 499 stays below it and 500 reaches
    // it.
    member->QueueCollision(Hit("WALL", 499.0f));
    Frame(*member);
    EXPECT_FALSE(member->specialSound->IsPlaying());
    member->QueueCollision(Hit("WALL", 500.0f));
    Frame(*member);
    EXPECT_TRUE(member->specialSound->IsPlaying());

    VehicleSound::DamageEvent crack;
    // The event's kind picks the item within the group: 4 becomes hitItem 4. The first argument of
    // SetGlassEvent picks the group, here 0, the car window.
    crack.kind = 4;
    crack.pending = true;
    member->SetGlassEvent(0, crack);
    EXPECT_EQ(member->glass->groups[0].hitItem, 4);
    // A fixed seed makes the random shift of the frequency the same on every run. The checks below
    // still accept the whole span of 400 Hz to either side of 22050.
    member->glass->seed = 12345u;
    Frame(*member);
    CXR_Sound* window = member->glass->groups[0].sound;
    EXPECT_TRUE(window->IsPlaying()) << "no collision waited";
    EXPECT_FALSE(member->glass->groups[0].hit) << "a break plays once";
    const float f = window->GetFreq();
    EXPECT_GE(f, 22050.0f - 400.0f);
    EXPECT_LE(f, 22050.0f + 400.0f);
}

} // namespace
