/*
 * Builds small movies byte by byte, each with one defect, and checks how the player answers.
 * Defects in the header or in the tag structure must make the open fail, with an error that gives
 * the file name and the byte offset. Defects inside a payload must let the movie open and show up
 * as reports once Parse reads the tag, with the rest of the movie still usable. The helpers nest
 * from the inside out: Header gives the first bytes, Tag and Frame append to them, and End closes
 * the stream.
 */
#include <cmath>
#include <limits>

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/Bitmap.h"
#include "libs/plixplayer/CharacterMng.h"
#include "libs/plixplayer/DisplayList.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/MovieBytes.h"
#include "libs/plixplayer/PlacedObj.h"
#include "libs/plixplayer/ZBinParser.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

// A header for a movie whose tags follow, with a frame rate and character count.
std::vector<uint8_t> Header(float rate = 30.0f, uint16_t characters = 10)
{
    // The fields add up to the 53-byte header: signature at 0, version at 2, the rectangle's four
    // floats at 9, frame rate at 25, six 16-bit values from 31, character count at 43 and two
    // 32-bit values from 45. The tests' expected offsets and their direct byte edits depend on
    // this layout, so the first tag starts at 53.
    MovieBytes b;
    b.U8('P').U8('X').U16(2).U8(0).U32(0).Rect(0, 0, 1280, 720).Float(rate).U16(1);
    for (int i = 0; i < 6; ++i) b.U16(0);
    b.U16(characters).U32(0).U32(0);
    return b.Get();
}

// Appends a 6-byte tag header and the payload to a copy of the stream. The length is taken from
// the payload, so it is always right; a case that needs a false length writes its bytes by hand.
std::vector<uint8_t> Tag(std::vector<uint8_t> to, uint16_t code, const std::vector<uint8_t>& payload)
{
    MovieBytes b;
    b.Raw(to).U16(code).U32(uint32_t(payload.size())).Raw(payload);
    return b.Get();
}

std::vector<uint8_t> End(std::vector<uint8_t> to) { return Tag(std::move(to), 0, {}); }

// Appends a tag 1 with a 4-byte payload, 10 bytes in all: after a bare header the stream then ends
// at 63.
std::vector<uint8_t> Frame(std::vector<uint8_t> to, uint32_t n = 0)
{
    MovieBytes b;
    b.U32(n);
    return Tag(std::move(to), 1, b.Get());
}

// Expects the open to fail, which a key of 0 shows, and returns the error as a copy because the
// player is destroyed on return.
std::string OpenError(const std::vector<uint8_t>& bytes)
{
    CXR_ZPlayer player;
    const int32_t key = player.OpenMovieImage("Menu\\Bad.mwf", bytes.data(), bytes.size(), true);
    EXPECT_EQ(0, key);
    return player.GetLastError();
}

} // namespace

TEST(BadInput, BrokenStructureFailsOpenWithTheOffset)
{
    std::vector<uint8_t> wrongSignature = End(Header());
    wrongSignature[1] = 'Y';
    std::vector<uint8_t> wrongVersion = End(Header());
    // Byte 2 is the low byte of the little-endian version, so the parser reads 3.
    wrongVersion[2] = 3;
    std::vector<uint8_t> tagPastEnd = Header();
    {
        MovieBytes b;
        b.Raw(tagPastEnd).U16(1).U32(100).U32(0);
        tagPastEnd = b.Get();
    }
    // The sprite's payload starts at 59 and its nested tags at 63, after the id and frame count.
    // One 10-byte tag takes the stream to 73, where the payload stops and the End tag is missed.
    MovieBytes sprite; // a sprite whose nested stream has no End inside its tag
    sprite.U16(5).U16(1).U16(1).U32(4).U32(0);
    // Here the nested tag at 63 claims 40 bytes while only 4 remain in the sprite.
    MovieBytes nestedPast; // a nested tag running past the sprite's own payload
    nestedPast.U16(5).U16(1).U16(1).U32(40).U32(0);
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        const char* error;
    };
    // The 52 zero bytes also lack the signature, so the first case shows that the length is
    // checked before it. NaN needs its own case because every ordered comparison with it is false,
    // so a plain test for zero or less would let it through.
    const Case cases[] = {
        {"short", std::vector<uint8_t>(52, 0), "offset 0: the file has 52 bytes, fewer than its 53-byte header"},
        {"signature", wrongSignature, "offset 0: the signature is not \"PX\""},
        {"version", wrongVersion, "offset 2: format version 3, not 2"},
        {"no end", Frame(Header()), "offset 63: the tags end without an End tag"},
        {"tag past the end", tagPastEnd, "offset 53: tag 1 of 100 bytes runs past the end of its stream"},
        {"sprite without end", End(Tag(Header(), 39, sprite.Get())), "offset 73: a sprite's tags end without an End tag"},
        {"nested past", End(Tag(Header(), 39, nestedPast.Get())),
         "offset 63: tag 1 of 40 bytes runs past the end of its stream"},
        {"rate zero", End(Header(0.0f)), "offset 25: the frame rate is not a finite positive number"},
        {"rate negative", End(Header(-30.0f)), "offset 25"},
        {"rate nan", End(Header(std::numeric_limits<float>::quiet_NaN())), "offset 25"},
        {"rate infinite", End(Header(std::numeric_limits<float>::infinity())), "offset 25"},
    };
    for (const Case& c : cases) {
        const std::string error = OpenError(c.bytes);
        EXPECT_NE(std::string::npos, error.find("Menu\\Bad.mwf")) << c.what << ": " << error;
        EXPECT_NE(std::string::npos, error.find(c.error)) << c.what << ": " << error;
    }
}

