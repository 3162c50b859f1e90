// The co-driver's voice as the sound input provider owns it (the flying-out scream, the
// pause, the closing stretch), the glass and light triggers and the listener record.
#include <gtest/gtest.h>

#include <vector>

#include "game/audio/CodriverVoiceInput.h"
#include "game/audio/SoundComponent.h"
#include "game/audio/SoundInput.h"
#include "game/codriver/CodriverPacenotesNotification.h"
#include "game/codriver/CodriverVoiceInputProvider.h"
#include "game/feedback/RaceSoundListenerProvider.h"
#include "game/feedback/SoundInputCollisionObserver.h"
#include "game/feedback/SoundInputProvider.h"
#include "game/feedback/tests/FeedbackTestSupport.h"
#include "game/gamedata/results/AbsVehicleResults.h"
#include "libs/collisionlib/ReferenceFrame.h"
#include "libs/collisionlib/SampledSpline.h"
#include "libs/collisionlib/SplineInfo.h"
#include "libs/gamelib/AbsRaceSettings.h"
#include "libs/gamelib/PlayComponent.h"

namespace {

using Kind = CodriverVoiceInput::EKind;
using Race = CodriverVoiceInputProvider::RaceState;
using Car = CodriverVoiceInputProvider::CarState;

// Fixture for the co-driver tests. Most of them hand Step a race and car state built here, so one
// condition can be varied without driving the real race; the tests of ReadCar and ReadRace check
// separately that those states are read correctly from the car and the race.
class CodriverOwner : public FeedbackTest::SampleCar {
protected:
    // Attaches the provider before asking it for the co-driver's part. EXPECT_NE only records a
    // null result, because gtest's ASSERT macros need a function returning void; each caller
    // therefore repeats the check with ASSERT_NE before using the pointer.
    CodriverVoiceInputProvider* Voice(SoundInputProvider& provider)
    {
        provider.Attach();
        CodriverVoiceInputProvider* voice = provider.GetCodriverProvider();
        EXPECT_NE(voice, nullptr);
        return voice;
    }
    static Race Running()
    {
        Race race;
        race.ClockRunning = true;
        return race;
    }
    static Car Moving()
    {
        Car car;
        car.Speed = 20.0f;
        return car;
    }
};

TEST_F(CodriverOwner, ACarFlyingOffBelowTheRoadMakesTheCodriverScream)
{
    CXR_SoundComponent* sound = StartSounds();
    ASSERT_TRUE(sound->HasCodriverMessage(Kind::kCrash));
    SoundInputProvider provider(m_car, 1);
    CodriverVoiceInputProvider* voice = Voice(provider);
    ASSERT_NE(voice, nullptr);
    CodriverVoiceInput* input = sound->GetCodriverVoiceInput();
    voice->Step(0.1f, Running(), Moving()); // on the road: nothing
    // IsHandled is true while no request of that kind is waiting. Checking it here shows that the
    // request found after the next step came from the flight and was not left over from attaching.
    EXPECT_TRUE(input->IsHandled(Kind::kCrash));
    Car flying = Moving();
    flying.Airborne = true;
    voice->Step(30.0f, Running(), flying);
    EXPECT_FALSE(input->IsHandled(Kind::kCrash));
    EXPECT_EQ(input->GetCrashRequest().Active, 1);
    EXPECT_EQ(input->GetCrashRequest().Id, ZUN::CObjectId("FlyingOutScream"));
    EXPECT_EQ(voice->GetGapTimer(), 0.0f) << "a remark restarts the gap";
}

TEST_F(CodriverOwner, AHardCollisionHeardByTheOwnerOutweighsTheFlight)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    CodriverVoiceInputProvider* voice = Voice(provider);
    ASSERT_NE(voice, nullptr);
    Physics::CollisionReport hit;
    hit.impulse = 1.0e6f;
    provider.OnCollision(hit); // handed on to the co-driver
    Car flying = Moving();
    flying.Airborne = true;
    // The collision was reported before this step and the car is also airborne, so both reasons
    // for a crash remark hold at once. The request's Id tells which of them won.
    voice->Step(30.0f, Running(), flying);
    EXPECT_EQ(sound->GetCodriverVoiceInput()->GetCrashRequest().Id, ZUN::CObjectId("GenericCrash"));
}

