/*
 * Checks where the race listener puts the ears, which way they face and how fast they move. An
 * Input with the view, the car and the camera goes in through SetInput, and the result is read
 * back from GetOutput. The preset decides between ears placed relative to the car and ears on the
 * real camera, so a test that changes it does so before SetInput. The last two tests use the audio
 * fixture, since they need files on disk and a sound device.
 */
#include "game/audio/RaceSoundListener.h"

#include <cmath>

#include "game/audio/tests/AudioTestSupport.h"

namespace {

// Compares each axis within 1e-4, because positions come out of float arithmetic. The label tells
// which output vector failed.
void ExpectVector(const ZUN::GVector3& v, float x, float y, float z, const char* what)
{
    EXPECT_NEAR(v.x, x, 1e-4f) << what;
    EXPECT_NEAR(v.y, y, 1e-4f) << what;
    EXPECT_NEAR(v.z, z, 1e-4f) << what;
}

TEST(RaceSoundListener, ViewsPutTheEarsBehindInsideOrAboveTheCar)
{
    struct Case {
        int mode;
        bool lookingBack;
        float position[3];
        float front[3];
    };
    // The car stands at the origin facing -z, so a positive z is behind it. Looking back turns the
    // front round and moves the ears to the other side: in view 1 from 2.5 behind to 6.5 ahead, in
    // view 2 from 3.5 to 7.5. Views 3 and 10 sit 1 ahead of the car, and the remaining ones, even
    // the unknown -1, fall back to the car's centre, 0.5 up.
    const Case cases[] = {
        {1, false, {0, 1.5f, 2.5f}, {0, 0, -1}},  {1, true, {0, 1.5f, -6.5f}, {0, 0, 1}},
        {2, false, {0, 2.0f, 3.5f}, {0, 0, -1}},  {2, true, {0, 2.0f, -7.5f}, {0, 0, 1}},
        {3, false, {0, 0.5f, -1.0f}, {0, 0, -1}}, {3, true, {0, 0.5f, 1.0f}, {0, 0, 1}},
        {10, false, {0, 0.5f, -1.0f}, {0, 0, -1}}, {6, false, {0, 0.5f, 0}, {0, 0, -1}},
        {4, false, {0, 0.5f, 0}, {0, 0, -1}},      {-1, false, {0, 0.5f, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RaceSoundListener listener;
        RaceSoundListener::Input input;
        input.viewMode = c.mode;
        input.lookingBack = c.lookingBack;
        input.carVelocity = {1, 2, 3};
        // A camera far off at (9, 9, 9) shows up in no expected value, so a view that wrongly took
        // the camera would fail.
        input.cameraPosition = {9, 9, 9};
        listener.SetInput(input);
        ExpectVector(listener.GetOutput().position, c.position[0], c.position[1], c.position[2], "position");
        ExpectVector(listener.GetOutput().front, c.front[0], c.front[1], c.front[2], "front");
        ExpectVector(listener.GetOutput().top, 0, 1, 0, "top");
        ExpectVector(listener.GetOutput().velocity, 1, 2, 3, "velocity");
    }
}

TEST(RaceSoundListener, TvViewsWithoutTheRealListenerMoveOutTowardsTheCameraUpToOneHundred)
{
    struct Case {
        float cameraDistance;
        float earDistance;
    };
    // Camera distances from 1 to 200 are mapped in a straight line onto ear distances from 1 to
    // 100 and clamped at both ends. A camera at 50 gives 1 + 49/199 * 99, about 25.38, while 500
    // gives 100 and 0.5 gives 1.
    const Case cases[] = {{50.0f, 1.0f + 49.0f / 199.0f * 99.0f}, {500.0f, 100.0f}, {0.5f, 1.0f}, {200.0f, 100.0f}};
    for (int mode : {5, 7, 8, 9})
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "mode " << mode << " camera at " << c.cameraDistance);
            RaceSoundListener listener;
            // The real TV listener is on in a fresh preset, so it has to be switched off before
            // SetInput for the mapped distance to apply.
            listener.GetPreset().UseRealListenerTV = false;
            RaceSoundListener::Input input;
            input.viewMode = mode;
            // The car is off the origin, so the ears must be measured from the car: x stays 10 and
            // only z grows towards the camera.
            input.carPosition = {10, 0, 0};
            input.cameraPosition = {10, 0, c.cameraDistance};
            // The ears move with the camera's velocity minus the car's, here 5 - 2 = 3 along y.
            input.cameraVelocity = {0, 5, 0};
            input.carVelocity = {0, 2, 0};
            input.cameraFront = {1, 0, 0};
            listener.SetInput(input);
            ExpectVector(listener.GetOutput().position, 10, 0, c.earDistance, "ears");
            ExpectVector(listener.GetOutput().velocity, 0, 3, 0, "camera relative to the car");
            ExpectVector(listener.GetOutput().front, 1, 0, 0, "camera front");
        }
    EXPECT_NEAR(1.0f + 49.0f / 199.0f * 99.0f, 25.38f, 0.01f);
}

TEST(RaceSoundListener, TheRealListenersTakeTheCamera)
{
    RaceSoundListener listener;
    RaceSoundListener::Input input;
    // The preset is left as constructed, and in that state a TV view takes the camera's position
    // and velocity unchanged.
    input.viewMode = 5;
    input.cameraPosition = {4, 5, 6};
    input.cameraVelocity = {1, 0, 0};
    listener.SetInput(input);
    ExpectVector(listener.GetOutput().position, 4, 5, 6, "TV camera");
    ExpectVector(listener.GetOutput().velocity, 1, 0, 0, "TV camera velocity");

    // This flag is off by default. Switched on, it moves only the position to the camera: the
    // camera velocity (1, 0, 0) is still in the input, yet the result is the car's (0, 0, 7).
    listener.GetPreset().UseRealListenerVehicle = true;
    input.viewMode = 1;
    input.carVelocity = {0, 0, 7};
    listener.SetInput(input);
    ExpectVector(listener.GetOutput().position, 4, 5, 6, "vehicle view on the camera");
    ExpectVector(listener.GetOutput().velocity, 0, 0, 7, "with the car's velocity");
}

class RaceSoundListenerFile : public AudioTest::Fixture {};

TEST_F(RaceSoundListenerFile, PresetKeysAreReadAndOthersSkippedAMissingFileKeepsThePreset)
{
    RaceSoundListener listener;
    // No file has been written yet. The load returns false with an error text, and the preset
    // keeps its built-in 1.5.
    EXPECT_FALSE(listener.LoadRaceSoundListenerPreset("Sfx\\SoundListenerConfig.xml", false));
    EXPECT_FALSE(listener.GetError().empty());
    EXPECT_FLOAT_EQ(listener.GetPreset().MoveUpDown_ViewOutside, 1.5f);

    // The file mixes good keys with an unknown one, Volume, and a value that is no number. Neither
    // fails the load: the unknown key is skipped and the bad value leaves 0.5 in place.
    WriteXml("Sfx/SoundListenerConfig.xml",
             "<Listener><UseRealListenerTV>false</UseRealListenerTV><MoveUpDown_ViewOutside>3.0"
             "</MoveUpDown_ViewOutside><Volume>9</Volume><MoveFrontRear_isLookingBack>-1"
             "</MoveFrontRear_isLookingBack><MoveUpDown_ViewInside>lots</MoveUpDown_ViewInside></Listener>");
    ASSERT_TRUE(listener.LoadRaceSoundListenerPreset("Sfx\\SoundListenerConfig.xml", false)) << listener.GetError();
    EXPECT_FALSE(listener.GetPreset().UseRealListenerTV);
    EXPECT_FLOAT_EQ(listener.GetPreset().MoveUpDown_ViewOutside, 3.0f);
    EXPECT_FLOAT_EQ(listener.GetPreset().MoveFrontRear_isLookingBack, -1.0f);
    EXPECT_FLOAT_EQ(listener.GetPreset().MoveUpDown_ViewInside, 0.5f) << "unreadable value kept";
}

TEST_F(RaceSoundListenerFile, ApplyGivesTheEngineListenerTheResult)
{
    CXR_SoundManager* manager = StartManager();
    RaceSoundListener::Input input;
    input.viewMode = 1;
    input.carPosition = {100, 0, 0};
    manager->SetListenerData(input);
    // SetListenerData only hands over the input; the device's listener is read after Apply has
    // passed the result on. View 1 adds 1.5 up and 2.5 behind to the car at x = 100.
    manager->GetListener().Apply();
    const float* p = m_device.GetListener()->GetPosition();
    EXPECT_FLOAT_EQ(p[0], 100.0f);
    EXPECT_FLOAT_EQ(p[1], 1.5f);
    EXPECT_FLOAT_EQ(p[2], 2.5f);
    EXPECT_FLOAT_EQ(m_device.GetListener()->GetFront()[2], -1.0f);
}

} // namespace
