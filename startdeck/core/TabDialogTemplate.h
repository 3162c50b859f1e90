// The protocol every settings page of the launcher follows, with or without a window: set
// up, read and write "Config.ini", read and write the settings record, re-localize, reset.
#pragma once
#include "startdeck/core/ComboBox.h"
#include "startdeck/core/GradientProgressBar.h"
#include "startdeck/core/IniFile.h"
#include "startdeck/core/TransparentCheckBox.h"
#include "startdeck/core/TransparentSlideControl.h"
#include "startdeck/core/TransparentStatic.h"
#include "startdeck/core/xSkinButton.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ZUN {
struct DevicesInfo;
}

namespace Startdeck {

class CLauncherDialog;
class CXR_Localizator;

class TabDialogTemplate {
public:
    virtual ~TabDialogTemplate() = default;

    // Makes the page a child of the launcher (the window would be created here).
    void Create(CLauncherDialog* parent) { m_pParent = parent; }

    virtual bool InitPage() = 0;
    virtual bool SaveToIni() = 0;
    virtual bool LoadFromIni() = 0;
    virtual bool SaveToSettings() = 0;
    virtual bool LoadFromSettings() = 0;
    virtual bool Localize() = 0;
    virtual void ResetDefaults() = 0;

    // Takes the parent as the launcher and copies its localizer, devices list and INI path,
    // then loads from the record and localizes. False without a parent.
    bool AttachToLauncher();

    // Tab pressed while the page has the focus, with the keys held as the keyboard reports
    // them: Ctrl (without Alt) steps the launcher's pages, back with Shift. True when the key
    // was consumed.
    bool PreTranslateTab(bool ctrlHeld, bool shiftHeld, bool altHeld);

    // The page's controls as its template places them (page coordinates). They exist once
    // the page is set up and show its choices after UpdateControls.
    bool HasControls() const { return m_bControls; }
    virtual void UpdateControls() {}
    std::vector<CTransparentStatic>& Statics() { return m_statics; }
    std::vector<CTransparentCheckBox>& CheckBoxes() { return m_checks; }
    // Each list lives where it was made: the pages keep references to their own.
    const std::vector<std::unique_ptr<CComboBox>>& Lists() const { return m_lists; }
    CComboBox* List(int id);
    CTransparentCheckBox* CheckBox(int id);
    CTransparentStatic* Static(int id);
    // What the controls report: a list's selection changed, a list opened, a check box
    // clicked (its check already toggled).
    virtual void OnListSelected(int /*id*/) {}
    virtual void OnListOpened(int /*id*/) {}
    virtual void OnCheckClicked(int /*id*/) {}

    // The page's skinned buttons (page coordinates) and what a click on one does.
    struct PageButton {
        int id = 0;
        CxSkinButton button;
    };
    std::vector<PageButton>& Buttons() { return m_buttons; }
    CxSkinButton* Button(int id);
    virtual void OnButtonClicked(int /*id*/) {}

    // The page's sliders (page coordinates), their range and position as the page last set
    // them, and what dragging one does (the page keeps the new position itself).
    struct PageSlider {
        int id = 0;
        CxSkinButton::Rect rect;
        int rangeMin = 0, rangeMax = 100, position = 0;
        bool enabled = true;
        int channelBitmap = 0, channelMask = 0;
        CTransparentSlideControl look;
        // The position a point at x (page coordinates) stands for, within the range.
        int PositionAt(int x, int thumbWidth) const;
    };
    std::vector<PageSlider>& Sliders() { return m_sliders; }
    PageSlider* Slider(int id);
    virtual void OnSliderMoved(int /*id*/, int /*position*/) {}

