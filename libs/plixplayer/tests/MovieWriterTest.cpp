/*
 * Checks the movie writer's output byte by byte and its refusals by message. Finish(false) gives
 * just the tags that were written, while Finish() first adds a labelled end frame. A refused call
 * leaves its reason in GetError, and from then on Finish gives an empty vector.
 */
#include "libs/plixplayer/tests/MovieTestSupport.h"

TEST(MovieWriter, WritesTheHeaderAndTagsByteForByte)
{
    MovieWriter w(640, 480, 25.0f);
    w.ShowFrame();
    // Numbers are little-endian: 0x80, 2 is 0x0280 = 640. A tag is a two-byte code, a four-byte
    // payload length and the payload, so ShowFrame takes 10 bytes and End 6.
    const std::vector<uint8_t> expected = {
        'P', 'X', 2, 0, 0, 0, 0, 0, 0,                                  // signature, version, reserved
        0, 0, 0, 0, 0, 0, 0, 0, 0x80, 2, 0, 0, 0xE0, 1, 0, 0,           // stage 0, 0, 640, 480
        0, 0, 0xC8, 0x41,                                               // 25 frames a second
        1, 0,                                                           // one frame
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                             // two triples, unknown: zeros
        0, 0,                                                           // no characters
        0, 0, 0, 0, 0, 0, 0, 0,                                         // two unknown words
        1, 0, 4, 0, 0, 0, 0, 0, 0, 0,                                   // ShowFrame 0
        0, 0, 0, 0, 0, 0,                                               // End
    };
    EXPECT_EQ(expected, w.Finish(false));
}

TEST(MovieWriter, EndsTheMainTimelineWithALabelledFrame)
{
    MovieWriter w(640, 480, 25.0f);
    w.ShowFrame();
    const std::vector<uint8_t> bytes = w.Finish();
    // FrameLabel "FRM_MOVIE_END", ShowFrame 1, End: the label starts (length + 22) bytes before the end.
    const std::string label = "FRM_MOVIE_END";
    // 13 characters, two bytes before them and the closing zero make 16. The 22 are the label's
    // 6-byte tag header, the 10-byte ShowFrame and the 6-byte End, so the label tag starts 38
    // bytes before the end.
    const size_t payload = label.size() + 3;
    ASSERT_GT(bytes.size(), payload + 22);
    const size_t at = bytes.size() - (payload + 22);
    EXPECT_EQ(43, bytes[at]);
    EXPECT_EQ(payload, bytes[at + 2]);
    EXPECT_EQ(std::string(label), std::string(reinterpret_cast<const char*>(&bytes[at + 8])));
    // The frame count follows 9 signature bytes, 16 stage bytes and 4 rate bytes: offset 29.
    EXPECT_EQ(2, bytes[29]) << "two frames in the header";
}

TEST(MovieWriter, RefusesWhatThePlayerWouldMisread)
{
    struct Case {
        const char* what;
        bool (*write)(MovieWriter&);
        const char* error;
    };
    const Case cases[] = {
        {"unknown id", [](MovieWriter& w) { return w.PlaceObject(4, 1, MovieWriter::Matrix()); },
         "a placement shows character 4, which is not defined before"},
        {"label on frame 0", [](MovieWriter& w) { return w.FrameLabel("Start"); }, "label \"Start\" is on the first frame"},
        {"long label",
         [](MovieWriter& w) {
             // Without this frame the label would be refused for standing on the first frame, not
             // for its length.
             w.ShowFrame();
             return w.FrameLabel("SixteenCharsLong");
         },
         "is not 1 to 15 characters"},
        {"long name",
         [](MovieWriter& w) {
             // The shape must exist, or the placement fails on the unknown character before its
             // name matters.
             w.DefineShape(1, 0, 0, 1, 1, 0);
             MovieWriter::Place p;
             p.character = 1;
             p.name = "lt_PC_TwentyFourCharactersLong";
             return w.PlaceObject2(p);
         },
         "longer than 23 characters after its prefixes"},
        {"long jump label", [](MovieWriter& w) { return w.DoAction(MovieActions().GoToLabel("SixteenCharsLong")); },
         "longer than 15 characters"},
        {"twice", [](MovieWriter& w) { return w.DefineSound(2, "A") && w.DefineSound(2, "B"); },
         "character 2 is defined twice"},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh writer, as one refusal spoils the whole movie.
        MovieWriter w(640, 480, 30.0f);
        EXPECT_FALSE(c.write(w)) << c.what;
        EXPECT_NE(std::string::npos, w.GetError().find(c.error)) << c.what << ": " << w.GetError();
        EXPECT_TRUE(w.Finish().empty()) << c.what;
    }
    MovieWriter fits(640, 480, 30.0f);
    fits.DefineShape(1, 0, 0, 1, 1, 0);
    MovieWriter::Place p;
    p.character = 1;
    p.name = "lt_PC_TwentyThreeCharactersLo"; // 23 after "lt_PC_"
    EXPECT_TRUE(fits.PlaceObject2(p)) << fits.GetError();
}
