// Who joins and who leaves an online match, shown one after the other on the online
// overprint: up to 16 messages wait, each shown by the message clip playing it through with
// the player's name and the "connect" or "disconnect" picture.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

#include "libs/text/TextEntry.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"

class OLMessageOverprint : public Widgets::Widget {
public:
    static constexpr size_t kCapacity = 16;
    // The kind of a join; every other kind is a leave.
    static constexpr int32_t kConnected = 7;

    // `name`: the message clip the overprint binds.
    explicit OLMessageOverprint(const char* name);

    // Queues a message; dropped when 16 wait already.
    void Add(int32_t kind, const TextLib::TextEntry& text);
    // Empties the queue and the shown name.
    void Reset();
    size_t GetQueuedCount() const { return m_uiCount; }

    // Once per frame: when the bound clip has played its message through and messages wait,
    // the next one is shown and the clip plays it.
    void Update(float dt) override;
    uint8_t NeedsUpdate() override { return 1; }
    // Shows the next waiting message: its name on "TXT_player", "MOV_connect" for a join or
    // "MOV_disconnect" for a leave (the other hidden) playing "FRM_start". False when none waits.
    bool ShowNext();

    Widgets::Label& GetPlayerLabel() { return m_oPlayer; }
    Widgets::Widget& GetConnectClip() { return m_oConnect; }
    Widgets::Widget& GetDisconnectClip() { return m_oDisconnect; }

private:
    struct Slot {
        TextLib::TextEntry text;
        int32_t kind = 0;
    };
    // Whether the bound clip's timeline still runs.
    bool IsClipPlaying() const;

    std::array<Slot, kCapacity> m_aSlots;
    size_t m_uiRead = 0;
    size_t m_uiWrite = 0;
    size_t m_uiCount = 0;
    // A message is on screen: the next waits until the clip stops.
    bool m_bShown = false;
    Widgets::Label m_oPlayer{"TXT_player"};
    Widgets::Widget m_oDisconnect{"MOV_disconnect"};
    Widgets::Widget m_oConnect{"MOV_connect"};
};
