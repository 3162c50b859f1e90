// The credits page's view: 25 lines, each a title label "TXT_tit_riga%02d" (rows of depth 0
// and 1) and a normal label "TXT_riga%02d", scroll up by one line height (30 units of movie
// space) every "RowScrollingTime" seconds; each time a line height has passed it asks the
// controller for the next row ("FILL_NEW_ROWS" true; false for the previous one when the
// scroll runs backwards). The middle line's row starts and stops the page's pictures.
#pragma once
#include <array>
#include <cstdint>

#include "game/menu/views/FrontEndViewDescriptors.h"
#include "game/menu/views/RegistryPathReader.h"
#include "libs/widget/View.h"

struct CreditsRow;

namespace Widgets {
class Label;
} // namespace Widgets

class CreditsView : public Widgets::View {
public:
    static constexpr const ZUN::TypeDescriptor& kType = FrontEnd::kCreditsViewType;
    static constexpr int32_t kLines = 25;
    // The line the page starts on: the first page ends with the first rows.
    static constexpr int32_t kInitialFirst = 6;
    // A line's height in movie space.
    static constexpr float kLineHeight = 30.0f;

    CreditsView(CXR_ZFlashFile* movie, const ZUN::TString& name, View* parent);
    const ZUN::TypeDescriptor* GetTypeDescriptor() const override { return &kType; }

    // Finds the 50 labels and hides them.
    void OnShow() override;
    // "FRM_NAV_EN" (after the base): the line count and the first row go to the controller.
    int32_t OnFrameLabel(const char* label) override;
    // Scrolls by dt; each line height passed asks for a row.
    void Update(float dt) override;
    // The rows into the lines, the pictures of the middle line's row.
    void ReceiveData(ZUN::CXR_MetadataRegistryContext* context) override;

    // The scroll within the current line (0 to 30) and the row time the view divides by.
    float GetOffset() const { return m_fOffset; }
    float GetRowScrollingTime() const { return m_fRowScrollingTime; }
    Widgets::Label* GetTitleLabel(int32_t line) const { return m_aTitles[size_t(line)]; }
    Widgets::Label* GetRowLabel(int32_t line) const { return m_aRows[size_t(line)]; }

private:
    void ShowRow(int32_t line, const CreditsRow* row);
    void RunPictures(const CreditsRow& row);
    void PlaceLabels();

    std::array<Widgets::Label*, kLines> m_aTitles{};
    std::array<Widgets::Label*, kLines> m_aRows{};
    // Where each label sits in the movie before the scroll moves it (x, y).
    float m_fOffset = 0.0f;
    float m_fRowScrollingTime = 1.0f;
    FrontEnd::RegistryPathReader m_reader;
};
