// The slot list's page ("Menu\multi_selection_dialog.mwf"): eight visible rows paging over
// the listed instances ("BTN_slot01" to "BTN_slot08", each row's text "TXT_op_value";
// "BTN_up" and "BTN_down" move the focus, "TXT_item" and "TXT_item_of" tell where it is),
// the 13 detail texts of the focused instance, the title "CHOOSE_A_SLOT", the message of the
// focused row over its background, a busy indicator, the back and confirm buttons. Choosing
// an existing row may first ask "CONFIRM_SLOT_OVERWRITE_SELECTION" ("Confirm" / "Bask").
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/savegame/IItemSelectionUIView.h"
#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/plixplayer/PluginView.h"
#include "libs/text/TextEntry.h"
#include "libs/widget/Button.h"
#include "libs/widget/Label.h"
#include "libs/widget/PTK_ListModel.h"

class ItemSelectionUIView : public CXR_ZPluginView, public SaveGame::IItemSelectionUIView {
public:
    static constexpr int32_t kVisibleRows = 8;
    static constexpr int32_t kInfoTexts = 13;
    // What the list model's listeners hear when its rows change.
    static constexpr uint32_t kListChangedEvent = 0xABCABC;
    static constexpr ZUN::CObjectId kOverwriteDialog{"CONFIRM_SLOT_OVERWRITE_SELECTION"};

    // One text entry per row.
    class CustomListModel : public PTK_ListModel {
    public:
        bool GetText(int32_t item, uint32_t column, TextLib::TextEntry* out) override;
        // count - 1; 0 when empty.
        int32_t GetLastRow() const;
        int32_t GetCount() const { return int32_t(m_rows.size()); }
        // The next or previous row, stopping at the ends.
        int32_t Next(int32_t row) const;
        int32_t Previous(int32_t row) const;
        void Insert(const TextLib::TextEntry& text, int32_t position);
        void Clear() { m_rows.clear(); }

    private:
        std::vector<TextLib::TextEntry> m_rows;
    };
    // The detail texts: row r is the details entry of the row's id.
    class TextFieldsModel : public PTK_ListModel {
    public:
        TextFieldsModel();
        bool GetText(int32_t item, uint32_t column, TextLib::TextEntry* out) override;
        void SetDetails(const SaveGame::ItemDetailRows* details) { m_pDetails = details; }

    private:
        std::map<int32_t, ZUN::CObjectId> m_ids;
        const SaveGame::ItemDetailRows* m_pDetails = nullptr;
    };

    explicit ItemSelectionUIView(CXR_ZFlashFile* movie = nullptr);
    // An open question is withdrawn; the dialog objects go back to their dispatcher.
    ~ItemSelectionUIView() override;

    // The page's widgets, each bound by its object's name.
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    int32_t OnAttach(int32_t attachArg) override;
    // The closed callback, then the base.
    void OnDetach() override;
    // Turns a pending overwrite question into a dialog and reads its answer.
    void Update(float dt) override;
    // Button presses; always 0.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    // The movie's focus on a row's button focuses that row.
    void OnFocusChanged(const CXR_ZPlacedObjRef& focus) override;

    // IItemSelectionUIView
    void SetOptions(const SaveSystem::IItemSelectionUI::IItemSelectionUIOptions* options) override;
    void SetNewItemShown(bool shown) override { m_bNewRowShown = shown; }
    void AddItem(const TextLib::TextEntry& text, int32_t position) override;
    bool AddSpecialItem(const ZUN::CObjectId& id, int32_t position) override;
    void SetDetails(const SaveGame::ItemDetailRows* details) override;
    bool ShowMessage(const ZUN::CObjectId& id, bool shown) override;
    void ShowBusy() override;
    bool HideBusy() override;
    void SetFocusCallback(RowCallback callback) override { m_onFocus = std::move(callback); }
    void SetSelectedCallback(RowCallback callback) override { m_onSelected = std::move(callback); }
    void SetClosedCallback(ClosedCallback callback) override { m_onClosed = std::move(callback); }
    void SetMessageDispatcher(IMessageDispatcher* dispatcher) override;

