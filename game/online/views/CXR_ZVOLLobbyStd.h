// The standard lobby layout: the players table ("MOV_table", rows "BTN_row"/"BTN_your" with
// their number, level, name, time, readiness, voice and car brand, and a spectator's sector
// bars "MOV_sectors") over the row order, the free slots' numbers, the match's texts and
// pictures from the controller ("Controller/...", the local player's car among them), the
// head-to-head pair of a super special stage, the scrolling information line whose speed
// inputs 31 and 32 change, the chat plug-in, and the focus between the menu bar (0), the
// player list (1, "PLAYER_LIST") and the chat (2, "INVITE_FRIEND").
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "game/online/views/CXR_ZVOLLobbyBase.h"
#include "game/online/widgets/SpectatorSectorWidget.h"
#include "libs/text/TextEntry.h"

class ChatPlugin;
namespace Widgets {
class Bitmap;
class Label;
}

inline constexpr ZUN::TypeDescriptor kCXR_ZVOLLobbyStdTypeDescriptor{"CXR_ZVOLLobbyStd", &kCXR_ZVOLLobbyBaseTypeDescriptor};

class CXR_ZVOLLobbyStd : public CXR_ZVOLLobbyBase {
public:
    static constexpr const ZUN::TypeDescriptor& kType = kCXR_ZVOLLobbyStdTypeDescriptor;
    enum FocusMode : int32_t { kFocusMenu = 0, kFocusList = 1, kFocusChat = 2 };
    static constexpr uint32_t kFreeSlots = 16;
    static constexpr float kMaxScrollSpeed = 15.0f;
    static constexpr int32_t kInputSpeedUp = 31;
    static constexpr int32_t kInputSlowDown = 32;
    static constexpr const char* kScrollText = "TXT_stats_scroll";
    static constexpr const char* kTextColumns[] = {"TXT_num", "TXT_level", "TXT_level_num", "TXT_player", "TXT_best_time"};
    static constexpr const char* kImageColumns[] = {"IMG_ready", "IMG_mic", "IMG_carBrand"};
    // The sector bars of the sixteen rows, in the rows' own look and in the local player's.
    static constexpr uint32_t kSectorWidgets = 32;
    static constexpr const char* kSectorsName = "MOV_sectors";

    CXR_ZVOLLobbyStd(CXR_ZFlashFile* movie, const ZUN::TString& name, Widgets::View* parent);
    // The overlay's chat goes.
    ~CXR_ZVOLLobbyStd() override;
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    void OnShow() override;
    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    bool OnInputPress(const SInputMessage& message) override;
    int32_t OnTransition(CXR_ZTransitionSlot& slot) override;
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;
    void OnNotify(IObject* source, int32_t event, uintptr_t argument) override;

    // The focus moves as the layout's actions move it ("PLAYER_LIST", "INVITE_FRIEND",
    // "LEAVE"); true when the name was the layout's.
    bool HandleFocusAction(const char* name);
    void SpeedUpScroll();
    void SlowDownScroll();
    float GetScrollSpeed() const { return m_fScrollSpeed; }
    int32_t GetFocusMode() const { return m_iFocusMode; }
    bool IsHeadToHead() const { return m_bHeadToHead; }
    ChatPlugin& GetChat() { return *m_pChat; }
    SpectatorSectorWidget& GetSectors(uint32_t i) { return m_aSectors[i < kSectorWidgets ? i : kSectorWidgets - 1]; }
    const SpectatorSectorWidget& GetSectors(uint32_t i) const
    {
        return m_aSectors[i < kSectorWidgets ? i : kSectorWidgets - 1];
    }
    // How many of the sector widgets hold their row's "MOV_sectors" with its five bars.
    uint32_t CountBoundSectors() const;
    // Whether the free slot's number shows (false for a slot not in the movie).
    bool IsFreeSlotShown(uint32_t slot) const;
    // A free slot's number shows past the listed rows, within the match's places.
    static bool IsFreeSlot(uint32_t slot, uint32_t rows, uint32_t maxPlayers) { return rows <= slot && slot < maxPlayers; }
    // The local player's car as the page shows it: the picture name of "IMG_carlogo" (empty:
    // hidden) and the car's name.
    const std::string& GetShownCarLogo() const { return m_szShownCarLogo; }
    const TextLib::TextEntry& GetShownVehicle() const { return m_ShownVehicle; }
    // The lobby on screen (the last shown), none once it is gone.
    static const CXR_ZVOLLobbyStd* GetShown() { return s_pShown; }

private:
    void SetListActive(bool active);
    void SetListFocus(bool list);
    void OpenChat();
    void CloseChatInput();
    void ReturnToMenu();
    void ApplyScrollSpeed();
    void SetLabel(Widgets::Label* label, const TextLib::TextEntry& text);
    void ShowFreeSlots(uint32_t rows, uint32_t maxPlayers);
    void ShowCarLogo(const char* picture);

    std::unique_ptr<ChatPlugin> m_pChat;
    std::array<SpectatorSectorWidget, kSectorWidgets> m_aSectors;
    Widgets::Label* m_apFreeSlots[kFreeSlots] = {};
    bool m_abFreeSlotShown[kFreeSlots] = {};
    Widgets::Label* m_pStageName = nullptr;
    Widgets::Label* m_pRallyName = nullptr;
    Widgets::Label* m_pMode = nullptr;
    Widgets::Label* m_pStatus = nullptr;
    Widgets::Label* m_pDamages = nullptr;
    Widgets::Label* m_pPolicy = nullptr;
    Widgets::Label* m_pCar = nullptr;
    Widgets::Label* m_pScroll = nullptr;
    Widgets::Bitmap* m_pCarLogo = nullptr;
    std::string m_szShownCarLogo;
    TextLib::TextEntry m_ShownVehicle;
    static const CXR_ZVOLLobbyStd* s_pShown;
    Widgets::Widget* m_pSecondPlayer = nullptr;
    Widgets::Widget* m_pWaitingFor = nullptr;
    float m_fScrollSpeed = 0.0f;
    bool m_bHeadToHead = false;
    bool m_bSecondShown = false;
    bool m_bBackToList = false;
    bool m_bTableBuilt = false;
    int32_t m_iFocusMode = kFocusMenu;
};
