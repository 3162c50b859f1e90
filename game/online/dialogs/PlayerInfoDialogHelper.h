// The page's way to the player information dialog: one call opens it for a player (once:
// while it is open a second call posts nothing) or closes it, and a page that goes closes
// the dialog it still has open.
#pragma once
#include <cstdint>

#include "game/dialogs/AsyncMessageResponse.h"
#include "libs/genericlib/IMessageDispatcher.h"
#include "libs/plixplayer/Plugin.h"

class PlayerInfoDialogHelper : public CXR_ZPlugin {
public:
    static constexpr const char* kDialog = "ONLINE_PLAYER_INFO";

    // `dispatcher`: where the dialog goes (none: the program's at each call).
    explicit PlayerInfoDialogHelper(IMessageDispatcher* dispatcher = nullptr);
    ~PlayerInfoDialogHelper() override;
    PlayerInfoDialogHelper(const PlayerInfoDialogHelper&) = delete;
    PlayerInfoDialogHelper& operator=(const PlayerInfoDialogHelper&) = delete;

    // Show: posts the dialog for the player ("PLAYER_GUID", "RETRIEVE_STATS", "KILOMETERS",
    // and "PLAYER_NICK" when a nick is given) unless one is open. Hide: closes the open one.
    virtual void ShowPlayerInfo(bool show, bool kilometers, uint64_t player, bool retrieve, const char16_t* nick);
    // Open while its answer holder waits.
    bool IsOpen() const;
    // Where the next dialogs go (none: the program's at each call).
    void SetDispatcher(IMessageDispatcher* dispatcher) { m_pDispatcher = dispatcher; }
    uint64_t GetRequest() const { return m_uiRequest; }

private:
    IMessageDispatcher* Dispatcher() const;

    IMessageDispatcher* m_pDispatcher;
    AsyncMessageResponse m_response;
    uint64_t m_uiRequest = IMessageDispatcher::kNoRequest;
};
