// The chat as a dialog over the online pages and the race: the session's chat lines in five
// rows (the newest at the top), a one-line input, confirm sends what was typed and closes
// with "SENT", back closes with "BACK" and hands the overlay its small chat again (mode 1).
// While it is up the overlay shows the dialog's chat (mode 2).
#pragma once
#include <cstdint>

#include "game/online/widgets/ChatPlugin.h"
#include "libs/genericlib/IObject.h"
#include "libs/widget/DialogViewBase.h"

class OLOverprint;

inline constexpr ZUN::TypeDescriptor kOL_ChatDialogTypeDescriptor{"OL_ChatDialog", &Widgets::kDialogViewBaseTypeDescriptor};

class OL_ChatDialog : public Widgets::DialogViewBase, public IObject {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kOL_ChatDialogTypeDescriptor;
    static constexpr uint32_t kRows = 5;
    static constexpr const char* kDialogId = "ONLINE_CHAT";

    explicit OL_ChatDialog(CXR_ZFlashFile* movie);
    ~OL_ChatDialog() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    int32_t OnFrameLabel(const char* label) override;
    void Update(float dt) override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    bool OnInputRelease(const SInputMessage& message) override;

    // The overlay told of the chat modes (none: the online manager's).
    void SetOverlay(OLOverprint* overlay) { m_pOverlay = overlay; }
    ChatPlugin& GetChat() { return m_oChat; }

private:
    OLOverprint* Overlay() const;

    // The chat's rows, page table and input, laid out as the lobby's.
    ChatPlugin m_oChat;
    OLOverprint* m_pOverlay = nullptr;
};
