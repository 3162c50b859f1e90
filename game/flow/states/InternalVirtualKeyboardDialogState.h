// The on-screen keyboard as a dialog on top of the opening state: its title and body come
// from the text dictionaries, and the text typed travels back with the answer's label
// ("label,text").
#pragma once
#include <cstdint>

#include "game/flow/states/InternalDialogState.h"

inline constexpr ZUN::TypeDescriptor kInternalVirtualKeyboardDialogStateTypeDescriptor{
    "InternalVirtualKeyboardDialogState", &kInternalDialogStateTypeDescriptor};

class InternalVirtualKeyboardDialogState : public InternalDialogState {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kInternalVirtualKeyboardDialogStateTypeDescriptor;
    static constexpr const char* kDialog = "VirtualKeyboard";
    static constexpr uint32_t kDefaultMaxTextLength = 8;

    using InternalDialogState::InternalDialogState;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Descriptor properties: "text name[, index]" and a number.
    void SetTitle(const PropertyStringList64& fields);
    void SetText(const PropertyStringList64& fields);
    void SetMaxTextLength(uint32_t length) { m_uiMaxTextLength = length; }

    const ZUN::TString& GetTitleName() const { return m_titleName; }
    uint32_t GetTitleIndex() const { return m_uiTitleIndex; }
    const ZUN::TString& GetTextName() const { return m_textName; }
    uint32_t GetTextIndex() const { return m_uiTextIndex; }
    uint32_t GetMaxTextLength() const { return m_uiMaxTextLength; }

protected:
    void ShowDialog() override;
    void OnAnswer(const char* label) override;

private:
    ZUN::TString m_titleName;
    uint32_t m_uiTitleIndex = 0;
    ZUN::TString m_textName;
    uint32_t m_uiTextIndex = 0;
    uint32_t m_uiMaxTextLength = kDefaultMaxTextLength;
};