TEST(BadInput, SpritesNestedTooDeepFailOpen)
{
    // Each sprite's stream holds the next sprite, twenty deep.
    MovieBytes payload;
    // The innermost sprite, id 20, holds only an End tag. Each pass wraps the payload in another
    // sprite's stream with correct lengths and its own End, so depth is the only thing wrong with
    // the file.
    payload.U16(20).U16(1).U16(0).U32(0);
    for (uint16_t id = 19; id >= 1; --id) {
        MovieBytes outer;
        outer.U16(id).U16(1).U16(39).U32(uint32_t(payload.Size())).Raw(payload.Get()).U16(0).U32(0);
        payload = outer;
    }
    const std::string error = OpenError(End(Tag(Header(), 39, payload.Get())));
    EXPECT_NE(std::string::npos, error.find("sprites nest deeper than 16")) << error;
}

TEST(BadInput, BadPayloadsAreReportedAndSkipped)
{
    MovieBytes negative;
    negative.U16(7).U16(0xFFFF).U8('x').U16(4).U16(4); // a bitmap whose name has length -1
    MovieBytes unterminated;
    unterminated.U16(8).U16(3).U8('a').U8('b').U8('c').U16(4).U16(4);
    MovieBytes truncated; // PlaceObject2 with a matrix flag and no matrix
    truncated.U8(0x06).U16(1).U16(9);
    MovieBytes modify; // PlaceObject2 without a character at an empty depth
    modify.U8(0x04).U16(40).Matrix(1, 1, 0, 0, 0, 0);
    MovieBytes zero;
    zero.U16(0).String("T").U16(1).U16(1);
    MovieBytes actions; // a Stop, an unknown code, then a Play that is dropped
    actions.U8(0x07).U8(0x33).U8(0x06).U8(0);
    struct Case {
        uint16_t code;
        std::vector<uint8_t> payload;
        const char* report;
    };
    // The tag under test is the first one, so its payload starts at 53 + 6 = 59. The action case
    // says 60 because the unknown code is the second byte of its list.
    const Case cases[] = {
        {6, negative.Get(), "offset 59: tag 6: a field lies past"},
        {6, unterminated.Get(), "offset 59: tag 6: a field lies past"},
        {26, truncated.Get(), "offset 59: tag 26: a field lies past its 5-byte payload"},
        {26, modify.Get(), "offset 59: tag 26 modifies depth 40, which is empty"},
        {6, zero.Get(), "offset 59: tag 6 defines character id 0"},
        {12, actions.Get(), "offset 60: unknown action code 0x33: the rest of its list is dropped"},
    };
    for (const Case& c : cases) {
        CXR_ZPlayer player;
        CXR_ZFlashFile* movie = Open(player, End(Frame(Tag(Header(), c.code, c.payload))), nullptr, "Menu\\Bad.mwf");
        ASSERT_NE(nullptr, movie);
        // Opening checked only the tags' bounds; the payload is first read here, so the report
        // can't be expected earlier.
        movie->GetParser()->Parse(nullptr);
        EXPECT_TRUE(HasReport(movie, c.report)) << c.report << (movie->GetReports().empty() ? "" : " got " + movie->GetReports()[0]);
        // Ids 7 and 8 belong to the two bitmaps with bad names: a definition that fails partway
        // must leave no character behind.
        EXPECT_FALSE(movie->GetCharacterMng()->HasCharacter(7));
        EXPECT_FALSE(movie->GetCharacterMng()->HasCharacter(8));
        if (c.code == 12) {
            // The Stop before the unknown code is kept, the Play after it dropped.
            ASSERT_NE(nullptr, movie->GetPendingActions());
            EXPECT_EQ(nullptr, movie->GetPendingActions()->GetNext());
        }
    }
}