TEST_F(CodriverOwner, TheReadCarIsAirborneOnlyWithNoWheelDownAndBelowTheRoad)
{
    StartSounds();
    SoundInputProvider provider(m_car, 1);
    CodriverVoiceInputProvider* voice = Voice(provider);
    ASSERT_NE(voice, nullptr);
    // The road is laid out relative to this position, so the rows hold wherever the sample car
    // happens to stand.
    const ZUN::GVector3 at = m_chassis->m_oReference.m_vPos;
    struct Row {
        float roadAbove; // the road's line above the chassis
        bool wheelsDown;
        bool airborne;
    };
    const Row rows[] = {{2.0f, false, true}, {2.0f, true, false}, {0.5f, false, false}, {-3.0f, false, false}};
    for (const Row& row : rows) {
        std::vector<CXR_SplineInfo> samples(50);
        for (size_t i = 0; i < samples.size(); ++i) {
            // Fifty points 2 apart run along z: the first has the chassis' x and z and 100 left to
            // the end, the last is 98 further on with 2 left. Binding at the first point makes the
            // height difference exactly roadAbove.
            samples[i].m_vPosition = {at.x, at.y + row.roadAbove, at.z + 2.0f * float(i)};
            samples[i].m_fDistanceToEnd = 100.0f - 2.0f * float(i);
            samples[i].m_fLeftWidth = samples[i].m_fRightWidth = 30.0f;
        }
        CXR_SampledSpline spline;
        ASSERT_TRUE(spline.Assign(samples.data(), int(samples.size()), 100.0f, false));
        CXR_PlayComponent play;
        play.Init(&spline, nullptr, 1, samples[0].m_vPosition, nullptr);
        play.ResetAll(100.0f, 0, 0);
        play.BindSplines(samples[0].m_vPosition);
        m_car->SetPlayComponent(&play);
        // The wheels keep their state from one row to the next, so every wheel is set in each row.
        for (int w = 0; w < m_chassis->GetWheelCount(); ++w) m_chassis->GetWheel(w)->SetOnGround(row.wheelsDown);
        EXPECT_EQ(voice->ReadCar().Airborne, row.airborne) << row.roadAbove << " " << row.wheelsDown;
        // The car holds a pointer to a component that dies with this pass of the loop, so it is
        // detached first. The check above is an EXPECT so that a failing row still gets here.
        m_car->SetPlayComponent(nullptr);
    }
}

TEST_F(CodriverOwner, APausedRaceIsHeardThroughTheReplayLimiters)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    CodriverVoiceInputProvider* voice = Voice(provider);
    ASSERT_NE(voice, nullptr);
    Race paused = Running();
    paused.Paused = true;
    voice->Step(0.1f, paused, Moving());
    EXPECT_TRUE(sound->GetCodriverVoiceInput()->GetReplay());
    // The replay flag has to follow the state given to each step: a running race clears what the
    // paused one set.
    voice->Step(0.1f, Running(), Moving());
    EXPECT_FALSE(sound->GetCodriverVoiceInput()->GetReplay());
    // The second half goes through the real race, to show that ReadRace picks up the pause that
    // Step was given by hand above.
    m_race->race->SetPaused(true, 0);
    EXPECT_TRUE(voice->ReadRace().Paused);
    m_race->race->SetPaused(false, 0);
    EXPECT_FALSE(voice->ReadRace().Paused);
}

TEST_F(CodriverOwner, PaceNotesStayQuietInTheClosingStretch)
{
    CXR_SoundComponent* sound = StartSounds();
    SoundInputProvider provider(m_car, 1);
    CodriverVoiceInputProvider* voice = Voice(provider);
    ASSERT_NE(voice, nullptr);
    CodriverVoiceInput* input = sound->GetCodriverVoiceInput();
    CodriverPacenotesNotification notes;
    notes.NoteCount = 1;
    notes.Notes[0].Id = ZUN::CObjectId("L4");
    // The gated pass comes first because nothing here marks a request as handled: a note let
    // through first would still be waiting when the gated pass is checked.
    for (bool gated : {true, false}) {
        // Sent again in each pass, so the second does not depend on whether the gated step kept or
        // dropped the first notification.
        voice->OnCodriverNotification(notes);
        Race race = Running();
        race.PacenotesGated = gated;
        voice->Step(30.0f, race, Moving());
        EXPECT_EQ(input->IsHandled(Kind::kPacenote), gated) << gated;
    }
}

