// The prizes page after a career event: everything unlocked since the last visit (race
// programmes, paints, liveries, events, cars, then staff slots, mechanic slots, new staff,
// new mechanics and team contracts) played one after the other, each by its animation,
// faster once confirmed; after the last the player browses them left and right, and
// confirms to go on ("PROCEED"). The pictures of the item prizes are loaded round the
// prize shown.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fsm/ViewController.h"

class SlidingWindow;
namespace GameData {
class CareerUnlockInfo;
}
namespace DataView {
class CareerPrizesDataView;
}
namespace UI {
class TextureManagerBrowser;
}

inline constexpr ZUN::TypeDescriptor kCareerPrizesControllerType{"CareerPrizesController", &ViewController::kType};

class CareerPrizesController : public ViewController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCareerPrizesControllerType;
    // The prize kinds: the unlock record's database items, then its slots, staff and teams.
    enum Kind : uint32_t {
        kRaceProgram = 0,
        kColor = 1,
        kLivery = 2,
        kEvent = 3,
        kCar = 7,
        kStaffSlot = 8,
        kNewStaff = 9,
        kMechanicSlot = 10,
        kNewMechanic = 11,
        kTeamContract = 13,
    };
    struct Prize {
        uint32_t kind = 0;
        // Within that kind's list of the unlock record.
        uint32_t index = 0;
        bool operator==(const Prize&) const = default;
    };

    // The picture window over the page's textures; the career's statistics refreshed and
    // "CAREER_PRIZES_MENU" told.
    CareerPrizesController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                           IFSMTransitionHandler* target, CMacroController* owner);
    // The whole pending-prize record is cleared.
    ~CareerPrizesController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The initial state, the prize list, the item pictures collected, the first prize.
    void OnActivate() override;
    // "LEFT_PRESSED", "RIGHT_PRESSED", "FRM_switch" (browsing), "CONFIRM" (browsing:
    // "PROCEED" first; then fast forward), "FRM_slow_end", "FRM_ffw_end", "FRM_last_end"
    // (the sequence: the next prize, browsing after the last).
    void HandleAction(const char* name, const ZUN::GVariant& value, const ZUN::CObjectId& sender) override;

    // The prizes of the record in the page's order: kinds 0, 1, 2, 3 and 7 (each list in its
    // order), one per staff slot, one per mechanic slot, one new staff, one new mechanic
    // (when there is any), one per team contract. Nothing for no record.
    static std::vector<Prize> BuildPrizeList(const GameData::CareerUnlockInfo* record);
    // "Last" set, marked changed and committed.
    void MarkLastPrize();

    const std::vector<Prize>& GetPrizes() const { return m_prizes; }
    uint32_t GetBrowseIndex() const { return m_uBrowse; }
    uint32_t GetShownIndex() const { return m_uShown; }
    bool IsBrowsing() const { return m_bBrowsing; }
    bool IsFastForward() const { return m_bFastForward; }
    const std::vector<std::string>& GetPictures() const { return m_pictures; }

private:
    const GameData::CareerUnlockInfo* GetRecord() const;
    // Prize n on the page (collecting: its picture appended, the window left alone).
    void Show(uint32_t n);
    void Display(const Prize& prize, DataView::CareerPrizesDataView& data);
    void ClearSections(DataView::CareerPrizesDataView& data);
    void NextPrize();
    void Browse(int32_t step);

    std::vector<Prize> m_prizes;
    uint32_t m_uBrowse = 1;
    uint32_t m_uShown = 0;
    bool m_bFastForward = false;
    bool m_bBrowsing = false;
    bool m_bCollecting = false;
    std::vector<std::string> m_pictures;
    std::unique_ptr<UI::TextureManagerBrowser> m_pBrowser;
    std::unique_ptr<SlidingWindow> m_pWindow;
};