TEST(BadInput, ACharacterWithoutAFreeEntryIsFreedAndReported)
{
    // The extra count is static and would carry over into later tests, so it is saved to be put
    // back.
    const uint16_t extra = CXR_ZCharacterMng::GetExtraCount();
    CXR_ZCharacterMng::SetExtraCount(1);
    MovieWriter w(1280, 720, 30.0f);
    w.DefineBitmap(20, "A", 1, 1); // the header declares 0 characters below
    w.DefineBitmap(21, "B", 1, 1);
    w.ShowFrame();
    std::vector<uint8_t> bytes = w.Finish(false);
    // Bytes 43 and 44 hold the declared character count. With 0 declared and 1 extra the table has
    // a single entry: character 20 takes it and 21 finds none.
    bytes[43] = 0;
    bytes[44] = 0;
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, bytes);
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    CXR_ZCharacterMng::SetExtraCount(extra);
    EXPECT_TRUE(movie->GetCharacterMng()->HasCharacter(20));
    EXPECT_FALSE(movie->GetCharacterMng()->HasCharacter(21));
    EXPECT_TRUE(HasReport(movie, "tag 6: character 21 has no free entry in the table"));
}

TEST(BadInput, ASpritePlacingItselfIsRefused)
{
    MovieBytes self; // sprite 2 places sprite 2 in its own frame
    self.U16(2).U16(1);
    MovieBytes place;
    place.U16(2).U16(1).Matrix(1, 1, 0, 0, 0, 0);
    // The self-reference is only an id in a tag 4, not a nested stream, so the file passes the
    // structure check and the refusal has to come when the sprite is placed.
    self.U16(4).U32(uint32_t(place.Size())).Raw(place.Get()).U16(1).U32(4).U32(0).U16(0).U32(0);
    MovieBytes top;
    top.U16(2).U16(1).Matrix(1, 1, 0, 0, 0, 0);
    const std::vector<uint8_t> bytes = End(Frame(Tag(Tag(Header(), 39, self.Get()), 4, top.Get())));
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, bytes);
    ASSERT_NE(nullptr, movie);
    movie->GetParser()->Parse(nullptr);
    EXPECT_TRUE(HasReport(movie, "sprite 2 places itself"));
    CXR_ZPlacedObj* o = movie->GetDisplayList()->GetFirstObject();
    ASSERT_NE(nullptr, o);
    // The outer sprite stays on stage; only the placement inside it is refused, so it has no
    // child.
    EXPECT_EQ(nullptr, o->GetFirstChild());
}

TEST(BadInput, ImportedIdsStayInsideTheDeclaredTable)
{
    CXR_ZPlayer player;
    CXR_ZFlashFile* movie = Open(player, EmptyFrames(1));
    ASSERT_NE(nullptr, movie);
    CXR_ZCharacterMng* m = movie->GetCharacterMng();
    // The written movie declares no characters: no local id can take an import.
    EXPECT_EQ(0, m->GetNFlashDefinedChars());
    // A local object, so a release that destroyed it would delete memory that was never allocated
    // with new.
    CXR_ZBitmap shared(3, m); // a character of another movie
    CXR_ZCharacterMng importer(movie);
    // Ten declared characters make 1 to 10 the valid ids, so 11 and 0 are the nearest ids outside
    // on either side.
    EXPECT_TRUE(importer.SetNFlashDefinedChars(10));
    EXPECT_FALSE(importer.AddImported(11, &shared));
    EXPECT_FALSE(importer.AddImported(0, &shared));
    EXPECT_TRUE(importer.AddImported(5, &shared));
    EXPECT_FALSE(importer.AddImported(5, &shared)) << "the entry is taken";
    EXPECT_EQ(&shared, importer.GetCharacter(5));
    importer.ReleaseAll(); // an imported character belongs to its own movie: not destroyed
    EXPECT_EQ(nullptr, importer.GetCharacter(5));
}
