// The engine's first-person camera: made by class id, it takes its action map from the
// input or from its file (a refusal says why) and flies by the actions' values.
#include "platform/render/FirstPersonCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "cmake/TestTempFolder.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/InputManager.h"
#include "platform/render/Objects3dManager.h"

using namespace ZUN;

namespace {

// One `map` line names the map and its device, and each line after it binds an action to a key.
// The tests use the same text both as maps loaded straight into the input and as the content of a
// map file.
constexpr const char* kMap = "map EnGrabberActionMap keyboard\n"
                             "FPC_FORWARD key W\nFPC_BACKWARD key S\nFPC_LEFT key A\nFPC_RIGHT key D\n"
                             "FPC_UP key E\nFPC_DOWN key Q\nFPC_TURN_LEFT key LEFT\nFPC_TURN_RIGHT key RIGHT\n"
                             "FPC_LOOK_UP key UP\nFPC_LOOK_DOWN key DOWN\n";

// Matrices here are row-major with row vectors: row 3 holds the position and row 2 the forward
// axis, which is how the tests below read the pose.
GVector3 Row(const GMatrix& m, int row) { return {m(row, 0), m(row, 1), m(row, 2)}; }

void ExpectNear(const GVector3& expected, const GVector3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}

} // namespace

TEST(FirstPersonCamera, TheObjectManagerMakesTheEnginesObjectsByClassId)
{
    const struct {
        uint32_t id;
        bool made;
        bool camera;
    } cases[] = {
        {CFirstPersonCamera::kClassFirstPersonCamera, true, true},
        {0x31CE52B8u, true, true}, // the engine's camera, as worlds and render targets ask for it
        {CObject3d::kClassObject3d, true, false},
        {0x12345678u, false, false},
    };
    // The unknown id must give null, and its row ends at the `continue`. The check before that is
    // an ASSERT, so an unexpected null stops the test before it is dereferenced.
    for (const auto& c : cases) {
        CObject3d* object = CObjects3dManager::Create(c.id);
        ASSERT_EQ(c.made, object != nullptr) << std::hex << c.id;
        if (!object) continue;
        EXPECT_EQ(c.id, object->GetClassId());
        EXPECT_EQ(c.camera, dynamic_cast<CCamera*>(object) != nullptr) << std::hex << c.id;
        EXPECT_EQ(1, object->GetRefCount()) << "one reference for the caller";
        ObjectRef::Release(object);
    }
    // The table uses the constant on both sides of its checks, so only this line pins its numeric
    // value.
    EXPECT_EQ(0x1E5BCF74u, CFirstPersonCamera::kClassFirstPersonCamera);
}

TEST(FirstPersonCamera, ItFliesByItsActionsValues)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMap));
    CFirstPersonCamera camera;
    std::string error;
    // The path names no existing file, yet loading succeeds because the input already holds the
    // map.
    ASSERT_TRUE(camera.LoadActionMap("NoSuchFile.xml", &input, &error)) << "the input holds the map: " << error;
    // Turning runs at 1.5 rad per second, so half a second gives 0.75 rad. Moving runs at 20 units
    // per second, hence the 10s in the table. Two seconds of looking up would give 3 rad, but the
    // pitch stops at 1.5, just short of a right angle.
    const float s = std::sin(0.75f), c = std::cos(0.75f);
    const struct {
        const char* keys;
        float seconds;
        GVector3 position;
        GVector3 forward;
    } cases[] = {
        {"", 0.5f, {0, 0, 0}, {0, 0, 1}},
        {"W", 0.5f, {0, 0, 10}, {0, 0, 1}},
        {"S", 0.5f, {0, 0, -10}, {0, 0, 1}},
        {"D", 0.5f, {10, 0, 0}, {0, 0, 1}},
        {"A", 0.5f, {-10, 0, 0}, {0, 0, 1}},
        {"E", 0.5f, {0, 10, 0}, {0, 0, 1}},
        {"Q", 0.5f, {0, -10, 0}, {0, 0, 1}},
        {"WS", 0.5f, {0, 0, 0}, {0, 0, 1}},
        {"R", 0.5f, {0, 0, 0}, {s, 0, c}},      // RIGHT: turns 0.75 rad
        {"L", 0.5f, {0, 0, 0}, {-s, 0, c}},     // LEFT
        {"U", 0.5f, {0, 0, 0}, {0, s, c}},      // UP: looks up 0.75 rad
        {"U", 2.0f, {0, 0, 0}, {0, std::sin(1.5f), std::cos(1.5f)}}, // never straight up
        {"RW", 0.5f, {10 * s, 0, 10 * c}, {s, 0, c}}, // turns, then moves along the new view
        {"W", 0.0f, {0, 0, 0}, {0, 0, 1}},      // no time, no flight
    };
    // Each letter is one key, except that R, L and U stand for the arrow keys. The one-character
    // view is needed because `k` points into a longer string.
    const auto press = [&input](const char* keys, bool down) {
        for (const char* k = keys; *k; ++k) {
            const char* name = *k == 'R' ? "RIGHT" : *k == 'L' ? "LEFT" : *k == 'U' ? "UP" : nullptr;
            input.SetKey(name ? std::string_view(name) : std::string_view(k, 1), down);
        }
    };
    for (const auto& t : cases) {
        // One camera and one input serve all rows, so the pose is reset here and the keys are
        // released after flying. Otherwise a row would start from the previous row's flight.
        camera.PlaceAt(GMatrix::IDENTITY);
        press(t.keys, true);
        camera.Fly(t.seconds);
        press(t.keys, false);
        ExpectNear(t.position, Row(camera.GetWorldMatrix(), 3), t.keys);
        ExpectNear(t.forward, Row(camera.GetWorldMatrix(), 2), t.keys);
    }
}

