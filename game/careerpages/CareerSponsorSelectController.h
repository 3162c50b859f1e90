// The sponsor selection page before a career event: which of the team's sponsors is the
// main and which the side sponsor. The player browses the page's menu bar (button 0 the
// main sponsor, any other the side one) or edits one of the two switches of the content
// page, whose highlighted sponsor is previewed (picture, level and the objectives it would
// set with what each pays) until it is confirmed into the programme or dropped.
#pragma once
#include <cstdint>
#include <vector>

#include "fsm/ViewController.h"
#include "libs/genericlib/ObjectId.h"

namespace DB {
struct CareerSponsor;
}
namespace DataView {
class CareerSponsorSelectDataView;
}
class ICareerProgram;

inline constexpr ZUN::TypeDescriptor kCareerSponsorSelectControllerType{"CareerSponsorSelectController",
                                                                        &ViewController::kType};

class CareerSponsorSelectController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerSponsorSelectControllerType;
    // The page's two parts: the menu bar it browses and the content holding the switches.
    static constexpr const char* kMenuBarPage = "DynamicMenuBarCareerPreRace";
    static constexpr const char* kContentPage = "CareerSponsorSelect";
    static constexpr const char* kMainSwitchRoot = "BTN_main_sponsor";
    static constexpr const char* kSideSwitchRoot = "BTN_side_sponsor";

    using ViewController::ViewController;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The menu bar from the parameter "DynMenuBarButtonList", button 0 locked while the
    // event is a championship's inside a running championship; browsing with the focus on
    // the menu bar; both choices read from the programme, both lists built and previewed.
    void OnActivate() override;
    // "VIEW_DISPLAYED", "UPDATE_SELECTED_BUTTON", "MenuBarItemSelected", "CHANGE_MAIN",
    // "CHANGE_SIDE", "CONFIRM" and "GO_BACK" (browsing: "BACK_TO_PRERACE" fired).
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // Empties the main (or side) list, then appends every available sponsor of the database
    // in order when `includeAll` is set, or it may be both at once ("Simultaneous"), or it is
    // not the sponsor highlighted in the other list.
    void BuildSponsorList(bool main, bool includeAll);
    // Positions of the highlighted sponsors in their lists; 0 when empty or absent.
    int32_t GetMainIndex() const { return IndexOf(m_mainList, m_main); }
    int32_t GetSideIndex() const { return IndexOf(m_sideList, m_side); }
    // The highlighted main (or side) sponsor's picture, level and objectives; the nav bar's
    // confirm hidden while it is the other list's sponsor and cannot be both.
    void PreviewSponsor(bool main);

    const std::vector<const DB::CareerSponsor*>& GetMainList() const { return m_mainList; }
    const std::vector<const DB::CareerSponsor*>& GetSideList() const { return m_sideList; }
    const ZUN::CObjectId& GetHighlightedMain() const { return m_main; }
    const ZUN::CObjectId& GetHighlightedSide() const { return m_side; }
    bool IsEditing() const { return m_bEditing; }
    bool IsEditingMain() const { return m_bEditMain; }
    bool IsMainLocked() const { return m_bMainLocked; }
    // Whether the nav bar's confirm was shown by the last preview.
    bool IsConfirmAllowed() const { return m_bConfirmAllowed; }

private:
    static int32_t IndexOf(const std::vector<const DB::CareerSponsor*>& list, const ZUN::CObjectId& sponsor);
    void FillLists(DataView::CareerSponsorSelectDataView& data);
    void UpdateNavBar(int32_t button);
    void SelectMenuButton(int32_t button);
    void Change(bool main, int32_t index);
    void Confirm();
    void Drop();
    void FocusMenuBar();
    void FocusContent();

    std::vector<const DB::CareerSponsor*> m_mainList;
    std::vector<const DB::CareerSponsor*> m_sideList;
    ZUN::CObjectId m_main;
    ZUN::CObjectId m_side;
    bool m_bEditMain = true;
    bool m_bEditing = false;
    bool m_bMainLocked = false;
    bool m_bConfirmAllowed = true;
    // The menu-bar button last highlighted, which a confirm while browsing edits.
    int32_t m_iSelectedButton = 0;
};
