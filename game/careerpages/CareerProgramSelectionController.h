// The career's race programme page: one menu-bar button per programme the career settings
// do not hide (a locked one in its locked state), the focus first on the current programme,
// the focused programme's details and events beside the bar, and the focused programme
// chosen ("PROGRAM_SELECTED"). Opening the page ends the career's tutorial; each display
// opens one of its first-time hints at most.
#pragma once
#include <cstddef>

#include "fsm/ViewController.h"
#include "libs/genericlib/GrowableArray.h"
#include "libs/genericlib/ObjectId.h"

inline constexpr ZUN::TypeDescriptor kCareerProgramSelectionControllerType{"CareerProgramSelectionController",
                                                                           &ViewController::kType};

class CareerProgramSelectionController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerProgramSelectionControllerType;
    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The programme list and the menu bar's buttons; the focus on the current programme
    // (kept when it is not listed); the tutorial ended.
    void OnActivate() override;
    // "UPDATE_SELECTED_BUTTON" focuses that programme, shows it and scrolls the picture strip
    // to it, "MenuBarItemSelected" only focuses it; "CONFIRM" chooses the focused one when
    // it is listed and unlocked: the career's programme becomes it and "PROGRAM_SELECTED" is
    // fired, or, members dismissed as the choice paid the contracts of the season left
    // behind, "ContractsDismissedDialog" opens first (its ok goes on); "VIEW_DISPLAYED" shows
    // the first-time hints. Others are ignored.
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The page's data view for the listed programme at that index: its icon, preview, name,
    // description (its unlock condition with the reputation level it asks while locked),
    // lock, number, and a row per event (its first seven; the rows past them hidden).
    // Nothing for an index past the list.
    void FillDataView(size_t index) const;

    // Over the listed programmes: whether one is a team (QEL) programme, and whether one
    // that is not holds an official championship. Only ever set.
    void ScanOfferedProgrammes();
    // At most one hint: the programme page's own, then the team programmes' (when one is
    // offered), then the official championships' (when one is offered). A hint is used up
    // when its turn comes, whether its dialog opens or not; a hint whose turn does not come
    // waits for a later display.
    void ShowFirstTimeHints();

    const ZUN::CGrowableArray<ZUN::CObjectId>& GetProgrammes() const { return m_programmes; }
    size_t GetFocused() const { return m_focused; }
    bool IsQelProgrammeOffered() const { return m_bQelOffered; }
    bool IsOfficialEventOffered() const { return m_bOfficialOffered; }

private:
    ZUN::CGrowableArray<ZUN::CObjectId> m_programmes;
    size_t m_focused = 0;
    bool m_bQelOffered = false;
    bool m_bOfficialOffered = false;
};
