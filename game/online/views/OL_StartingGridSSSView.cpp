/*
 * Puts the points and car brands of two players on the grid page each time DeliverExtra is called.
 * Points are refreshed on every call, while the brand pictures are set on the first one only.
 */
#include "game/online/views/OL_StartingGridSSSView.h"

#include <string>

#include "libs/genericlib/MetadataQuery.h"
#include "libs/text/TextEntry.h"
#include "platform/engine/String.h"

namespace {

TextLib::TextEntry Number(int32_t value)
{
    // The digits and minus sign are ASCII, so copying char by char gives valid UTF-16: -12 becomes
    // u"-12".
    const std::string digits = std::to_string(value);
    TextLib::TextEntry text;
    text.SetText(std::u16string(digits.begin(), digits.end()));
    return text;
}

} // namespace

void OL_StartingGridSSSView::DeliverExtra(const MetadataQuery& controller)
{
    SetLabelText("MOV_pts_P1/TXT_num", Number(controller.GetItemInt("P1Pts", 0)));
    SetLabelText("MOV_pts_P2/TXT_num", Number(controller.GetItemInt("P2Pts", 0)));
    const bool scores = controller.GetItemBool("ShowScores2P", 0);
    SetWidgetVisible("MOV_pts_P1", scores);
    SetWidgetVisible("MOV_pts_P2", scores);
    if (m_bLogosLoaded) return;
    // Set before the names are read, so a first delivery without logos is not tried again.
    m_bLogosLoaded = true;
    // Each car shows its brand, loaded with the page and kept while it stands; two cars of
    // one brand share the one picture.
    const char* first = controller.GetItemString("P1Logo", 0);
    const char* second = controller.GetItemString("P2Logo", 0);
    if (first && *first) AddTexture(first);
    // The null test on first comes before the comparison, which ignores case so that two spellings
    // of one name load once.
    if (second && *second && !(first && ZUN::EqualsNoCaseAscii(first, second))) AddTexture(second);
    ShowPicture("IMG_carlogo_P1", first);
    ShowPicture("IMG_carlogo_P2", second);
}
