#include <fstream>

#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/tests/MovieTestSupport.h"

using namespace MovieTest;

namespace {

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
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string path = WriteXml("Bad" + std::to_string(n++) + ".mwf.xml", std::string("<movie>") + c.body + "</movie>");
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(MovieXmlSource::BuildFile(path.c_str(), &out, &error)) << c.body;
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
        EXPECT_NE(std::string::npos, error.find(".mwf.xml: ")) << "the file is named: " << error;
    }
}
