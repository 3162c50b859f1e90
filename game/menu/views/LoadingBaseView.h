// The loading page: a background, a loading clip, optional scrolling tips, optional pages
// of information that turn by themselves every six seconds or with left and right, and a
// confirm button shown once loading has finished when the page does not go on by itself.
// The page observes the loading manager: its event 3 (loading finished) is acted on at the
// next update; the page tells it 4 once it has shown the finished state and 5 when the
// player proceeds.
#pragma once
#include <cstdint>

#include "game/dataviews/OptionRecords.h"
#include "game/menu/views/FrontEndViewDescriptors.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/View.h"

namespace Widgets {
class Label;
}

class LoadingBaseView : public Widgets::View, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kLoadingBaseViewType;
    static constexpr float kPageSeconds = 6.0f;
    static constexpr int kPreviousButton = 31;
    static constexpr int kNextButton = 32;
    enum LoadingEvent : int32_t { kLoadingFinished = 3, kLoadingShown = 4, kProceed = 5 };

    LoadingBaseView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent) : View(movie, name, parent) {}
    ~LoadingBaseView() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // The manager observed from now on (null: none).
    void SetLoadingManager(IObject* manager);
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // "PCBTN_confirm" gets "PROCEED" and its icon and is hidden; the clips are looked up.
    void OnShow() override;
    // "Controller/LoadingData", then the base.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void ApplyLoadingData(const DataView::Loading& data);
    // Left (31) and right (32) turn the pages of a browsable page while no turn runs.
    bool OnInputPress(const SInputMessage& message) override;
    // A turn ends when the table's clip reaches a label beginning "FRM_end_".
    int32_t OnFrameLabel(const char* label) override;
    // The confirm button's finished transition proceeds when the page waits for it.
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    void Update(float dt) override;

    void PreviousPage();
    void NextPage();
    void Proceed();

    int32_t GetCurrentPage() const { return m_iCurrentPage; }
    int32_t GetNextPage() const { return m_iNextPage; }
    bool IsTurning() const { return m_bTurning; }
    bool IsAutoProceed() const { return m_bAutoProceed; }
    // The tip on show: "LOADING_TIP_01" and on; the empty text before the first.
    const char* GetTipTextName() const { return m_szTip; }
    // The game configuration's scrolling for "TXT_scrolling": its speed (the sign chooses the
    // direction), its wait before scrolling, its start offset and left alignment; then a tip
    // drawn at random, and a new one each time the text has scrolled through.
    void SetUpTips();
    // One of the configured number of tips, drawn at random.
    void ShowRandomTip();
    // The label the table's clip was last sent to ("" before the first turn).
    const char* GetTableLabel() const { return m_szTableLabel; }
    // Whether the information pages turn (set by the page data); the clip they play on.
    bool IsBrowsable() const { return m_bBrowsable; }
    Widgets::Widget* GetTableClip() const { return m_pTable; }

protected:
    // Another clip plays the information pages (a page whose panel doubles as the table).
    void SetTableClip(Widgets::Widget* clip) { m_pTable = clip; }

private:
    // "IMG_sfondo" shows one of the game configuration's loading backgrounds, drawn at
    // random and loaded into the page's movie; a pattern that makes no picture name is
    // reported and the background stays as the movie has it.
    void ShowRandomBackground();
    void StartTurn(int32_t next);
    void SendTable(const char* format, int32_t page);

    IObject* m_pManager = nullptr;
    Widgets::Widget* m_pConfirm = nullptr;
    Widgets::Widget* m_pLoadClip = nullptr;
    Widgets::Label* m_pTips = nullptr;
    int32_t m_iTipCount = 0;
    char m_szTip[24] = {};
    Widgets::Widget* m_pBackground = nullptr;
    Widgets::Widget* m_pLeft = nullptr;
    Widgets::Widget* m_pRight = nullptr;
    Widgets::Widget* m_pTable = nullptr;
    bool m_bAutoProceed = true;
    bool m_bFinishedNotice = false;
    bool m_bBrowsable = true;
    bool m_bTurning = false;
    int32_t m_iCurrentPage = 0;
    int32_t m_iNextPage = 0;
    int32_t m_iPageCount = 0;
    float m_fPageTime = 0.0f;
    char m_szTableLabel[32] = {};
};