TEST_F(CodriverOwner, TheClosingStretchIsTheLastLapOfAClosedLineBelowItsDistance)
{
    StartSounds();
    SoundInputProvider provider(m_car, 1);
    CodriverVoiceInputProvider* voice = Voice(provider);
    ASSERT_NE(voice, nullptr);
    CAbsVehicleResults* results = m_car->GetResults();
    ASSERT_NE(results, nullptr);
    const ZUN::GVector3 at = m_chassis->m_oReference.m_vPos;
    struct Row {
        bool closed;
        int lap;
        float lapDistance;
        float stretch;
        bool gated;
    };
    const int laps = m_race->race->GetSettings()->NumLaps;
    // Each later row changes one value of the first, so a failing row points at its condition.
    // Laps count from zero: in a race of 3 laps, iLap 2 is the last one and 3 no longer gates. The
    // distance must be below the stretch, as 50 is below 80, so a stretch of 0 turns the gate off.
    const Row rows[] = {
        {true, laps - 1, 50.0f, 80.0f, true},   // last lap, inside the stretch
        {false, laps - 1, 50.0f, 80.0f, false}, // a stage: never
        {true, laps - 1, 90.0f, 80.0f, false},  // past the stretch
        {true, laps, 50.0f, 80.0f, false},      // not the last lap
        {true, laps - 1, 50.0f, 0.0f, false},   // no stretch set
    };
    for (const Row& row : rows) {
        std::vector<CXR_SplineInfo> samples(50);
        for (size_t i = 0; i < samples.size(); ++i) {
            samples[i].m_vPosition = {at.x, at.y, at.z + 2.0f * float(i)};
            samples[i].m_fDistanceToEnd = 100.0f - 2.0f * float(i);
            samples[i].m_fLeftWidth = samples[i].m_fRightWidth = 30.0f;
        }
        CXR_SampledSpline spline;
        ASSERT_TRUE(spline.Assign(samples.data(), int(samples.size()), 100.0f, row.closed));
        CXR_PlayComponent play;
        play.Init(&spline, nullptr, 1, at, nullptr);
        // The lap distance is set directly, so the car can stay at the start of the line in every
        // row.
        play.SetLapDistance(row.lapDistance);
        m_car->SetPlayComponent(&play);
        results->iLap = row.lap;
        voice->SetClosingStretch(row.stretch);
        EXPECT_EQ(voice->ReadRace().PacenotesGated, row.gated) << row.closed << " " << row.lap << " " << row.lapDistance;
        m_car->SetPlayComponent(nullptr);
    }
    // The results belong to the car and outlive the loop, so the lap is put back.
    results->iLap = 0;
}

// The glass and light triggers on a sound input of their own.
TEST(CollisionSoundTriggers, GlassAndLightsSetTheirEntryAndClearTheirTrigger)
{
    using namespace VehicleSound;
    struct Row {
        bool glass;
        int index;
        int code;
    };
    // The codes are not the indices: glass 1 gives 5 and light 4 gives 3. Glass 9, beyond the
    // other indices, falls back to 0. As an untouched entry also has kind 0, only the pending
    // check proves that the rows expecting 0 did anything.
    const Row rows[] = {{true, 0, 0}, {true, 1, 5}, {true, 2, 1}, {true, 3, 4}, {true, 4, 2}, {true, 5, 3},
                        {true, 9, 0}, {false, 0, 0}, {false, 1, 1}, {false, 2, 2}, {false, 3, 0},
                        {false, 4, 3}};
    for (const Row& row : rows) {
        // A new input for each row: a notification clears its trigger, and a cleared trigger would
        // make the next row's notification be ignored.
        SoundInput input(4);
        SoundInputCollisionObserver observer(&input);
        const int entry = row.glass ? 0 : 1;
        const int trigger = row.glass ? 1 : 2;
        if (row.glass) observer.OnGlassChanged(row.index);
        else observer.OnLightChanged(row.index);
        EXPECT_EQ(input.GetDamageEvent(entry)->kind, row.code) << row.glass << " " << row.index;
        EXPECT_TRUE(input.GetDamageEvent(entry)->pending);
        EXPECT_FALSE(input.GetEventFlags()[trigger]);
        EXPECT_FALSE(input.GetDamageEvent(1 - entry)->pending) << "the other entry untouched";
    }
}

