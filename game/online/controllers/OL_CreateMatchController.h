// The match creation page: the host's choices of the match he creates (the game mode, the
// options each mode shows, a password for a private match, the content packages allowed),
// kept in the online configuration's create-match description; "OL_Create" hosts the match
// and leaves for the lobby.
#pragma once
#include <cstdint>
#include <string>

#include "game/dialogs/AsyncMessageResponse.h"
#include "game/online/controllers/OL_BaseMatchParamsController.h"

namespace ONLINE {
class MatchData;
class OnlineManagerBase;
}
class IMessageDispatcher;

inline constexpr ZUN::TypeDescriptor kOL_CreateMatchControllerTypeDescriptor{"OL_CreateMatchController",
                                                                         &kOL_BaseMatchParamsControllerTypeDescriptor};

class OL_CreateMatchController : public OL_BaseMatchParamsController {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_CreateMatchControllerTypeDescriptor;
    // The kinds of option rows.
    enum RowKind : int32_t {
        kRowPrivacy = 0,
        kRowCategory,
        kRowPolicy,
        kRowDamage,
        kRowRallyStages,
        kRowChampionshipStages,
        kRowSuperStages,
        kRowMaxPlayers,
        kRowContent,
        kRowNone = 10,
    };
    static constexpr const char* kNoPrivilegeDialog = "ONLINE_NO_GAME_PRIVILEGE";
    // The online manager's lobby-entry code of a match hosted from this page.
    static constexpr int32_t kLobbyRouteCreated = 2;
    // The login level of an account without the game privilege.
    static constexpr int32_t kLoginWithoutGamePrivilege = 1;

    OL_CreateMatchController(Widgets::View* page, ZUN::CXR_MetadataRegistryContext* registry,
                             IFSMTransitionHandler* labelTarget, CMacroController* owner);
    ~OL_CreateMatchController() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The page opens: the option lists are filled and the stored choices shown.
    void OnActivate() override;
    void HandlePageEvent(const char* name, const ZUN::GVariant& value) override;

    // The option lists of every row.
    void FillOptionLists();
    // The rows the mode shows (101 to 104; another mode shows none); the content row goes
    // when no installed package carries content.
    void SetVisibleOptionsForMode(int32_t mode);
    // The chosen entry of a row kind (its index into the row's list).
    void SetOptionIndex(int32_t kind, int32_t index);
    // The value of the chosen entry of a row kind; 0 when the index is past its list.
    uint32_t GetChosenValue(int32_t kind) const;
    // The choices into a description, and back (mode 0 and 100 read as 101).
    void WriteToMatchData(ONLINE::MatchData& description) const;
    void ReadFromMatchData(const ONLINE::MatchData& description);
    // Hosts the stored description: without the game privilege the player is told and
    // nothing is hosted (false); otherwise the online mode is set, the stage is left to the
    // lobby, the match started, the lobby-entry code set and "GOTO_LOBBY" fired.
    bool StartHosting();
    bool IsPasswordPending() const { return m_bPasswordPending; }
    const std::u16string& GetPassword() const { return m_sPassword; }
    int32_t GetPackageRows() const { return m_iPackageRows; }

    // The manager hosted through (none: the process's) and where the dialogs go (none: the
    // program's dispatcher).
    void SetManager(ONLINE::OnlineManagerBase* manager) { m_pManager = manager; }
    void SetDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }
    AsyncMessageResponse& GetPasswordResponse() { return m_oPasswordResponse; }
    // A package's content bits: its entry's sort index is its pack's number, and bit
    // number modulo 32 of a mask stands for the pack.
    static uint32_t ContentBitsOf(const DataView::Option& package);
    // The stored create-match description (the online configuration's, else one of the
    // page's own made from the online documents' defaults).
    static ONLINE::MatchData& StoredDescription();

private:
    ONLINE::OnlineManagerBase* Manager() const;
    IMessageDispatcher* Dispatcher() const;
    DataView::OptionsList* ListOfKind(int32_t kind);
    const DataView::OptionsList* ListOfKind(int32_t kind) const;
    int32_t* IndexOfKind(int32_t kind);
    const int32_t* IndexOfKind(int32_t kind) const;
    bool HasContentPackages() const;

    bool m_bPasswordPending = false;
    std::u16string m_sPassword;
    int32_t m_iPackageRows = -1;
    AsyncMessageResponse m_oPasswordResponse;
    ONLINE::OnlineManagerBase* m_pManager = nullptr;
    IMessageDispatcher* m_pDispatcher = nullptr;
};
