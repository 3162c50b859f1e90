// The showroom module: its configuration read and refused with a reason, the sticks moving
// the camera's three axes through their bindings, and the camera started and stopped.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cmake/TestTempFolder.h"
#include "game/flow/modules/ShowRoomConfig.h"
#include "game/flow/modules/ShowRoomModule.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/InputManager.h"

namespace show_room_module_test {

// What the camera is told, in order.
struct RecordingCamera : IShowRoomModule::Camera {
    void Begin() override { calls.push_back("begin"); }
    void End() override { calls.push_back("end"); }
    void SetControlled(bool on) override { calls.push_back(on ? "control on" : "control off"); }
    // The question is recorded as well as answered, so a test can see that the module asks it, and
    // at which point of a start.
    bool HasChanged() override
    {
        calls.push_back("changed?");
        return changed;
    }
    // Views are counted and not put into calls: the start test compares calls as a whole list, and
    // the updates it runs beforehand would fill it. The three axes hold the latest view alone.
    void SetView(float r, float z, float t) override
    {
        rotation = r;
        zoom = z;
        tilt = t;
        ++views;
    }
    std::vector<std::string> calls;
    bool changed = false;
    // An axis at rest is 0, so these start at -1: a view that was never handed over cannot pass
    // for a camera at rest.
    float rotation = -1.0f, zoom = -1.0f, tilt = -1.0f;
    int views = 0;
};

// The configuration files are read as text.
class ShowRoom : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The XML manager outlives the fixture, so its options are kept here and put back in
        // TearDown; otherwise tests run later would find text parsing switched on.
        m_options = GetXmlManager()->GetOptions();
        GetXmlManager()->SetOptions(m_options | CXR_AbsXmlMng::kOptionParseXml);
        // A failed assertion in SetUp makes GoogleTest skip the test's body, so no test runs with
        // unmapped keys.
        ASSERT_TRUE(input.LoadActionMaps("map PLIX_MENU_SCRIPT keyboard\n"
                                         "XR_JOY1_LEFT key A\nXR_JOY1_RIGHT key D\nXR_JOY1_UP key W\nXR_JOY1_DOWN key S\n"
                                         "XR_R2_TRIGGER key E\nXR_L2_TRIGGER key Q\nXR_BUTTON_OK key ENTER\n"));
    }
    void TearDown() override
    {
        GetXmlManager()->SetOptions(m_options);
        ZUN::SetInstallRoot("/");
    }
    // A configuration file of the test's own, named as the disk's root reads it.
    std::string Write(const char* name, const std::string& text)
    {
        const std::string path = QelTest::TempFolder() + name;
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // a module opens the file.
        std::ofstream(path) << text;
        ZUN::SetInstallRoot("/");
        // The root "/" supplies the leading slash, so it is cut off here: "/tmp/a.xml" is returned
        // as "tmp/a.xml". This needs an absolute temporary folder.
        return path.substr(1);
    }
    // A failed assertion leaves just this helper; the calling test carries on and is reported as
    // failed.
    void Set(const char* action, int value) { ASSERT_TRUE(input.SetActionValue(0, ZUN::Hash64(action), value)); }

    ZUN::CInputManager input;
    uint32_t m_options = 0;
};

TEST_F(ShowRoom, TheShippedConfigurationGivesEachStickItsAxisAndTheCameraStartsAtItsRest)
{
    // The root has to be set before the module is built, because the constructor already reads the
    // configuration: its error and data are checked right after.
    ZUN::SetInstallRoot(QEL_SAMPLE_FILES);
    ShowRoomModule module;
    ASSERT_TRUE(module.GetLoadError().empty()) << module.GetLoadError();
    const ShowRoomConfig* config = module.GetConfig();
    ASSERT_NE(config, nullptr);
    ASSERT_EQ(config->InputItems.Count(), 3u);
    ASSERT_EQ(config->InputBindings.Count(), 3u);
    EXPECT_FLOAT_EQ(config->m_fZoom, 50.0f);
    EXPECT_FLOAT_EQ(config->m_fRotation, 0.0f);
    EXPECT_FLOAT_EQ(config->m_fTilt, 0.0f);
    // Each item moves at its axis's speed and smoothing.
    struct Axis {
        const char* action;
        float speed, filter;
    };
    const Axis axes[] = {{"ROTATE", 1.5f, 0.1f}, {"TILT", 0.5f, 0.1f}, {"ZOOM", 0.8f, 0.2f}};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(axes[i].action);
        const ShowRoomModule::AnalogInput* item = config->InputItems[i];
        // The axis is looked up through the bindings by the item's command, so this checks the
        // items and the bindings together.
        EXPECT_TRUE(config->FindAction(item->CommandName).EqualsName(axes[i].action));
        EXPECT_FLOAT_EQ(item->Speed, axes[i].speed);
        EXPECT_FLOAT_EQ(item->FilterHalvingTime, axes[i].filter);
        // The showroom's items are analogue items to whoever asks for their class.
        EXPECT_EQ(item->GetClassIdValue(), ZUN::Hash64("AnalogicInputItem"));
    }
}

