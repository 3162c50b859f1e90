// The lobby's chat: the session's chat lines in a table of rows (the newest at the top,
// scrolled by its page table), a one-line input under a mask while the input is inactive,
// and the confirm input sending what was typed through the session's chat sender ("/msg
// NAME text" to one player). The lobby decides when the input is active.
#pragma once
#include <cstdint>

#include "game/online/models/ChatModel.h"
#include "libs/genericlib/IObject.h"
#include "libs/plixplayer/Plugin.h"
#include "libs/widget/PTK_RollingTable.h"
#include "libs/widget/PTK_Table.h"
#include "libs/widget/TextEdit.h"

namespace ONLINE {
class OnlineSessionBase;
}

class ChatPlugin : public CXR_ZPlugin, public IObject {
public:
    static constexpr uint32_t kMaxInput = 63;
    static constexpr const char* kRowText = "TXT_chat";
    static constexpr const char* kMask = "MOV_maschera";
    static constexpr const char* kScroll = "MOV_scroll_chat";

    // The rows, the table's object and row prefix, the input's movie object and its text.
    // `session`: the session chatted in (none: the online manager's current one).
    ChatPlugin(uint32_t rows, const char* table, const char* rowPrefix, const char* input, const char* inputText,
               ONLINE::OnlineSessionBase* session = nullptr);
    ~ChatPlugin() override;

    void SetInputActive(bool active);
    bool IsInputActive() const { return m_bInputActive; }
    // Sends what was typed: an ordinary line clears the input. The chat sender's answer
    // (2: not sent: nothing typed, no session or an unknown recipient).
    int32_t SendTyped();

    // "FRM_NAV_EN": the lines are laid out in the first row's width and font, from the
    // whole log.
    void OnFrameLabel(const char* label) override;
    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The confirm input while active sends (and is consumed: false).
    bool OnInputRelease(const SInputMessage& message) override;
    // A chat line received or added: the model takes it, row 0 is shown. The keyboard's
    // Return while the input is active sends, as the confirm input does.
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    ChatModel& GetModel() { return m_oModel; }
    Widgets::Utils::TextEdit& GetInput() { return m_oInput; }
    PTK_RollingTable& GetPageTable() { return m_oPageTable; }
    Widgets::Widget& GetMask() { return m_oMask; }
    // The lines are laid out in this width and font (what "FRM_NAV_EN" takes from the row).
    void SetLayout(float width, const CXR_ZFont* font);

private:
    ONLINE::OnlineSessionBase* Session() const;

    ONLINE::OnlineSessionBase* m_pSession;
    IObject* m_pFollowed = nullptr;
    ChatModel m_oModel;
    PTK_Table m_oTable;
    PTK_RollingTable m_oPageTable{nullptr, true, "TXT_page", "TXT_page_of", "BTN_up", "BTN_down", "TXT_pagecount"};
    Widgets::Utils::TextEdit m_oInput;
    Widgets::Widget m_oMask{kMask};
    bool m_bInputActive = false;
};
