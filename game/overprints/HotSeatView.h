// The main HUD of a hot-seat party stage: the single stage's strip and standings (each
// player's row in the player's colour, each bar in its provider's colour), with the name of
// the player at the wheel ("TXT_player_name"), the player's picture ("IMG_player") and the
// hot-seat block "MOV_hot_seat", always shown.
#pragma once
#include "game/overprints/FlagImage.h"
#include "game/overprints/SingleStageView.h"
#include "libs/widget/Label.h"

class HotSeatView : public SingleStageView {
public:
    explicit HotSeatView(CXR_ZFlashFile* movie);

    bool OnObjectEvent(CXR_ZPlacedObj* object) override;
    // The single stage's set-up, the picture of the player at the wheel (the icon of the
    // target's player configuration), then every bar in its provider's colour.
    void Setup(const GameData::OverprintConfig* config) override;
    void ApplyVideoOptions() override;

    Widgets::Label& GetPlayerName() { return m_oPlayerName; }
    FlagImage& GetPlayerPicture() { return m_oPlayerPicture; }
    Widgets::Widget& GetHotSeatBlock() { return m_oHotSeat; }

protected:
    // The player at the wheel is the target: its name among the field's.
    void OnNamesFilled() override;

private:
    Widgets::Label m_oPlayerName;
    // Drawn as the flag is: the movie's own picture until the player's icon is named.
    FlagImage m_oPlayerPicture;
    Widgets::Widget m_oHotSeat;
};