TEST_F(ShowRoom, TheSticksMoveTheirAxesAndAnUnboundCommandMovesNone)
{
    // Three items and three bindings, but they do not pair up: XR_BUTTON_OK has an item and no
    // binding, while XR_JOY1_LEFT is bound twice, to ROTATE and then to TILT.
    const std::string file = Write("ShowRoomSticks.xml",
                                   "<ShowRoomConfig>"
                                   "<InputItems ActionMap=\"PLIX_MENU_SCRIPT\" CommandName=\"XR_JOY1_LEFT\" PositiveCmd=\"XR_JOY1_RIGHT\"/>"
                                   "<InputItems ActionMap=\"PLIX_MENU_SCRIPT\" CommandName=\"XR_R2_TRIGGER\" PositiveCmd=\"XR_R2_TRIGGER\" Value=\"50\"/>"
                                   "<InputItems ActionMap=\"PLIX_MENU_SCRIPT\" CommandName=\"XR_BUTTON_OK\" PositiveCmd=\"XR_JOY1_UP\"/>"
                                   "<InputBindings CommandName=\"XR_JOY1_LEFT\" ShowRoomAction=\"ROTATE\"/>"
                                   "<InputBindings CommandName=\"XR_R2_TRIGGER\" ShowRoomAction=\"ZOOM\"/>"
                                   "<InputBindings CommandName=\"XR_JOY1_LEFT\" ShowRoomAction=\"TILT\"/>"
                                   "</ShowRoomConfig>");
    ShowRoomModule module(file.c_str());
    ASSERT_NE(module.GetConfig(), nullptr) << module.GetLoadError();
    module.SetInputManager(&input);
    Set("XR_JOY1_RIGHT", 128);
    Set("XR_R2_TRIGGER", 64);
    Set("XR_JOY1_UP", 128);
    // Without a camera the items still advance and keep their values, so the first view handed
    // over later holds the sum of both updates.
    module.Update(0.1f);
    EXPECT_EQ(module.GetConfig()->InputItems[2]->Value, 1.0f) << "the unbound item ran";
    // Nothing reaches a camera not set yet, not even the axis values.
    EXPECT_FLOAT_EQ(module.GetConfig()->m_fRotation, 0.0f);

    RecordingCamera camera;
    module.SetCamera(&camera);
    module.Update(0.1f);
    // The first binding of a command counts: the stick turns, it does not tilt.
    EXPECT_FLOAT_EQ(camera.rotation, 2.0f);
    // The item starts at the file's 50, and two updates at 64 add 1 in total, half of the 2 that
    // 128 gave the rotation in the same time.
    EXPECT_FLOAT_EQ(camera.zoom, 51.0f);
    EXPECT_FLOAT_EQ(camera.tilt, 0.0f);
    EXPECT_EQ(camera.views, 3) << "every item's value is handed on";
    EXPECT_EQ(module.GetConfig()->InputItems[2]->Value, 2.0f);
    // The file gives no filters: each bound item follows its stick unsmoothed, a halving
    // time of 0.
    for (size_t i = 0; i < 2; ++i) EXPECT_EQ(module.GetConfig()->InputItems[i]->FilterHalvingTime, 0.0f) << i;
}

