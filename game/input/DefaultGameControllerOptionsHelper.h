// One controller configuration of "Data\InputConfiguration.xml" (keyboard, pad or wheel
// layout of a control mode).
#pragma once
#include "game/input/GameControllerOptionsHelper.h"
#include "platform/engine/String.h"

class DefaultGameControllerOptionsHelper : public GameControllerOptionsHelper {
public:
    // Fixed fields hold this many characters; longer texts are cut.
    static constexpr size_t kTextLength = 64;

    // Copies the list, placeholders included, in file order.
    void GetActions(ZUN::CGrowableArray<int32_t>& out) const override;
    // False only for an input listed as not reassignable.
    bool IsReassignable(int32_t inputId) const override;
    const char* GetActionNamesTextEntry() const override { return m_szActionNamesTextEntry.c_str(); }
    // The "Action" entries of the list (placeholders not counted).
    int GetActionCount() const override { return m_iActionCount; }
    const char* GetKeyScript() const { return m_szKeyScript.c_str(); }
    const char16_t* GetName() const { return m_szName.c_str(); }
    bool IsWheel() const { return m_bIsWheel; }

    // Filled by the configuration reader.
    void AddAction(int32_t inputId, bool counted);
    void AddUnreassignable(int32_t inputId) { m_aUnreassignable.PushBack(inputId); }
    void SetName(std::u16string_view name);
    void SetKeyScript(std::string_view script);
    void SetActionNamesTextEntry(std::string_view entry);
    void SetWheel(bool wheel) { m_bIsWheel = wheel; }

private:
    ZUN::CGrowableArray<int32_t> m_aActions;
    ZUN::CGrowableArray<int32_t> m_aUnreassignable;
    int m_iActionCount = 0;
    ZUN::TFixedStringW<kTextLength + 1> m_szName;
    ZUN::TFixedStringA<kTextLength + 1> m_szKeyScript;
    ZUN::TFixedStringA<kTextLength + 1> m_szActionNamesTextEntry;
    bool m_bIsWheel = false;
};
