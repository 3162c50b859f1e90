// One presentation configuration of "Data\InputIconConfiguration.xml".
#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "game/input/PlatformControllerOptionsHelper.h"
#include "platform/engine/String.h"

// The texts returned are pointers into this object's own buffers. Use or copy them before a setter
// or an Add call changes the object, and before it is destroyed.
class DefaultPlatformControllerOptionsHelper : public PlatformControllerOptionsHelper {
public:
    // Fixed fields hold this many characters; longer texts are cut.
    static constexpr size_t kTextLength = 64;
    // Applies to both halves of a map entry, the button name and its icon or text; the buffers
    // have one more place for the terminator.
    static constexpr size_t kButtonTextLength = 32;

    // Each answers null while empty.
    const char* GetIconLibrary() const override { return OrNull(m_szIconLibrary); }
    const char* GetControllerIconLibrary() const override { return OrNull(m_szControllerIconLibrary); }
    const char* GetControllerLogo() const override { return OrNull(m_szControllerLogo); }
    // Null has several causes: no input manager, an id or mode outside the action table, no button
    // found for the action, or a button without an icon entry.
    const char* GetButtonIcon(ZUN::CInputManager* inputManager, const char* actionMapName, int inputId, int mode,
                              int device) const override;
    const char* GetIconForButton(const char* buttonName) const override { return Find(m_icons, buttonName); }
    // Looks only in the texts, so a button can have a text without an icon, and the reverse.
    const char* GetTextForButton(const char* buttonName) const override { return Find(m_texts, buttonName); }
    // Unlike the library and logo getters, an empty name comes back as an empty text and not as
    // null.
    const char16_t* GetName() const { return m_szName.c_str(); }

    // Filled by the presentation reader.
    void SetName(std::u16string_view name);
    void SetIconLibrary(std::string_view text);
    void SetControllerIconLibrary(std::string_view text);
    void SetControllerLogo(std::string_view text);
    // Adding a button twice does not replace its icon; the first one stays the answer.
    void AddIcon(std::string_view button, std::string_view icon) { Insert(m_icons, button, icon); }
    void AddText(std::string_view button, std::string_view text) { Insert(m_texts, button, text); }

private:
    using Text = ZUN::TFixedStringA<kTextLength + 1>;
    using ButtonText = ZUN::TFixedStringA<kButtonTextLength + 1>;
    using ButtonMap = std::vector<std::pair<ButtonText, ButtonText>>; // sorted by button name

    // Takes a reference and returns a pointer into it, so pass a member, never a temporary.
    static const char* OrNull(const Text& text) { return text.empty() ? nullptr : text.c_str(); }
    static const char* Find(const ButtonMap& map, const char* buttonName);
    static void Insert(ButtonMap& map, std::string_view button, std::string_view text);

    ZUN::TFixedStringW<kTextLength + 1> m_szName;
    Text m_szIconLibrary;
    Text m_szControllerIconLibrary;
    Text m_szControllerLogo;
    ButtonMap m_icons;
    ButtonMap m_texts;
};
