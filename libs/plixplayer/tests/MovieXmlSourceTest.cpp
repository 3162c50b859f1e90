/*
 * Builds movies from XML files in the test folder and compares them with the bytes of the
 * equivalent writer calls, so the XML format is pinned to the writer and not to a byte table. The
 * refusal cases check that a bad element fails the build with a message naming the file, the
 * element and the reason. Since tags are written in call order, the writer calls must follow the
 * order of the XML.
 */
#include <fstream>

#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

// The temporary stream closes at the end of its statement, so the file is complete before its path
// is returned. An existing file of that name is overwritten.
std::string WriteXml(const std::string& name, const std::string& text)
{
    const std::filesystem::path p = Folder() / name;
    std::ofstream(p, std::ios::binary) << text;
    return p.string();
}

} // namespace

TEST(MovieXmlSource, WritesTheSameBytesAsTheWriterCalls)
{
    const std::string path = WriteXml("Same.mwf.xml", R"(<movie width="320" height="200" rate="25">
  <shape id="1" rect="0 0 10 20" color="FF000080"/>
  <frame><place depth="3" char="1" name="Box" x="5" y="6" alpha="128"/></frame>
  <frame label="Next"><action do="stop"/><remove depth="3"/></frame>
</movie>)");
    std::vector<uint8_t> fromXml;
    std::string error;
    ASSERT_TRUE(MovieXmlSource::BuildFile(path.c_str(), &fromXml, &error)) << error;

    MovieWriter w(320, 200, 25.0f);
    w.DefineShape(1, 0, 0, 10, 20, 0xFF000080u);
    // The x and y attributes turn into a matrix, and alpha="128" into the fourth colour
    // multiplier. Both parts need their flag set here to match.
    MovieWriter::Place p;
    p.depth = 3;
    p.character = 1;
    p.name = "Box";
    p.hasMatrix = true;
    p.matrix.tx = 5;
    p.matrix.ty = 6;
    p.hasColour = true;
    p.colour.mul[3] = 128;
    w.PlaceObject2(p);
    w.ShowFrame();
    w.FrameLabel("Next");
    w.DoAction(MovieActions().Stop());
    w.RemoveObject(3);
    w.ShowFrame();
    // Finish() adds the labelled end frame, so equality also shows that the XML build adds it
    // without the source asking for it.
    EXPECT_EQ(w.Finish(), fromXml);
}

TEST(MovieXmlSource, RefusalsNameTheElementAndWhy)
{
    struct Case {
        const char* body;
        const char* error;
    };
    const Case cases[] = {
        {R"(<frame><place char="9"/></frame>)", "<place>: a placement shows character 9, which is not defined before"},
        {R"(<frame label="Start"/>)", "<frame>: label \"Start\" is on the first frame"},
        {R"(<shape id="1" rect="0 0 1 1" color="red"/>)", "<shape>: color=\"red\" is not RRGGBBAA"},
        {R"(<shape id="0" rect="0 0 1 1" color="FFFFFFFF"/>)", "<shape>: id=\"0\" is not a whole number from 1 to 65535"},
        {R"(<frame><wobble/></frame>)", "<wobble>: is not an element of a movie's frames"},
        {R"(<frame><action do="jump"/></frame>)", "<action>: do=\"jump\" is not stop"},
        {R"(<shape id="1" rect="0 0 1 1" color="FFFFFFFF"/><button id="2"><condition on="idleToOverUp pressed"/></button>)",
         "<condition>: on=\"pressed\" is not idleToOverDown"},
        {R"(<shape id="1" rect="0 0 1 1" color="FFFFFFFF"/><button id="2"><condition/></button>)",
         "<condition>: needs on"},
        {R"(<shape id="1" rect="0 0 1 1" color="FFFFFFFF"/><button id="2"><sounds press="9"/></button>)",
         "<sounds>: a button sound plays character 9, which is not defined before"},
    };
    // Gives every case its own file, Bad0.mwf.xml to Bad8.mwf.xml.
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = WriteXml("Bad" + std::to_string(n++) + ".mwf.xml", std::string("<movie>") + c.body + "</movie>");
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(MovieXmlSource::BuildFile(path.c_str(), &out, &error)) << c.body;
        // Matched as a part of the message, because the message also holds the file's path.
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        EXPECT_NE(std::string::npos, error.find(".mwf.xml: ")) << "the file is named: " << error;
    }
}

TEST(MovieXmlSource, ButtonConditionsAndSoundsAreTheWritersBytes)
{
    const std::string path = WriteXml("Button.mwf.xml", R"(<movie width="320" height="200" rate="25">
  <shape id="1" rect="0 0 10 20" color="FF000080"/>
  <sound id="3" name="Click"/>
  <button id="2">
    <record char="1" depth="1" states="3"/>
    <action do="stop"/>
    <condition on="idleToOverUp overDownToIdle"><action do="play"/><action do="next"/></condition>
    <condition on="overUpToOverDown"><action do="label" label="Pressed"/></condition>
    <sounds over="3" release="3"/>
  </button>
  <frame/>
</movie>)");
    std::vector<uint8_t> fromXml;
    std::string error;
    ASSERT_TRUE(MovieXmlSource::BuildFile(path.c_str(), &fromXml, &error)) << error;

    MovieWriter w(320, 200, 25.0f);
    w.DefineShape(1, 0, 0, 10, 20, 0xFF000080u);
    w.DefineSound(3, "Click");
    MovieWriter::ButtonRecord r;
    r.character = 1;
    r.states = 3;
    // Two <condition> elements give three entries: the <action> directly under <button> becomes a
    // condition of its own, on release.
    std::vector<MovieWriter::ButtonCondition> conditions(3);
    conditions[0].conditions = MovieWriter::kOnRelease;
    conditions[0].actions.Stop();
    // Several names in one "on" attribute are combined into one mask, here 0x80 | 0x100 = 0x180,
    // and share one action list.
    conditions[1].conditions = (1u << 7) | (1u << 8);
    conditions[1].actions.Play().NextFrame();
    conditions[2].conditions = 1u << 5;
    conditions[2].actions.GoToLabel("Pressed");
    ASSERT_TRUE(w.DefineButton(2, {r}, conditions)) << w.GetError();
    // One slot per button sound, 0 where none plays: over="3" fills slot 1 and release="3" slot 3.
    // Sound 3 has to be defined before this call.
    const uint16_t sounds[4] = {0, 3, 0, 3};
    ASSERT_TRUE(w.DefineButtonSound(2, sounds)) << w.GetError();
    w.ShowFrame();
    EXPECT_EQ(w.Finish(), fromXml);
}
