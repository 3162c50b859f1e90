// phototool: a photo package as photo mode stores it, built from its text description, so
// that the photos the game's runs start with are real pictures kept in the repository as text.
//
//   phototool build NAME.photo.txt SAVECORE.xml SAVE_ROOT
//
// writes SAVE_ROOT/Saves/NAME, the container of the package "PhotoPackage" as SAVECORE.xml
// (the installation's save configuration) describes it. The description, one key a line,
// '#' starting a comment line:
//
//   picture FILE.tex.txt       the photo (texturetool's description, beside this file)
//   date D M YYYY H M S        when it was taken
//   driver KEY                 the database keys of what it shows (each optional): the
//   category KEY               driver, the car category, the rally, the driver's team and
//   rally KEY                  the car, kept in the photo's record as the game's ids of
//   team KEY                   those keys
//   vehicle KEY
//   fixedname TEXT             the record the gallery lists it by, as photo mode composes it
//   title TEXT                 the container's display name (optional)
//   description TEXT           its display description (optional)
//
// The photo is stored at its own size in photo mode's picture format, the preview and the
// upload image are the photo taken to photo mode's capture sizes (each texel the photo's
// texel under its centre), in the formats and with the options photo mode writes them, and
// the photo's record carries the date and the check value over the upload image. The same
// description gives the same bytes on every machine.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "game3d/resources/PhotoCapture.h"
#include "libs/genericlib/ObjectId.h"
#include "libs/savesystem/CoreConfigurationReader.h"
#include "libs/savesystem/MemBufferElementTarget.h"
#include "libs/savesystem/MetadataElementTarget.h"
#include "libs/savesystem/PC_SaveDevice.h"
#include "libs/savesystem/PhotoInfo.h"
#include "libs/savesystem/SerializerTable.h"
#include "libs/xmllib/XmlMng.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/MemBufferOutputStream.h"
#include "platform/engine/String.h"
#include "platform/render/Texture.h"
#include "platform/render/TextureFormat.h"
#include "platform/render/TextureSaver.h"
#include "tools/ToolMain.h"
#include "tools/texturetool/TextureSource.h"

namespace {

const ToolMain::Tool kTool{"phototool", "usage: phototool build NAME.photo.txt SAVECORE.xml SAVE_ROOT\n"};

constexpr size_t kFixedNameUnits = 128;

struct Description {
    std::string picture;
    int date[6] = {};
    bool dated = false;
    std::u16string fixedName, title, text;
    // Driver, category, rally, team and vehicle ids (0: none).
    uint64_t ids[5] = {};
};

const char* const kIdKeys[5] = {"driver", "category", "rally", "team", "vehicle"};

// The description's lines; false with "line N: what is wrong".
bool Parse(const std::string& source, Description& out, std::string& error)
{
    std::istringstream lines(source);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const size_t space = line.find(' ');
        const std::string key = line.substr(0, space), value = space == std::string::npos ? "" : line.substr(space + 1);
        const auto wrong = [&](const char* what) {
            error = "line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (key == "picture") {
            if (value.empty()) return wrong("\"picture\" names no file");
            out.picture = value;
        } else if (key == "date") {
            std::istringstream fields(value);
            for (int& f : out.date)
                if (!(fields >> f)) return wrong("\"date\" is day, month, year, hour, minute and second");
            const int* d = out.date;
            if (d[0] < 1 || d[0] > 31 || d[1] < 1 || d[1] > 12 || d[2] < 1900 || d[2] > 9999 || d[3] > 23 ||
                d[4] > 59 || d[5] > 59 || d[3] < 0 || d[4] < 0 || d[5] < 0)
                return wrong("\"date\" out of range");
            out.dated = true;
        } else if (const auto id = std::find(std::begin(kIdKeys), std::end(kIdKeys), key); id != std::end(kIdKeys)) {
            if (value.empty() || value.find(' ') != std::string::npos) return wrong("a database key is one word");
            out.ids[id - std::begin(kIdKeys)] = ZUN::CObjectId(value.c_str()).Get64();
        } else if (key == "fixedname") {
            out.fixedName = ZUN::Utf8ToUtf16(value.c_str());
            if (out.fixedName.empty() || out.fixedName.size() >= kFixedNameUnits)
                return wrong("\"fixedname\" is 1 to 127 characters");
        } else if (key == "title") {
            out.title = ZUN::Utf8ToUtf16(value.c_str());
        } else if (key == "description") {
            out.text = ZUN::Utf8ToUtf16(value.c_str());
        } else {
            return wrong(("unknown key \"" + key + "\"").c_str());
        }
    }
    if (out.picture.empty()) error = "no \"picture\"";
    else if (!out.dated) error = "no \"date\"";
    else if (out.fixedName.empty()) error = "no \"fixedname\"";
    return error.empty();
}

