// movietool: builds UI movie files (".mwf") from their XML description (the elements are
// described in libs/plixplayer/MovieXmlSource.h), gives a movie file's XML source back (which
// its build makes into the same bytes), and lists movie files tag by tag.
//
//   movietool build SOURCE.mwf.xml OUT.mwf
//   movietool dump FILE.mwf > SOURCE.mwf.xml
//   movietool tags FILE.mwf
#include <cstdio>
#include <string>
#include <vector>

#include "../ToolMain.h"
#include "MovieSourceListing.h"
#include "libs/genericlib/ByteReader.h"
#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/MovieXmlSource.h"
#include "libs/plixplayer/TagHeader.h"
#include "platform/engine/FilePaths.h"

namespace {

// Runs the three commands of a command-line program over movie files and reports their failures
// through kTool. main handles "tags" itself and passes the others to ToolMain::Run together with
// Build and Dump. Tags prints the header and then has List walk the tags, going into sprites by
// calling itself, with Detail adding a few words to each line. That walk prints as it reads and
// also shows tags that Dump would refuse, so it can still tell something about a file that has no
// XML source.
const ToolMain::Tool kTool{"movietool", "usage: movietool build SOURCE.mwf.xml OUT.mwf\n       movietool dump FILE.mwf\n"
                                        "       movietool tags FILE.mwf\n"};

// Reads argv[2] and argv[3] without looking at argc, so it may only be called once both are known
// to be there. The output is touched only after the whole source has been built, so a faulty
// source leaves an existing file as it was.
int Build(int argc, char** argv)
{
    std::vector<uint8_t> bytes;
    std::string error;
    if (!MovieXmlSource::BuildFile(ToolMain::DiskPath(argv[2]).c_str(), &bytes, &error))
        return kTool.Fail("%s", error.c_str());
    if (!ToolMain::WriteFile(argv[3], bytes.data(), bytes.size())) return kTool.Fail("cannot write %s", argv[3]);
    return 0;
}

// Gives string literals, which need no freeing. List prints the number next to the name, so a code
// that ends in the default can still be told apart.
const char* TagName(uint16_t code)
{
    switch (code) {
    case kTagEnd: return "End";
    case kTagShowFrame: return "ShowFrame";
    case kTagDefineShape: return "DefineShape";
    case kTagDefineShape2: return "DefineShape2";
    case kTagDefineShape3: return "DefineShape3";
    case kTagDefineShape4: return "DefineShape4";
    case kTagPlaceObject: return "PlaceObject";
    case kTagPlaceObject2: return "PlaceObject2";
    case kTagRemoveObject: return "RemoveObject";
    case kTagRemoveObject2: return "RemoveObject2";
    case kTagDefineBits: return "DefineBits";
    case kTagDefineButton: return "DefineButton";
    case kTagDefineButton2: return "DefineButton2";
    case kTagDefineButtonSound: return "DefineButtonSound";
    case kTagSetBackgroundColor: return "SetBackgroundColor";
    case kTagFrameLabel: return "FrameLabel";
    case kTagExportAssets: return "ExportAssets";
    case kTagImportAssets: return "ImportAssets";
    case kTagImportAssets2: return "ImportAssets2";
    case kTagDefineText: return "DefineText";
    case kTagDefineText2: return "DefineText2";
    case kTagDefineEditText: return "DefineEditText";
    case kTagDoAction: return "DoAction";
    case kTagDefineSound: return "DefineSound";
    case kTagStartSound: return "StartSound";
    case kTagSoundStreamHead2: return "SoundStreamHead2";
    case kTagDefineSprite: return "DefineSprite";
    default: return "(not read)";
    }
}

// What a tag says in a few words, read through the bounded cursor.
std::string Detail(const CXR_ZTagHeader& tag)
{
    // A cursor of its own: reading here does not move the one in `tag`, which List uses again for
    // a sprite.
    ZUN::ByteReader r = tag.payload;
    char text[160] = "";
    // Stays an empty text where a tag has no name, so a placement without one prints "". The
    // formats cut names at 40 or 60 characters to fit the buffer.
    const char* s = "";
    switch (tag.code) {
    case kTagShowFrame: std::snprintf(text, sizeof text, " frame %u", r.ReadU32()); break;
    case kTagFrameLabel:
        PlixBin::ReadString(r, &s);
        std::snprintf(text, sizeof text, " \"%.60s\"", s);
        break;
    case kTagPlaceObject: {
        const uint16_t id = r.ReadU16(), depth = r.ReadU16();
        // 28 bytes are the id, the depth and a matrix of six floats (2 + 2 + 24). Anything longer
        // has a colour transform after the matrix.
        std::snprintf(text, sizeof text, " character %u depth %u%s", id, depth, tag.length > 28 ? " with colour" : "");
        break;
    }
    case kTagPlaceObject2: {
        const uint8_t flags = r.ReadU8();
        const uint16_t depth = r.ReadU16();
        const uint16_t id = (flags & 0x02) ? r.ReadU16() : 0;
        // The matrix, colour transform and ratio are read only to move the cursor on to the name.
        // Leaving one out would take its bytes for the name.
        if (flags & 0x04) PlixBin::ReadMatrix(r);
        if (flags & 0x08) PlixBin::ReadCxform(r);
        if (flags & 0x10) r.ReadU16();
        if (flags & 0x20) PlixBin::ReadString(r, &s);
        std::snprintf(text, sizeof text, " flags %02X depth %u character %u \"%.40s\"", flags, depth, id, s);
        break;
    }
    case kTagRemoveObject2: std::snprintf(text, sizeof text, " depth %u", r.ReadU16()); break;
    case kTagDefineBits: {
        const uint16_t id = r.ReadU16();
        PlixBin::ReadString(r, &s);
        const uint16_t w = r.ReadU16(), h = r.ReadU16();
        std::snprintf(text, sizeof text, " id %u \"%.40s\" %ux%u", id, s, w, h);
        break;
    }
    case kTagDefineSound: {
        const uint16_t id = r.ReadU16();
        PlixBin::ReadString(r, &s);
        std::snprintf(text, sizeof text, " id %u \"%.40s\"", id, s);
        break;
    }
    case kTagExportAssets: {
        const uint16_t count = r.ReadU16();
        const uint16_t id = r.ReadU16();
        PlixBin::ReadString(r, &s);
        // Only the first export is read; the dots say that there are more.
        std::snprintf(text, sizeof text, " %u: id %u \"%.40s\"%s", count, id, s, count > 1 ? " ..." : "");
        break;
    }
    case kTagImportAssets:
    case kTagImportAssets2: {
        // The movie's name stands before the count, so it is read in its own statement before the
        // call that reads the count.
        PlixBin::ReadString(r, &s);
        std::snprintf(text, sizeof text, " from \"%.60s\", %u names", s, r.ReadU16());
        break;
    }
    case kTagDefineShape:
    case kTagDefineShape2:
    case kTagDefineShape3:
    case kTagDefineShape4:
    case kTagDefineText:
    case kTagDefineText2:
    case kTagDefineEditText:
    case kTagDefineButton:
    case kTagDefineButton2:
    case kTagStartSound:
        // These kinds all begin with a 16-bit id, which is all that is read of them.
        std::snprintf(text, sizeof text, " id %u", r.ReadU16());
        break;
    case kTagDoAction: std::snprintf(text, sizeof text, " %u bytes of actions", tag.length); break;
    default: break;
    }
    // Asked once, after the reads. The words gathered so far are kept and marked, so a short
    // payload does not end the listing.
    return r.Ok() ? text : std::string(text) + " (payload too short)";
}

// Lists a timeline's tags; false when a tag does not fit.
bool List(const std::vector<uint8_t>& bytes, uint32_t at, uint32_t limit, int indent)
{
    for (;;) {
        // The difference is unsigned, so `at` must not be beyond `limit`. Tags checks the file's
        // size before the first call, the sprite case needs four bytes, and a tag's length never
        // exceeds what is left.
        if (limit - at < kPlixTagHeaderSize) {
            // The star takes the width from `indent * 2` and pads an empty text to it, so an
            // indent of 2 prints four spaces.
            std::printf("%*s%u: (the tags end without an End tag)\n", indent * 2, "", at);
            return false;
        }
        ZUN::ByteReader h(bytes.data() + at, limit - at);
        CXR_ZTagHeader tag;
        tag.code = h.ReadU16();
        tag.length = h.ReadU32();
        // The offset of the payload, not of the header; the printed number is the header's.
        tag.offset = at + kPlixTagHeaderSize;
        if (tag.length > h.Remaining()) {
            std::printf("%*s%u: tag %u of %u bytes runs past the end\n", indent * 2, "", at, tag.code, tag.length);
            return false;
        }
        tag.payload = ZUN::ByteReader(bytes.data() + tag.offset, tag.length);
        std::printf("%*s%u: %s (%u) %u bytes%s\n", indent * 2, "", at, TagName(tag.code), tag.code, tag.length,
                    Detail(tag).c_str());
        // Tested after the line is printed, so the End tag is listed too. Bytes after it are not
        // visited.
        if (tag.code == kTagEnd) return true;
        // Four bytes hold the sprite's id and frame count. With fewer there is no inner timeline,
        // and the start passed below would lie beyond its limit.
        if (tag.code == kTagDefineSprite && tag.length >= 4) {
            ZUN::ByteReader r = tag.payload;
            const uint16_t id = r.ReadU16(), frames = r.ReadU16();
            std::printf("%*s  sprite %u, %u frames:\n", indent * 2, "", id, frames);
            // The indent grows by 2 a level, so sprites at 0 to 8 are opened and one at 10 ends
            // the listing. A failure inside a sprite ends the outer lists as well.
            if (indent > 8 || !List(bytes, tag.offset + 4, tag.offset + tag.length, indent + 2)) return false;
        }
        at = tag.offset + tag.length;
    }
}

// The file's tags one a line, with what each says in a few words.
int Tags(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    if (bytes.size() < kPlixHeaderSize || bytes[0] != 'P' || bytes[1] != 'X' || bytes[2] != 2 || bytes[3] != 0)
        return kTool.Fail("%s is not a movie file (\"PX\", version 2, 53-byte header)", path);
    ZUN::ByteReader h(bytes.data(), kPlixHeaderSize);
    // The reads below depend on their order: the rectangle fills bytes 9 to 24, the rate starts at
    // 25 and the frame count at 29, and after twelve skipped bytes the character count stands at
    // 43.
    h.Seek(9);
    const CXR_ZRect stage = PlixBin::ReadRect(h);
    const float rate = h.ReadFloat();
    const uint16_t frames = h.ReadU16();
    h.Skip(12);
    const uint16_t characters = h.ReadU16();
    std::printf("movie: stage %g %g %g %g, %g frames a second, %u frames, %u characters, %zu bytes\n",
                double(stage.left), double(stage.top), double(stage.right), double(stage.bottom), double(rate), frames,
                characters, bytes.size());
    // The exit code is 1 when the walk stops early, although the lines up to that point have been
    // printed.
    return List(bytes, kPlixHeaderSize, uint32_t(bytes.size()), 0) ? 0 : 1;
}

// The file's XML source, which build takes back to the same bytes.
int Dump(const char* path)
{
    std::vector<uint8_t> bytes;
    if (!ToolMain::ReadFile(path, bytes)) return kTool.Fail("cannot read %s", path);
    std::string text, error;
    // Nothing goes to standard output before this has succeeded, so a refused movie leaves no
    // half-written source in a redirected file.
    if (!MovieSourceListing::Write(bytes, &text, &error)) return kTool.Fail("%s: %s", path, error.c_str());
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    ZUN::SetInstallRoot("/");
    // The count is tested before argv[1] is used. "tags" with no file, or with too many arguments,
    // goes on to ToolMain::Run like any other command line.
    if (argc == 3 && std::string(argv[1]) == "tags") return Tags(argv[2]);
    return ToolMain::Run(kTool, argc, argv, &Build, &Dump);
}