TEST(CollisionSoundTriggers, AClearTriggerIgnoresTheNotification)
{
    SoundInput input(4);
    SoundInputCollisionObserver observer(&input);
    // With the trigger set, glass 3 would leave entry 0 pending with kind 4; with it cleared,
    // neither field may change.
    input.SetEventFlag(VehicleSound::kEventDamage0, false);
    observer.OnGlassChanged(3);
    EXPECT_FALSE(input.GetDamageEvent(0)->pending);
    EXPECT_EQ(input.GetDamageEvent(0)->kind, 0);
    // Entry 1's trigger has not been cleared here, so the entry stays empty because these two
    // notifications do not write it.
    observer.OnCollisionDamage();
    observer.OnWrecked();
    EXPECT_FALSE(input.GetDamageEvent(1)->pending);
}

TEST(ListenerRecord, CameraTypesGiveTheirListenerKinds)
{
    // Indexed by camera type, so type 5 gives kind 10. The out-of-range type -1 gives 1, the same
    // kind as types 2 and 9.
    const int kinds[] = {5, 5, 1, 2, 3, 10, 7, 8, 9, 1};
    for (int type = 0; type < 10; ++type)
        EXPECT_EQ(RaceSoundListenerProvider::GetListenerKind(type), kinds[type]) << type;
    EXPECT_EQ(RaceSoundListenerProvider::GetListenerKind(-1), 1);
}

TEST(ListenerRecord, TheViewLosesItsPartAlongTheUpVectorAndIsZeroWhenParallel)
{
    RaceSoundListenerProvider::Camera camera;
    camera.position = {0, 0, 0};
    // The direction (0, 3, 4) has length 5 and becomes (0, 0.6, 0.8). Taking out the 0.6 along the
    // up vector leaves (0, 0, 0.8), whose length stays 0.8.
    camera.lookAt = {0, 3, 4};
    camera.up = {0, 1, 0};
    ZUN::GVector3 view = RaceSoundListenerProvider::ViewVector(camera);
    EXPECT_FLOAT_EQ(view.x, 0.0f);
    EXPECT_FLOAT_EQ(view.y, 0.0f);
    EXPECT_FLOAT_EQ(view.z, 0.8f) << "not renormalised";
    // Looking straight along the up vector leaves nothing once that part is removed, so the result
    // is a plain zero vector.
    camera.lookAt = {0, 5, 0};
    view = RaceSoundListenerProvider::ViewVector(camera);
    EXPECT_EQ(view.x, 0.0f);
    EXPECT_EQ(view.y, 0.0f);
    EXPECT_EQ(view.z, 0.0f);
}

TEST(ListenerRecord, TheRecordTakesTheFollowedCarsFrontAndUpRows)
{
    CIReference body;
    body.m_vPos = {1, 2, 3};
    // Each cell spells its row and column, so a wrong row or a transposed read shows in the value.
    // Front x is 20 (row 2, column 0) and up z is 12 (row 1, column 2); transposed, they would be
    // 2 and 21.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) body.m_mRotation(r, c) = float(10 * r + c);
    RaceSoundListenerProvider::Camera camera;
    camera.position = {4, 5, 6};
    camera.lookAt = {4, 5, 0};
    // Type 5 has to come out as view mode 10, which shows that the record holds the listener kind
    // and not the raw camera type.
    camera.type = 5;
    camera.flag = true;
    const RaceSoundListener::Input record = RaceSoundListenerProvider::MakeRecord(body, camera);
    EXPECT_EQ(record.carPosition.z, 3.0f);
    EXPECT_EQ(record.carFront.x, 20.0f);
    EXPECT_EQ(record.carUp.z, 12.0f);
    EXPECT_EQ(record.cameraPosition.y, 5.0f);
    EXPECT_FLOAT_EQ(record.cameraFront.z, -1.0f);
    EXPECT_TRUE(record.lookingBack);
    EXPECT_EQ(record.viewMode, 10);
}

} // namespace