    // The focus moves to that row (kept within the rows); the focus callback hears it when
    // it changed or `always` is set.
    void FocusRow(int32_t row, bool always = false);
    // A row's button was pressed (the focused row) or back was pressed: as the movie's
    // buttons do.
    void PressRow();
    void PressBack();

    // What the slot-list pages did in this process, for the program's run report: the times
    // one was shown, the most rows one listed, the rows chosen, the backs, and the messages
    // shown under the rows (their text ids, comma-separated, each once).
    struct Tally {
        uint32_t shown = 0;
        uint32_t rows = 0;
        uint32_t chosen = 0;
        uint32_t backs = 0;
        std::string messages;
    };
    static const Tally& GetTally();

    int32_t GetFocusedRow() const { return m_iFocus; }
    int32_t GetFirstVisibleRow() const { return m_iFirstVisible; }
    bool IsBusy() const { return m_bBusy; }
    bool IsOverwriteQuestionPending() const { return m_bConfirmPending; }
    bool IsWaitingForConfirmation() const { return m_bWaitingConfirm; }
    bool NeedsOverwriteConfirm() const { return m_bNeedOverwriteConfirm; }
    CustomListModel& GetListModel() { return m_oList; }
    TextFieldsModel& GetTextFields() { return m_oFields; }
    // Listeners of the list model hear kListChangedEvent.
    uint32_t GetListChangeCount() const { return m_uiListChanges; }
    Widgets::Button& GetBackButton() { return m_oBack; }
    Widgets::Button& GetConfirmButton() { return m_oConfirm; }
    Widgets::Label& GetTitle() { return m_oTitle; }
    Widgets::Label& GetMessage() { return m_oMessage; }
    Widgets::Widget& GetMessageBackground() { return m_oAlphaBackground; }
    Widgets::Widget& GetBlackBackground() { return m_oBlackBackground; }
    Widgets::Widget& GetBusyIndicator() { return m_oBusy; }
    Widgets::Button& GetSlot(int32_t i) { return m_aSlots[size_t(i)]; }
    Widgets::Label& GetInfoText(int32_t i) { return m_aInfo[size_t(i)]; }

    static const char* InfoObjectName(int32_t row);
    static const char* InfoTextId(int32_t row);

private:
    void NotifyListChanged();
    // The movie's focus goes to the focused row's button.
    void FocusRowButton();
    // The visible rows show the list from the first visible row; the position texts follow.
    void RefreshRows();
    void RefreshInfo();
    void SetMessage(const char* text, bool shown);
    void ReleaseDialogObjects();

    CustomListModel m_oList;
    TextFieldsModel m_oFields;
    std::array<Widgets::Button, kVisibleRows> m_aSlots;
    std::array<Widgets::Label, kInfoTexts> m_aInfo;
    Widgets::Button m_oUp{"BTN_up"};
    Widgets::Button m_oDown{"BTN_down"};
    Widgets::Label m_oItem{"TXT_item"};
    Widgets::Label m_oItemOf{"TXT_item_of"};
    Widgets::Button m_oBack{"PCBTN_back"};
    Widgets::Button m_oConfirm{"PCBTN_confirm"};
    Widgets::Label m_oTitle{"TXT_title"};
    Widgets::Label m_oMessage{"TXT_load_info"};
    Widgets::Widget m_oAlphaBackground{"MOV_bkg_alpha"};
    Widgets::Widget m_oBlackBackground{"MOV_bkg_black"};
    Widgets::Widget m_oBusy{"MOV_load"};
    TextLib::TextEntry m_oNewRowText{"SAVE_NEW_INSTANCE", 0};

    int32_t m_iFocus = 0;
    int32_t m_iFirstVisible = 0;
    uint32_t m_uiListChanges = 0;
    bool m_bConfirmPending = false;
    bool m_bWaitingConfirm = false;
    bool m_bBusy = false;
    bool m_bNeedOverwriteConfirm = false;
    bool m_bNewRowShown = false;
    RowCallback m_onFocus;
    RowCallback m_onSelected;
    ClosedCallback m_onClosed;

    IMessageDispatcher* m_pDispatcher = nullptr;
    IMessageDispatcher::IExpectedResponses* m_pExpected = nullptr;
    IMessageDispatcher::IMessageResponse* m_pAsync = nullptr;
    uint64_t m_uiQuestion = IMessageDispatcher::kNoRequest;
};