TEST_F(ShowRoom, StartingTheCameraKeepsTheRotationUnlessTheCameraWasMoved)
{
    const std::string file = Write("ShowRoomStart.xml",
                                   "<ShowRoomConfig>"
                                   "<InputItems ActionMap=\"PLIX_MENU_SCRIPT\" CommandName=\"XR_JOY1_LEFT\" PositiveCmd=\"XR_JOY1_RIGHT\"/>"
                                   "<InputItems ActionMap=\"PLIX_MENU_SCRIPT\" CommandName=\"XR_JOY1_UP\" PositiveCmd=\"XR_JOY1_UP\"/>"
                                   "<InputBindings CommandName=\"XR_JOY1_LEFT\" ShowRoomAction=\"ROTATE\"/>"
                                   "<InputBindings CommandName=\"XR_JOY1_UP\" ShowRoomAction=\"TILT\"/>"
                                   "</ShowRoomConfig>");
    struct Case {
        bool moved;
        float rotationAfter;
    };
    // Each case builds a new module, so its items start from 0 again; the input manager is shared
    // and its two values are set anew.
    for (const Case c : {Case{false, 3.0f}, Case{true, 0.0f}}) {
        SCOPED_TRACE(c.moved);
        ShowRoomModule module(file.c_str());
        ASSERT_NE(module.GetConfig(), nullptr) << module.GetLoadError();
        module.SetInputManager(&input);
        RecordingCamera camera;
        // A start without a camera must not be made up for later: were SetCamera to run it, the
        // list compared below would hold a second "begin".
        module.Activate();
        EXPECT_TRUE(camera.calls.empty());
        module.SetCamera(&camera);
        Set("XR_JOY1_RIGHT", 128);
        Set("XR_JOY1_UP", 128);
        // At 128 an item gains 1 in each update of 0.1 s, so both stand at 3 before the second
        // start; that is the 3.0 an unmoved camera keeps.
        for (int i = 0; i < 3; ++i) module.Update(0.1f);
        camera.changed = c.moved;
        module.Activate();
        EXPECT_EQ(camera.calls, (std::vector<std::string>{"begin", "control on", "changed?"}));
        EXPECT_FLOAT_EQ(module.GetConfig()->InputItems[0]->Value, c.rotationAfter);
        EXPECT_FLOAT_EQ(module.GetConfig()->InputItems[1]->Value, 0.0f) << "the tilt starts again";
        camera.calls.clear();
        // Stopping undoes the start in reverse: control is given back before the camera is ended.
        module.Deactivate();
        EXPECT_EQ(camera.calls, (std::vector<std::string>{"control off", "end"}));
    }
}

TEST_F(ShowRoom, ARefusedConfigurationLeavesTheShowroomWithoutDataAndSaysWhy)
{
    struct Case {
        const char* name;
        const char* text; // null: no file
        const char* reason;
    };
    // The reasons are parts of the message, not the whole of it. They name the attribute at fault,
    // or the item by its index counted from 0.
    const Case cases[] = {
        {"no file", nullptr, "cannot be read"},
        {"a speed that is no number", "<ShowRoomConfig ZoomSpeed=\"fast\"/>", "ZoomSpeed"},
        {"an infinite filter", "<ShowRoomConfig TiltFilter=\"inf\"/>", "TiltFilter is not a finite number"},
        {"an item's value not a number",
         "<ShowRoomConfig><InputItems CommandName=\"XR_JOY1_UP\" Value=\"nan\"/></ShowRoomConfig>",
         "InputItems[0] holds a value that is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // For the missing file, Write is still called because it also sets the install root; the
        // suffix then names a file that was not written.
        const std::string file = c.text ? Write("ShowRoomRefused.xml", c.text) : Write("ShowRoomNone.xml", "").append("_missing");
        ShowRoomModule module(file.c_str());
        EXPECT_EQ(module.GetConfig(), nullptr);
        EXPECT_NE(module.GetLoadError().find(file), std::string::npos) << module.GetLoadError();
        EXPECT_NE(module.GetLoadError().find(c.reason), std::string::npos) << module.GetLoadError();
        // Without data every operation does nothing.
        RecordingCamera camera;
        // The camera and the input are both set, so the silence below can come from the missing
        // data alone.
        module.SetCamera(&camera);
        module.SetInputManager(&input);
        module.Activate();
        module.Update(0.1f);
        module.Deactivate();
        EXPECT_TRUE(camera.calls.empty());
        EXPECT_EQ(camera.views, 0);
    }
}

} // namespace show_room_module_test
