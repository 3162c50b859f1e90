// A spectator's sector bars take the colours of the row's sector states; without a sector
// model they keep theirs, and the bars bind their own movie objects first.
#include <gtest/gtest.h>

#include "game/online/models/SpectatorSectorFillerModel.h"
#include "game/online/widgets/SpectatorSectorWidget.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/widget/PTK_DefaultListModel.h"

// Named: the test sources share one unity file.
namespace SpectatorSectorTest {

// The colour a widget was given (its additive transform), or 0 for its own colours.
uint32_t Shown(const Widgets::Widget& widget)
{
    const auto& c = widget.GetColorTransform();
    if (c.mul[0] != 0) return 0;
    return (uint32_t(uint16_t(c.add[3])) << 24) | (uint32_t(c.add[0]) << 16) | (uint32_t(c.add[1]) << 8) |
           uint32_t(c.add[2]);
}

// A placed object of the row's movie, by its name.
struct NamedObject : CXR_ZPlacedObj {
    NamedObject(const char* name, CXR_ZDisplayList& list) : CXR_ZPlacedObj(1, nullptr, &list) { SetInstanceName(name); }
};

SpectatorSectorFillerModel LobbyColours()
{
    SpectatorSectorFillerModel model;
    model.SetColour(0, {150, 191, 7, 255});
    model.SetColour(1, {180, 8, 8, 255});
    model.SetColour(2, {128, 128, 128, 255});
    return model;
}

TEST(SpectatorSector, EachBarTakesTheColourOfItsSectorsState)
{
    SpectatorSectorFillerModel model = LobbyColours();
    const uint8_t states[] = {0, 0, 1, 2, 2};
    for (uint32_t i = 0; i < 5; ++i) model.SetSectorState(i, states[i]);
    SpectatorSectorWidget bars;
    bars.Fill(0, &model, nullptr);
    const uint32_t want[] = {0xFF96BF07u, 0xFF96BF07u, 0xFFB40808u, 0xFF808080u, 0xFF808080u};
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(Shown(bars.GetBar(i)), want[i]) << "bar " << i;
    EXPECT_EQ(model.GetLast(), -1) << "as a list it is empty";
}

TEST(SpectatorSector, WithoutASectorModelTheBarsKeepTheirColours)
{
    SpectatorSectorFillerModel model = LobbyColours();
    model.SetSectorState(0, 1);
    SpectatorSectorWidget bars;
    bars.Fill(0, &model, nullptr);
    PTK_DefaultListModel other;
    bars.Fill(0, &other, nullptr);
    bars.Fill(0, nullptr, nullptr);
    EXPECT_EQ(Shown(bars.GetBar(0)), 0xFFB40808u);
    model.SetSectorState(9, 2);
    model.SetColour(7, {1, 2, 3, 4});
    EXPECT_EQ(model.GetSectorColour(4).ToArgb(), 0xFF96BF07u) << "out of range is ignored";
}

TEST(SpectatorSector, TheBarsBindTheirOwnMovieObjects)
{
    CXR_ZDisplayList list(nullptr, nullptr);
    NamedObject bar("IMG_bar_03", list);
    NamedObject other("IMG_elsewhere", list);
    SpectatorSectorWidget bars;
    EXPECT_TRUE(bars.OnOffer(&bar));
    EXPECT_TRUE(bars.GetBar(3).IsBound());
    EXPECT_FALSE(bars.GetBar(0).IsBound());
    EXPECT_FALSE(bars.OnOffer(&other));
}

} // namespace SpectatorSectorTest
