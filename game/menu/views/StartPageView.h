// The start page's view: a confirm or start press with a start button on the page tells the
// controller which pad pressed it ("SELECT_PAD"), the back button asks to quit
// ("QUIT_REQUEST"); everything else is the base view's. Until a pad is chosen here every
// pad (0 to 6, the keyboard's among them) reaches the page, so that whichever a person
// picks up is heard. The movie's entry frame "ENTER_START" tells the controller at once
// ("ENTER_START", which starts the menus' music): the page is still entering then, its
// movie's events held, so the view tells it as the base view tells "VIEW_DISPLAYED".
#pragma once
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/widget/View.h"

class StartPageView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kStartPageViewType;
    static constexpr const char* kStartButton = "BTN_start";
    static constexpr const char* kEnterLabel = "ENTER_START";

    StartPageView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // Confirm and start with "BTN_start" on the page choose the pad and go no further;
    // back sends "QUIT_REQUEST" (0) and goes on to the base like every other release.
    bool OnInputRelease(const SInputMessage& message) override;
    // The base bind step, then the movie's navigation reads the input ports again and, no
    // pad being chosen yet, listens to all of them.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // "ENTER_START" (case ignored) sends the controller "ENTER_START" with no value, then
    // every label goes to the base.
    int32_t OnFrameLabel(const char* label) override;
};
