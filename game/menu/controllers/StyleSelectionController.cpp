/*
 * Lists the game styles on the page and applies the picked one to the options and the race
 * options. A row's place in the list is also the style's index in the database, and the page's
 * events carry that index, so a pick looks the style up directly. Moving the highlight changes the
 * index and the drawing face and applies nothing.
 */
#include "game/menu/controllers/StyleSelectionController.h"

#include "game/flow/modules/DefaultOptionsModule.h"
#include "game/flow/modules/DefaultRaceOptionsModule.h"
#include "game/menu/controllers/ControllerFrame.h"
#include "game/menu/controllers/MainMenuController.h"
#include "libs/db/GameStyle.h"
#include "libs/db/Queries.h"

ZUN_METADATA_DEFINE(StyleSelectionController, "StyleSelectionController")
{
    c.Member("CurrentStyle", &StyleSelectionController::m_iCurrentStyle);
    c.Member("DrawingFace", &StyleSelectionController::m_iDrawingFace);
    c.Member("InitialFocus", &StyleSelectionController::m_iInitialFocus);
    c.Member("MenuBarQuery", &StyleSelectionController::m_szMenuBarQuery);
}

StyleSelectionController::StyleSelectionController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                                                   IFSMTransitionHandler* target, CMacroController* owner)
    : ViewController(page, registry, target, owner), m_published(registry)
{
    // Called during construction, this runs the class's own version, not an override. The list is
    // published after it is filled.
    FillStyles();
    m_published.Publish(kListName, &m_styles);
}

void StyleSelectionController::FillStyles()
{
    m_published.Publish(FrontEnd::PublishedNames::kController, this);
    // The filled styles only: the player's empty slots are no style to pick.
    const size_t count = DB::GetGameStyleCount(false);
    m_styles.Style.Clear();
    m_styles.Style.Resize(count);
    for (size_t i = 0; i < count && i < m_styles.Style.Count(); ++i) {
        const DB::IGameStyle* style = DB::GetGameStyle(i);
        // A missing style leaves its row blank and not enabled by this loop. The row is kept, so
        // later rows still match their database index.
        if (!style) continue;
        DataView::Style& entry = m_styles.Style[i];
        entry.Key = style->GetId();
        entry.Name = style->GetName();
        entry.Description = style->GetDescription();
        entry.Preview = style->GetPreview().c_str();
        entry.Enabled = true;
        // Values count from 1 while Pick takes the index from 0: row 0 has the value 1.
        entry.Value = int32_t(i + 1);
    }
}

void StyleSelectionController::Pick(int32_t index)
{
    m_iCurrentStyle = index;
    // The sign is tested before the conversion, because -1 as size_t would become a huge index.
    const DB::IGameStyle* style = index >= 0 ? DB::GetGameStyle(size_t(index)) : nullptr;
    IOptionsModule* options = FrontEnd::GetModule<IOptionsModule>(*this);
    IRaceOptionsModule* raceOptions = FrontEnd::GetModule<IRaceOptionsModule>(*this);
    // Both modules are required before either is changed, so a style is not applied to one alone.
    // The current index has moved by then even if nothing is applied.
    if (!style || !options || !raceOptions) return;
    options->ApplyGameStyle(style->GetId());
    raceOptions->SelectDrivingStyle(style->GetId());
    FrontEnd::FireLabel(*this, "STYLE_SELECTED");
}

void StyleSelectionController::HandleEvent(const char* name, const ZUN::GVariant& value)
{
    using FrontEnd::EventIs;
    if (EventIs(name, "UPDATE_SELECTED_BUTTON")) {
        m_iCurrentStyle = value.GetInt();
        // Flips between 0 and 1: ~0 & 1 is 1, and ~1 & 1 is 0.
        m_iDrawingFace = ~m_iDrawingFace & 1;
        // The page's box draws the highlighted style on its other face.
        FrontEnd::RefreshPage(*this);
    } else if (EventIs(name, "MenuBarItemSelected")) {
        Pick(value.GetInt());
    } else if (EventIs(name, "BACK")) {
        FrontEnd::FireLabel(*this, "BACK");
    }
    // Runs after the branches above, for events they handled as well.
    FrontEnd::HandleDescriptionRequest(name, value);
}
