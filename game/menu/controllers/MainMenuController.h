// The main menu page: once per run it tells the player that the game data was modified
// (the archive's digest did not match), it forwards item descriptions to the nav bar, and its
// quit entry and its way back ask the quit question, as the window's close does.
#pragma once
#include "game/menu/controllers/ControllerClassDescriptors.h"

namespace TextLib {
class TextEntry;
}

class MainMenuController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kMainMenuControllerType;

    MainMenuController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry, IFSMTransitionHandler* target,
                       CMacroController* owner);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }
    // "DATAMIX_MODIFIED" the first time the page opens with modified data in this run.
    void OnActivate() override;
    // "DESCRIPTION_CHANGED_REQUEST" with the name of a dictionary text: the nav bar shows it.
    void HandleEvent(const char* name, const ZUN::GVariant& value) override;

    // Whether the warning was given in this run.
    static bool WasDataWarningGiven();
    // A new run as far as the warning goes (the program never calls it; the tests do).
    static void ForgetDataWarning();
};

namespace FrontEnd {
// "DESCRIPTION_CHANGED_REQUEST" as the pages send it: the value names a dictionary text
// (row 0), which becomes the nav bar's description. False for any other event or value.
bool HandleDescriptionRequest(const char* name, const ZUN::GVariant& value);
// The text a description value names, as the pages send it: a dictionary text by id (a menu
// bar's item), a literal wide text, or the name of a dictionary text (row 0). False, the
// entry untouched, for any other value.
bool ReadDescriptionValue(const ZUN::GVariant& value, TextLib::TextEntry& o_text);
} // namespace FrontEnd
