// The lobby's players as list rows, one per player of the online manager's current session in
// the match maker's order: the number, the level, the name and the time or points as texts,
// the readiness, voice and car brand (and the driver's car and the connection) as pictures.
// One player's record is cached at a time, so the five texts and five pictures of a row copy
// the session's record once.
#pragma once
#include <cstdint>

#include "game/gamedata/online/PlayerGameData.h"
#include "game/online/models/SpectatorSectorFillerModel.h"
#include "libs/onlinelib/PlayerData.h"
#include "libs/widget/PTK_ListModel.h"

namespace ONLINE {
class OnlineManagerBase;
class OnlineSessionBase;
}

class PTK_OLPlayersListModel : public PTK_ListModel {
public:
    // The text columns as the lobby binds them.
    enum TextColumn : uint32_t { kTextNumber = 0, kTextLevel, kTextLevelNumber, kTextName, kTextTime, kTextColumns };
    // The picture columns (the lobby binds the first three).
    enum ImageColumn : uint32_t { kImageStatus = 0, kImageVoice, kImageCarBrand, kImageCar, kImageConnection };
    // The row look of the local player's row ("BTN_your").
    static constexpr int32_t kOwnRowState = 5;

    // A player's status while he races.
    static constexpr int32_t kStatusRacing = 7;
    // The level shown for a player whose short statistics are not known (yet).
    static constexpr const char* kUnknownLevelText = "OL_LEVEL_UNKNOWN";
    // The time column of a rally or championship player without a time yet.
    static constexpr const char* kNoTimeText = "OL_LOBBY_NO_TIME";
    // The colours of a spectator's sector bars: a sector done, the one being driven, one to come.
    static constexpr SpectatorSectorFillerModel::Colour kSectorDone{150, 191, 7, 255};
    static constexpr SpectatorSectorFillerModel::Colour kSectorDriven{180, 8, 8, 255};
    static constexpr SpectatorSectorFillerModel::Colour kSectorToCome{128, 128, 128, 255};
    static constexpr uint8_t kSectorStateToCome = 2;

    // `manager`: the manager whose session is listed (none: the process's at each call).
    explicit PTK_OLPlayersListModel(ONLINE::OnlineManagerBase* manager = nullptr);

    void SetHeadToHead(bool on) { m_bHeadToHead = on; }
    bool IsHeadToHead() const { return m_bHeadToHead; }
    // The lobby rebuilt its list: the next request reads the session again.
    void Invalidate() { m_bCacheValid = false; }
    // The row's player into the cache; false without a session, past the players, or for a
    // player the session has no record of.
    bool SelectRow(int32_t row);
    // How often a player's record was copied into the cache.
    uint32_t GetCacheFills() const { return m_uiCacheFills; }

    int32_t GetFirst() const override { return 0; }
    int32_t GetLast() const override;
    int32_t GetRowState(int32_t row) override;
    int32_t HasTextColumns() const override { return 1; }
    int32_t HasImageColumns() const override { return 1; }
    bool GetText(int32_t row, uint32_t column, TextLib::TextEntry* out) override;
    bool GetImage(int32_t row, uint32_t column, ZUN::CObjectId* out) override;
    // The row's sector bars: while the local player spectates, a racing player without a result
    // has the sector model with his five sectors' states (before the race's first word, every
    // sector to come); any other row has none.
    PTK_ListModel* GetSubModel(int32_t row, uint32_t column) override;
    const SpectatorSectorFillerModel& GetSectors() const { return m_oSectors; }

    // The picture name of the status column for a player status (voting aside).
    static const char* StatusPicture(int32_t status, bool headToHead, bool hasResult);
    static const char* VoicePicture(int32_t voiceState);

private:
    ONLINE::OnlineSessionBase* Session() const;
    // The session lists its players (lobby, or a race being started).
    static bool IsListing(const ONLINE::OnlineSessionBase& session);
    // Whether the race has told the player's result.
    static bool HasResult(ONLINE::OnlineSessionBase& session, uint64_t player);

    ONLINE::OnlineManagerBase* m_pManager;
    ONLINE::PlayerData m_oCached;
    // The session's game data of the cached player (none: the session has none for him).
    const ONLINE::PlayerGameData* m_pCachedGame = nullptr;
    uint64_t m_uiCachedId = 0;
    bool m_bCacheValid = false;
    bool m_bHeadToHead = false;
    uint32_t m_uiCacheFills = 0;
    SpectatorSectorFillerModel m_oSectors;
};
