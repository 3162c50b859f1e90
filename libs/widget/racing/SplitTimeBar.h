// The split-time bar of the HUD: a vertical bar of the stage's sectors (each filled as the
// player drives it, in the colour of the result), separators between them, and markers of
// up to sixteen opponents placed along it between the bar's start and end objects.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "libs/text/TextEntry.h"
#include "libs/widget/ClippedImage.h"
#include "libs/widget/Image.h"
#include "libs/widget/Label.h"
#include "libs/widget/Widget.h"
#include "platform/engine/Math.h"
#include "platform/engine/String.h"

namespace Widgets::Racing {

class SplitTimeBar : public Widget {
public:
    static constexpr int kSectorSlots = 5;
    static constexpr int kSeparators = 4;
    static constexpr int kMarkers = 16;
    // Not seen yet in the movie.
    static constexpr float kUnseen = -1.0f;

    // An opponent's marker and its position text.
    struct Marker {
        Image image;
        Label label;
    };

    explicit SplitTimeBar(const char* name = nullptr);
    ~SplitTimeBar() override;

    // The sector bars and gradients (each clipped to nothing and moved to its sector), the
    // separators, the markers, then the bar's end, the plain widget and its start.
    bool OnOffer(CXR_ZPlacedObj* object) override;

    // The caller writes the sector count first. Names and shows the parts, computes the
    // sector scale (a count of 0 is taken as one sector).
    void Setup(uint32_t playerIndex);
    void SetSectors(uint32_t sectors) { m_uiSectors = sectors; }
    // The whole sector in a colour.
    void CompleteSector(uint32_t sector, uint32_t colour);
    void SetSectorProgress(uint32_t sector, float fraction);
    // Every sector in the colour with nothing filled; markers hidden and back at 0.
    void Reset(uint32_t colour);
    void SetMarkerVisible(int marker, bool visible);
    void SetMarkerText(int marker, const TextLib::TextEntry& text);
    void SetMarkerColour(int marker, uint32_t colour);
    void SetPlayerColour(uint32_t colour) { SetMarkerColour(int(m_uiPlayerIndex), colour); }
    void SetPlayerMarkerName(const char* name);
    void SetPlainWidgetName(const char* name);
    // Ignored until both bar ends were seen.
    void SetMarkerPosition(int marker, float y);
    void MoveMarker(int marker, uint32_t sector, float fraction);

    float GetSectorScale() const { return m_fSectorScale; }
    uint32_t GetSectors() const { return m_uiSectors; }
    uint32_t GetPlayerIndex() const { return m_uiPlayerIndex; }
    float GetBarEnd() const { return m_fBarEnd; }
    float GetBarStart() const { return m_fBarStart; }
    // Null before the set-up.
    ClippedImage* GetSectorBar(int i) { return m_aBars[i].get(); }
    ClippedImage* GetGradientBar(int i) { return m_aGradients[i].get(); }
    Widget* GetSeparator(int i) { return m_aSeparators ? &m_aSeparators[i] : nullptr; }
    Marker* GetMarker(int i) { return m_aMarkers && i >= 0 && i < kMarkers ? &m_aMarkers[i] : nullptr; }
    const ZUN::GMatrix& GetSectorTransform(int i) const { return m_aTransforms[i]; }
    Widget& GetPlainWidget() { return m_oPlain; }
    const char* GetPlayerMarkerName() const { return m_sPlayerMarkerName.c_str(); }
    const char* GetPlainWidgetName() const { return m_sPlainWidgetName.c_str(); }

    // The split-time controller's record of what it drew (kept whether bound or not); each
    // operation also draws it on the movie: a sector's fill and colour on its bar, a bar on
    // its marker (the player's bar on the player's marker, the others on the opponents'
    // markers in their order).
    static constexpr int kMaxSectors = 16;
    static constexpr int kMaxBars = 21;
    struct Sector {
        float fill = 0.0f;
        uint32_t colour = 0;
    };
    struct Bar {
        bool shown = false;
        int32_t sector = 0;
        float ratio = 0.0f;
        uint32_t colour = 0;
        TextLib::TextEntry name;
        bool named = false;
    };
    // Which of the controller's bars is the player's (0 until told). Another one hides the
    // markers: each bar is drawn again on its own.
    void SetPlayerBar(int bar);
    int GetPlayerBar() const { return m_iPlayerBar; }
    // The marker a bar is drawn on; -1 for none (the player's bar when the set-up gave every
    // marker to the opponents, or a bar past the markers).
    int MarkerOfBar(int bar) const;
    void ResetSectors(uint32_t colour);
    void FillSector(int sector, float ratio);
    void ColourSector(int sector, uint32_t colour);
    void HideBar(int i);
    void PlaceBar(int i, int sector, float ratio);
    void SetBarName(int i, const TextLib::TextEntry& name);
    void SetBarColour(int i, uint32_t colour);
    const Sector& GetSector(int s) const { return m_aSectors[s]; }
    const Bar& GetBar(int i) const { return m_aRecordBars[i]; }
    uint32_t GetResetCount() const { return m_uiResets; }

private:
    float m_fSectorScale = 5.0f;
    uint32_t m_uiSectors = 1;
    std::unique_ptr<Widget[]> m_aSeparators;
    std::unique_ptr<ClippedImage> m_aBars[kSectorSlots];
    std::unique_ptr<ClippedImage> m_aGradients[kSectorSlots];
    ZUN::GMatrix m_aTransforms[kSectorSlots];
    Widget m_oBarEnd{"IMG_bar_end"};
    Widget m_oBarStart{"IMG_bar_start"};
    Widget m_oPlain;
    std::unique_ptr<Marker[]> m_aMarkers;
    ZUN::TFixedStringA<33> m_sPlayerMarkerName;
    ZUN::TFixedStringA<33> m_sPlainWidgetName;
    float m_fBarEnd = kUnseen;
    float m_fBarStart = kUnseen;
    uint32_t m_uiPlayerIndex = 0;

    Sector m_aSectors[kMaxSectors];
    Bar m_aRecordBars[kMaxBars];
    int m_iPlayerBar = 0;
    uint32_t m_uiResets = 0;
};

} // namespace Widgets::Racing
