// The driver page's information panel: a view under the page whose menu bar is the driver
// carousel. It shows the highlighted driver ("Controller/CurrentDriver" among the cards of
// "Controller/MenuBarQuery"): the driver and co-driver with their flags, the car's number,
// team, category, maker, power, traction, name and rating. For a party of two to four
// ("Controller/NumberOfPlayers") it shows a row per player, the row of the player whose turn
// it is ("Controller/CurrentSelectable") lit, and the ready clip once all have chosen; a nav
// bar under the page follows the turn. Each step of the carousel puts the panel back to its
// first frame and plays it again once the highlight has rested 0.4 s.
#pragma once
#include <cstdint>
#include <string>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace Widgets {
class Bitmap;
class Button;
class Label;
class ProgressBar;
class Widget;
} // namespace Widgets

class DriverSelectionView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kDriverSelectionViewType;
    static constexpr const char* kInfoClip = "MOV_info";
    static constexpr const char* kMenuBarName = "MenuBar";
    static constexpr int kMaxPlayers = 4;
    static constexpr float kReplayDelay = 0.4f;
    // The rating bar's range.
    static constexpr uint32_t kRatingMin = 1;
    static constexpr uint32_t kRatingMax = 10;

    struct Info {
        Widgets::Widget* clip = nullptr;
        Widgets::Label* name = nullptr;
        Widgets::Bitmap* flag = nullptr;
        Widgets::Label* coName = nullptr;
        Widgets::Bitmap* coFlag = nullptr;
        Widgets::Bitmap* category = nullptr;
        Widgets::Label* number = nullptr;
        Widgets::Label* team = nullptr;
        Widgets::Widget* extra = nullptr;
        Widgets::Label* power = nullptr;
        Widgets::Label* acceleration = nullptr;
        Widgets::Label* traction = nullptr;
        Widgets::Label* carName = nullptr;
        Widgets::Label* ratingTitle = nullptr;
        Widgets::Bitmap* brand = nullptr;
        Widgets::ProgressBar* rating = nullptr;
    };
    // A player's row: lit while it is his turn, dimmed otherwise.
    struct PlayerRow {
        Widgets::Widget* lit = nullptr;
        Widgets::Widget* dimmed = nullptr;
    };
    struct Players {
        Widgets::Widget* clip = nullptr;
        int32_t count = 0; // the rows found, 0 for one player
        PlayerRow rows[kMaxPlayers];
        Widgets::Widget* ready = nullptr;
        Widgets::Widget* readyDimmed = nullptr;
    };
    struct NavBar {
        Widgets::Label* scrolling = nullptr;
        Widgets::Button* confirm = nullptr;
    };

    DriverSelectionView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    ~DriverSelectionView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The player rows of the page data's party, their names and pictures; then the base.
    void BindDataRequesters(ZUN::CXR_MetadataRegistryContext* context) override;
    // The panel's parts, the parent's carousel observed, the nav bar's text and confirm
    // button, a replay pending.
    void OnShow() override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    // Only the replay's delay.
    void Update(float dt) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    const Info& GetInfo() const { return m_info; }
    const Players& GetPlayers() const { return m_players; }
    const NavBar& GetNavBar() const { return m_navBar; }
    bool IsReplayPending() const { return m_bPending; }

private:
    void ForgetMenuBar();
    void ShowTurn(int32_t selectable, int32_t players);

    Info m_info;
    Players m_players;
    NavBar m_navBar;
    FrontEnd::RegistryPathReader m_reader;
    std::string m_driversQuery; // the page data's query of the cards, read each time
    IObject* m_pMenuBar = nullptr;
    float m_fElapsed = 0.0f;
    bool m_bPending = false;
};
