// A stage's surfaces measured on its centre line between its start gate and its finish, as
// the database's terrain shares: the metres of each surface in the order the road meets them,
// the ground's material where a piece names none, and whole percentages that add up to 100.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "libs/collisionlib/TrackCentreLine.h"
#include "tools/trackgen/SurfaceShares.h"

namespace {

using CollisionLib::TrackCentreLine;

struct Expected {
    std::string surface;
    double metres;
    int percent;
};

TEST(SurfaceShares, EachSurfaceOfAHandMadeLineGetsItsMetresAndItsShare)
{
    const struct Case {
        const char* what;
        const char* line;
        float start, finish;
        double length;
        std::vector<Expected> shares;
    } cases[] = {
        {"one surface all along: the ground's, a piece naming none", "ground GRAVEL 60 20\nstraight 500\n", 0.0f, 500.0f,
         500.0, {{"GRAVEL", 500.0, 100}}},
        // The grid's 100 m before the start gate and the run-out's 100 m past the finish are
        // not the stage's.
        {"two surfaces between the gate and the finish",
         "straight 100\nstraight 600\nsurface GRAVEL\nstraight 300\nstraight 100\n", 100.0f, 1000.0f, 900.0,
         {{"TARMAC", 600.0, 67}, {"GRAVEL", 300.0, 33}}},
        // An arc's length is its radius by the angle turned: 100 m x pi / 2.
        {"an arc of mud between tarmac, met again after it",
         "straight 400\nsurface MUD\narc 100 90\nsurface TARMAC\nstraight 442.9204\n", 0.0f, 1000.0f, 1000.0,
         {{"TARMAC", 842.9204, 84}, {"MUD", 157.0796, 16}}},
        // Rounded down, 33 + 33 + 33 and the point left to the largest remainder: the last
        // surface's 33.34 %.
        {"three thirds, the point left to the largest remainder",
         "straight 333.3\nsurface GRAVEL\nstraight 333.3\nsurface SNOW\nstraight 333.4\n", 0.0f, 1000.0f, 1000.0,
         {{"TARMAC", 333.3, 33}, {"GRAVEL", 333.3, 33}, {"SNOW", 333.4, 34}}},
        // A stretch of 0.6 % shows at 1 %, its remainder above the longer surface's 0.4.
        {"a short stretch rounded up to a whole percent", "straight 994\nsurface MUD\nstraight 6\n", 0.0f, 1000.0f,
         1000.0, {{"TARMAC", 994.0, 99}, {"MUD", 6.0, 1}}},
        {"a finish past the line's end measures to its end", "straight 300\n", 0.0f, 5000.0f, 300.0, {{"TARMAC", 300.0, 100}}},
    };
    for (const Case& c : cases) {
        TrackCentreLine line;
        std::string error;
        ASSERT_TRUE(line.Parse(c.line, &error)) << c.what << ": " << error;
        SurfaceShares shares;
        shares.Measure(line, c.start, c.finish);
        EXPECT_NEAR(shares.Length(), c.length, 0.01) << c.what;
        ASSERT_EQ(shares.Shares().size(), c.shares.size()) << c.what << "\n" << shares.Text();
        int sum = 0;
        for (size_t i = 0; i < c.shares.size(); ++i) {
            EXPECT_EQ(shares.Shares()[i].surface, c.shares[i].surface) << c.what;
            EXPECT_NEAR(shares.Shares()[i].metres, c.shares[i].metres, 0.01) << c.what << ": " << c.shares[i].surface;
            EXPECT_EQ(shares.Shares()[i].percent, c.shares[i].percent) << c.what << ": " << c.shares[i].surface;
            sum += shares.Shares()[i].percent;
        }
        EXPECT_EQ(sum, 100) << c.what;
    }
}

// What trackgen prints, which the sample's build reads into the database's stages.
TEST(SurfaceShares, TheTextGivesTheLengthThenEachSurface)
{
    TrackCentreLine line;
    std::string error;
    ASSERT_TRUE(line.Parse("straight 250\nsurface GRAVEL\nstraight 750\n", &error)) << error;
    SurfaceShares shares;
    shares.Measure(line, 0.0f, 1000.0f);
    EXPECT_EQ(shares.Text(), "length 1000.0\nTARMAC 250.0 25\nGRAVEL 750.0 75\n");
    // A finish before the start measures nothing.
    shares.Measure(line, 600.0f, 100.0f);
    EXPECT_EQ(shares.Text(), "length 0.0\n");
}

} // namespace
