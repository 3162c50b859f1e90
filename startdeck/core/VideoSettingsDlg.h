// The video page: adapter, display mode, refresh rate, antialiasing, vertical sync and
// windowed mode, kept in the "Video Configuration" section of "Config.ini". Only the modes
// the chosen adapter reports, in sizes and shapes the game supports, are offered.
#pragma once
#include "startdeck/core/PhotoUploadRequirements.h"
#include "startdeck/core/TabDialogTemplate.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Startdeck {

class CVideoSettingsDlg : public TabDialogTemplate {
public:
    struct ResolutionEntry {
        uint16_t width = 0;
        uint16_t height = 0;
        std::vector<uint16_t> rates; // in the order the adapter reported them
    };
    enum class Aspect { Standard, Wide, Other };

    bool InitPage() override;
    bool SaveToIni() override;
    bool LoadFromIni() override;
    bool SaveToSettings() override { return true; }
    bool LoadFromSettings() override { return true; }
    bool Localize() override;
    void ResetDefaults() override;

    static Aspect ClassifyAspect(unsigned width, unsigned height);
    static bool IsModeOffered(unsigned width, unsigned height);

    // Rebuilds the offered sizes for the selected adapter and selects the one nearest the
    // current mode.
    void RebuildResolutionList();
    void SelectEntry(int index);
    // A size asked for from outside: the exact entry when offered, else the nearest one.
    // Returns false when the size had to be replaced.
    bool SelectResolution(unsigned width, unsigned height);
    void SetWindowed(bool windowed);
    void SetVSync(bool on) { m_iVSync = on ? 1 : 0; }

    // The adapter list: the device-list index of every adapter offered, in list order.
    std::vector<int> ListedAdapters() const;
    // Another adapter chosen by its device-list index: its sizes are offered anew.
    void SelectAdapter(int deviceIndex);
    // A position of the refresh-rate list chosen: the selected size's rate there.
    void SelectRate(int position);
    int SelectedEntry() const { return m_iSelectedEntry; }
    bool IsAntialiasOn() const { return m_bAntialias; }
    int AntialiasLevel() const { return m_iLevel; }

    // Switches antialiasing (at the level chosen before) on or off.
    void SetAntialias(bool on);
    void SetAntialiasLevel(int level) { m_iLevel = level == 4 ? 4 : 2; }

    // The launcher's photo-upload record, shared with the graphics page.
    void SetPhotoRecord(PhotoUploadRequirements* record) { m_pPhoto = record; }
    // Puts the current mode and the antialiasing switch into the record.
    void PublishPhotoRequirements();
    // Shows the photo warning unless the record allows uploads.
    void RefreshPhotoNotice();
    bool IsPhotoWarningShown() const { return m_bPhotoWarning; }

    // The refresh-rate list's texts for the selected size, and the position selected in it.
    std::vector<std::string> RateTexts() const;
    int SelectedRateIndex() const;

    // 0, or -1 / -2 / -3 when the adapter reports too little video memory for the game.
    int CheckVideoMemory() const;

    int AdapterIndex() const { return m_iAdapter; }
    unsigned Width() const { return m_uiWidth; }
    unsigned Height() const { return m_uiHeight; }
    unsigned RefreshRate() const { return m_uiRefreshRate; }
    bool IsWindowed() const { return m_iWindowed != 0; }
    bool IsVSync() const { return m_iVSync != 0; }
    bool IsWideScreen() const { return m_iWideScreen != 0; }
    int MultisampleQuality() const { return m_bAntialias ? m_iLevel : 0; }
    const std::vector<ResolutionEntry>& Entries() const { return m_entries; }

    // The ids of the page's controls.
    enum ControlId {
        kAdapterList = 1011, kResolutionList = 1012, kRateList = 1013, kAntialiasSwitch = 1015, kVSyncSwitch = 1017,
        kRateLabel = 1020, kAdapterLabel = 1021, kResolutionLabel = 1022, kLevelList = 1030, kWideScreenSwitch = 1035,
        kWindowedSwitch = 1039, kVersionText = 1071, kCaptionText = 1087, kMinimumNote = 1088, kPhotoText = 1089,
        kPhotoWarning = 1090
    };
    void UpdateControls() override;
    void OnListSelected(int id) override;
    // The resolution list opening offers the sizes afresh.
    void OnListOpened(int id) override;
    void OnCheckClicked(int id) override;

private:
    void BuildControls();
    bool IsListedAdapter(int index) const;
    int FirstListedAdapter() const;
    int LastListedAdapter() const;
    void OnResolutionChanged();
    // The fixed window sizes that fit the screen, offered in windowed mode.
    void AddWindowedSizes();
    // Tells the launcher that a choice the photo record depends on may have changed.
    void NotifyPhotoState();

    int m_iAdapter = 0; // position in the engine's device list
    uint16_t m_uiWidth = 1024;
    uint16_t m_uiHeight = 768;
    uint16_t m_uiRefreshRate = 60;
    int m_iWindowed = 0;
    int m_iVSync = 1;
    int m_iWideScreen = 1;
    bool m_bAntialias = false;
    int m_iLevel = 2; // 2 or 4
    std::vector<ResolutionEntry> m_entries;
    int m_iSelectedEntry = -1;
    PhotoUploadRequirements* m_pPhoto = nullptr;
    bool m_bPhotoWarning = true;
};

} // namespace Startdeck