// 0 Sunday to 6 Saturday, of the proleptic Gregorian calendar.
int DayOfWeek(int day, int month, int year)
{
    static const int kOffsets[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3) --year;
    return (year + year / 4 - year / 100 + year / 400 + kOffsets[month - 1] + day) % 7;
}

// The picture at another size: each texel the picture's texel under its centre.
TextureSource::Level Resize(const TextureSource::Level& from, uint32_t width, uint32_t height)
{
    TextureSource::Level to;
    to.width = width;
    to.height = height;
    to.rgba.resize(size_t(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            const uint32_t sx = uint32_t((uint64_t(2 * x + 1) * from.width) / (2 * uint64_t(width)));
            const uint32_t sy = uint32_t((uint64_t(2 * y + 1) * from.height) / (2 * uint64_t(height)));
            std::memcpy(&to.rgba[(size_t(y) * width + x) * 4], &from.rgba[(size_t(sy) * from.width + sx) * 4], 4);
        }
    return to;
}

// The picture in photo mode's save format: a texture of its texels written by the game's
// own texture saver with photo mode's options.
bool Save(const TextureSource::Level& level, ZUN::eSaveTexture format, std::vector<uint8_t>& out)
{
    ZUN::CTexture2D texture;
    if (texture.Create(level.width, level.height, 1, ZUN::kFormatColor, 0, 0, 0, 0, 0) != 1) return false;
    auto* texels = static_cast<uint8_t*>(texture.LockLevel(0));
    if (!texels) return false;
    for (size_t i = 0; i < size_t(level.width) * level.height; ++i) {
        const uint8_t* c = &level.rgba[i * 4];
        const uint8_t bgra[4] = {c[2], c[1], c[0], c[3]};
        std::memcpy(texels + i * 4, bgra, 4);
    }
    texture.UnlockLevel(0);
    out.resize(size_t(level.width) * level.height * 4 + 4096);
    ZUN::MemBufferOutputStream stream(out.data(), out.size());
    int32_t option1 = 0, option2 = 0;
    ZUN::GetSaveTextureOptions(format, &option1, &option2);
    if (ZUN::SaveTextureToStream(&texture, stream, format, option1, option2) != 1) return false;
    out.resize(stream.GetSize());
    return true;
}

int Build(int argc, char** argv)
{
    if (argc != 5) return kTool.Usage();
    const std::filesystem::path descriptionPath = ToolMain::DiskPath(argv[2]);
    std::string text, error;
    if (!ToolMain::ReadFile(argv[2], text)) return kTool.Fail("%s: cannot be read", argv[2]);
    std::string name = descriptionPath.filename().string();
    const std::string suffix = ".photo.txt";
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return kTool.Fail("%s: the description is a \"NAME.photo.txt\" file", argv[2]);
    name.resize(name.size() - suffix.size());
    Description photo;
    if (!Parse(text, photo, error)) return kTool.Fail("%s: %s", argv[2], error.c_str());
    const std::filesystem::path picturePath = descriptionPath.parent_path() / photo.picture;
    std::string pictureText;
    if (!ToolMain::ReadFile(picturePath.string().c_str(), pictureText))
        return kTool.Fail("%s: cannot be read", picturePath.string().c_str());
    TextureSource source;
    if (!source.Parse(pictureText, &error)) return kTool.Fail("%s: %s", picturePath.string().c_str(), error.c_str());
    const TextureSource::Level picture = source.Paint();

    // The package as the installation configures it.
    ZUN::SetInstallRoot("/");
    GetXmlManager()->SetOptions(GetXmlManager()->GetOptions() | CXR_XmlMng::kOptionParseXml);
    SaveSystem::CoreConfigurationReader reader;
    if (!reader.Read(ToolMain::DiskPath(argv[3]).c_str(), &error)) return kTool.Fail("%s: %s", argv[3], error.c_str());
    const SaveSystem::PackageDescriptor* package = nullptr;
    for (const SaveSystem::PackageDescriptor& p : reader.m_packages)
        if (p.packageId == ZUN::CObjectId("PhotoPackage")) package = &p;
    if (!package) return kTool.Fail("%s: no package \"PhotoPackage\"", argv[3]);

    std::vector<uint8_t> photoBytes, previewBytes, uploadBytes;
    if (!Save(picture, ZUN::kSaveTextureFormat3, photoBytes) ||
        !Save(Resize(picture, PhotoCapture::kIconWidth, PhotoCapture::kIconHeight), ZUN::kSaveTextureFormat2,
              previewBytes) ||
        !Save(Resize(picture, PhotoCapture::kUploadWidth, PhotoCapture::kUploadHeight), ZUN::kSaveTextureFormat4,
              uploadBytes))
        return kTool.Fail("%s: the photo's images could not be made", picturePath.string().c_str());
    SaveSystem::PhotoInfo info;
    const int* d = photo.date;
    info.m_uiDay = uint8_t(d[0]);
    info.m_uiMonth = uint8_t(d[1]);
    info.m_uiYear = uint16_t(d[2]);
    info.m_uiDayOfWeek = uint8_t(DayOfWeek(d[0], d[1], d[2]));
    info.m_uiHour = uint8_t(d[3]);
    info.m_uiMinute = uint8_t(d[4]);
    info.m_uiSecond = uint8_t(d[5]);
    info.m_uiDriverHash = photo.ids[0];
    info.m_uiCategoryHash = photo.ids[1];
    info.m_uiRallyHash = photo.ids[2];
    info.m_uiTeamHash = photo.ids[3];
    info.m_uiVehicleHash = photo.ids[4];
    // A photo of the game's own driver: two spaces for the custom driver's texts.
    info.m_wszCustomDriverTexts[0] = info.m_wszCustomDriverTexts[1] = u' ';
    info.m_uiChecksum = info.ComputeChecksum(uploadBytes.data(), uploadBytes.size());
    std::vector<uint8_t> fixedName(kFixedNameUnits * 2, 0);
    for (size_t i = 0; i < photo.fixedName.size(); ++i) {
        fixedName[i * 2] = uint8_t(photo.fixedName[i]);
        fixedName[i * 2 + 1] = uint8_t(photo.fixedName[i] >> 8);
    }

    SaveSystem::SerializerTable table;
    SaveSystem::PackageInstance instance;
    instance.SetPackage(package);
    instance.name = name;
    instance.displayName = photo.title;
    instance.displayDescription = photo.text;
    instance.textsReady = true;
    std::vector<uint64_t> used;
    used.reserve(instance.files.size());
    for (SaveSystem::PackageInstanceFile& f : instance.files) {
        const ZUN::CObjectId& id = f.descriptor->id;
        std::vector<uint8_t>* bytes = id == ZUN::CObjectId("Preview")   ? &previewBytes
                                      : id == ZUN::CObjectId("Photo")     ? &photoBytes
                                      : id == ZUN::CObjectId("Upload")    ? &uploadBytes
                                      : id == ZUN::CObjectId("FixedName") ? &fixedName
                                                                          : nullptr;
        if (id == ZUN::CObjectId("Info")) {
            auto target = std::make_unique<SaveSystem::MetadataElementTarget>(table);
            target->SetObject(&info, SaveSystem::PhotoInfo::GetMetaClass());
            f.target = std::move(target);
        } else if (bytes) {
            auto target = std::make_unique<SaveSystem::MemBufferElementTarget>();
            used.push_back(bytes->size());
            target->SetBuffer(bytes->data(), bytes->size(), &used.back());
            f.target = std::move(target);
        } else {
            return kTool.Fail("%s: photo mode stores no file \"%s\"", argv[3], f.descriptor->fileName.c_str());
        }
        f.target->SetFileId(id);
        if (!f.target->PrepareSize()) return kTool.Fail("\"%s\" could not be sized", f.descriptor->fileName.c_str());
    }
    const std::filesystem::path root = ToolMain::DiskPath(argv[4]);
    ToolMain::Output output;
    if (!output.MakeFolder(root / "Saves")) return kTool.Fail("%s: cannot be made", (root / "Saves").string().c_str());
    SaveSystem::PC_SaveDevice device;
    device.SetRoot(root.string());
    if (!device.Initialise(reader.m_packages)) return kTool.Fail("%s", device.GetLastError().c_str());
    uint64_t needed = 0;
    if (device.Save(instance, needed) != SaveSystem::kResultSuccess)
        return kTool.Fail("%s: %s", (root / "Saves" / name).string().c_str(), device.GetLastError().c_str());
    output.Keep();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "build") == 0) return Build(argc, argv);
    return kTool.Usage();
}