    // The page's text fields (page coordinates): what they hold as UTF-8, at most `maxBytes`
    // bytes, shown as stars when hidden; the page hears every change.
    struct PageEdit {
        int id = 0;
        CxSkinButton::Rect rect;
        std::string text;
        size_t maxBytes = 50;
        bool hidden = false;
        // Appends the typed characters that still fit whole; true when the text changed.
        bool Type(std::string_view typed);
        // Removes the last character; true when there was one.
        bool Backspace();
    };
    std::vector<PageEdit>& Edits() { return m_edits; }
    PageEdit* Edit(int id);
    virtual void OnEditChanged(int /*id*/) {}

    // The page's level meters (page coordinates), filled from the bottom up to their level.
    struct PageMeter {
        int id = 0;
        CxSkinButton::Rect rect;
        int rangeMin = 0, rangeMax = 99, level = 0;
        CGradientProgressBar look;
    };
    std::vector<PageMeter>& Meters() { return m_meters; }
    PageMeter* Meter(int id);

    // The timers the page runs while the launcher shows (whichever page is in front): each
    // is told every period through OnTimer.
    struct Timer {
        int id = 0;
        int periodMs = 0;
    };
    const std::vector<Timer>& Timers() const { return m_timers; }
    virtual void OnTimer(int /*id*/) {}

    // The page's caption in the current language, set by Localize.
    const std::string& Caption() const { return m_szCaption; }
    // Why the last SaveToIni or SaveToSettings failed.
    const std::string& LastError() const { return m_lastError; }

protected:
    // Shows a repaired value of "Config.ini" as a warning.
    void WarnIniValue(const std::string& text) const;
    // Writes the page's keys of one section in one rewrite of "Config.ini"; false, with
    // LastError, when the file could not be written.
    bool WriteIni(const char* section, std::initializer_list<ProfileEntry> entries);
    void LocalizeCaption(const char* stringId);
    CTransparentStatic& AddStatic(int id, const CTransparentStatic::Rect& rect, uint32_t style, bool visible = true);
    CTransparentCheckBox& AddCheckBox(int id, const CTransparentStatic::Rect& rect, const char* text, bool visible = true);
    CComboBox& AddList(int id, const CTransparentStatic::Rect& rect) { return AddList<CComboBox>(id, rect); }
    // A list of a kind of its own (a described one).
    template <typename List>
    List& AddList(int id, const CTransparentStatic::Rect& rect)
    {
        auto list = std::make_unique<List>();
        List& made = *list;
        made.Create(id, rect, true);
        m_lists.push_back(std::move(list));
        return made;
    }
    // A push button with the launcher's skin bitmaps (normal, pressed, hover, disabled, focus,
    // mask; 0 for none) and its caption centred. Added while the page is set up.
    CxSkinButton& AddButton(int id, const CxSkinButton::Rect& rect, const int (&bitmaps)[6]);
    PageEdit& AddEdit(int id, const CxSkinButton::Rect& rect, size_t maxBytes, bool hidden);
    PageSlider& AddSlider(int id, const CxSkinButton::Rect& rect, int rangeMin, int rangeMax);
    PageMeter& AddMeter(int id, const CxSkinButton::Rect& rect, int rangeMin, int rangeMax);
    // Starts (or restarts with the new period) the page's timer of that id.
    void StartTimer(int id, int periodMs);
    // A text of the string tables, the id itself without them.
    std::string Text(const char* stringId) const;

    CLauncherDialog* m_pParent = nullptr;
    CLauncherDialog* m_pLauncher = nullptr;
    std::string m_iniPath;
    const ZUN::DevicesInfo* m_pDevices = nullptr;
    const CXR_Localizator* m_pLocalizator = nullptr;
    std::string m_szCaption;
    std::string m_lastError;
    bool m_bControls = false;
    std::vector<CTransparentStatic> m_statics;
    std::vector<CTransparentCheckBox> m_checks;
    std::vector<std::unique_ptr<CComboBox>> m_lists;
    std::vector<PageButton> m_buttons;
    std::vector<PageSlider> m_sliders;
    std::vector<PageEdit> m_edits;
    std::vector<PageMeter> m_meters;
    std::vector<Timer> m_timers;
};

} // namespace Startdeck