TEST(FirstPersonCamera, TheScriptedDevicesFlyIt)
{
    CInputManager input;
    ASSERT_TRUE(input.LoadActionMaps(kMap));
    // The leading number is the frame: W is down for updates 0 and 1 and up from update 2, so two
    // of the four frames move the camera.
    ASSERT_TRUE(input.LoadScript("0 key W down\n2 key W up\n"));
    CFirstPersonCamera camera;
    // Neither a path nor an error string is needed when the input already holds the map.
    ASSERT_TRUE(camera.LoadActionMap(nullptr, &input, nullptr));
    GMatrix start = GMatrix::IDENTITY;
    start.SetLookAt({1, 2, 3}, {2, 2, 3}, {0, 1, 0}); // looking along +x
    camera.PlaceAt(start);
    for (int frame = 0; frame < 4; ++frame) {
        input.Update();
        camera.Fly(0.25f);
    }
    // Two frames of a quarter second with the key down: 10 m along +x.
    ExpectNear({11, 2, 3}, Row(camera.GetWorldMatrix(), 3), "scripted");
    // No turn key was pressed, so this yaw comes from the placed matrix: it is measured from +z
    // towards +x, and looking along +x is a quarter turn.
    EXPECT_NEAR(1.5707963f, camera.GetYaw(), 1e-5f);
}

TEST(FirstPersonCamera, TheMapComesFromTheInputOrItsFileAndARefusalSaysWhy)
{
    const std::string root = QelTest::TempFolder() + "fpc/";
    std::filesystem::create_directories(root + "Media/ActionMaps");
    std::ofstream(root + "Media/ActionMaps/Good.xml") << kMap;
    std::ofstream(root + "Media/ActionMaps/Other.xml") << "map SomethingElse keyboard\nX key X\n";
    // `kee` is not a binding word, so the whole file is refused.
    std::ofstream(root + "Media/ActionMaps/Broken.xml") << "map EnGrabberActionMap keyboard\nFPC_FORWARD kee W\n";
    ASSERT_TRUE(SetInstallRoot(root.c_str()));
    const struct {
        const char* what;
        const char* path;
        bool withInput;
        bool loaded;
        const char* reasonHas;
    } cases[] = {
        {"no input", "Media\\ActionMaps\\Good.xml", false, false, "input"},
        {"the file", "Media\\ActionMaps\\Good.xml", true, true, ""},
        {"a missing file", "Media\\ActionMaps\\Missing.xml", true, false, "Missing.xml"},
        {"no path", "", true, false, "not found"},
        {"a file without the map", "Media\\ActionMaps\\Other.xml", true, false, "no map EnGrabberActionMap"},
        {"a broken file", "media\\actionmaps\\broken.xml", true, false, "broken.xml"},
    };
    // Input and camera are new for each row, since a map loaded by the row that succeeds would
    // otherwise satisfy the later ones without their files.
    for (const auto& c : cases) {
        CInputManager input;
        CFirstPersonCamera camera;
        std::string error;
        EXPECT_EQ(c.loaded, camera.LoadActionMap(c.path, c.withInput ? &input : nullptr, &error)) << c.what;
        EXPECT_EQ(c.loaded, camera.HasActionMap()) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.reasonHas)) << c.what << ": " << error;
    }
    // The root outlives the test, so it is reset here. The loop uses only EXPECT checks, so a
    // failing row still reaches this call.
    SetInstallRoot(nullptr);
}
