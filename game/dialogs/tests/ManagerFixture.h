// What the dialog manager and helper tests share: a manager on a player with the generic
// dialog movies, the dialog files it reads, and the frame order of the application.
#pragma once
#include "game/dialogs/AsyncMessageResponse.h"
#include "game/dialogs/DialogManager.h"
#include "game/dialogs/DialogResponseIds.h"
#include "libs/widget/tests/DialogTestSupport.h"

namespace DialogTest {

// "Early" names a parent that this text does not define, so loading it alone leaves that parent
// unresolved; kLater supplies it. "QuitAgain" has its parent just above it.
const char* const kGeneric = R"(<?xml version="1.0" encoding="utf-8"?>
<Dialogs>
  <ParamList>
    <Param Name="MODE" Type="Text"><Value Name="FAST">QUICK</Value></Param>
  </ParamList>
  <DialogList>
    <dialog ID="QuitDialog" family="generic" exclusive_navigation="yes">
      <TimeRestrictions><Time DeltaTime="100000" MinDisplayTime="0"/></TimeRestrictions>
      <ParamList>
        <Param Name="WHO" Type="Text"><Value Name="P1">FIRST</Value></Param>
        <Param Name="WHO" Type="Text"><Value Name="P1">SECOND</Value></Param>
      </ParamList>
      <MainText id="TXT_QUIT"/>
      <ButtonList>
        <Button><Text id="TXT_YES"/><Response>YES</Response><Param>1</Param></Button>
        <Button><Text id="TXT_NO"/><Response>NO</Response><DefaultButton/></Button>
      </ButtonList>
    </dialog>
    <Dialog id="QuitAgain" inheritedFrom="QuitDialog" priority="high" exclusive_navigation="TRUE"/>
    <Dialog id="Early" inheritedFrom="LaterDialog"/>
    <Dialog id="VIRTUAL_KEYBOARD" family="generic"/>
  </DialogList>
</Dialogs>
)";

const char* const kLater = R"(<?xml version="1.0"?>
<Dialogs><DialogList>
  <Dialog id="LaterDialog" family="generic"><MainText id="TXT_LATER"/></Dialog>
</DialogList></Dialogs>
)";

// A derived fixture that overrides SetUp calls this one first, since it attaches the player and
// loads the shared dialogs. The manager is declared after the player, so it is destroyed before
// it.
struct Manager : testing::Test {
    DialogPlayer ui;
    DialogManager manager;

    void SetUp() override
    {
        InstallGenericFamily();
        manager.SetPlayer(&ui.player);
        Write("Data/GenericDialogs.xml", kGeneric);
        Write("Data/LaterDialogs.xml", kLater);
        ParseXmlText parse;
        std::string notes;
        // The order of the two loads matters: loading kLater first would define the parent early,
        // and the check for its name in the notes would have nothing to find.
        ASSERT_TRUE(manager.LoadDialogDefinitions("Data\\GenericDialogs.xml", &notes)) << notes;
        EXPECT_NE(notes.find("LaterDialog"), std::string::npos) << "the missing parent is reported: " << notes;
        ASSERT_TRUE(manager.LoadDialogDefinitions("Data\\LaterDialogs.xml", &notes)) << notes;
    }
    void TearDown() override
    {
        // Detached while both members are still alive.
        manager.SetPlayer(nullptr);
        // The options are reached through static calls and not held by the fixture, so they are
        // reset here to keep one test's families out of the next.
        CXR_ZPlayerCfg::ResetOptions();
    }
    // The frame order of the application: the UI's first half, then the dialog manager.
    void Frame(int frames = 1)
    {
        // The two calls alternate: Frame(3) gives step, queue, step, queue, step, queue, not three
        // steps followed by three queue passes.
        for (int i = 0; i < frames; ++i) {
            ui.Step();
            manager.ProcessQueue();
        }
    }
    // Null both when no slot shows the request and when the slot's view is not a DialogView, so
    // tests check the result before using it.
    Widgets::DialogView* ViewOf(uint64_t request)
    {
        const PlixMovieSlot* slot = manager.FindShownSlot(request);
        return slot ? dynamic_cast<Widgets::DialogView*>(DialogSlot::GetDialogView(*slot)) : nullptr;
    }
};

} // namespace DialogTest
