// Loading and saving "Settings.dat".
#include "startdeck/core/SettingsFile.h"

#include "platform/engine/LocalFiles.h"
#include "platform/engine/SecureWipe.h"

#include <cstddef>

namespace Startdeck {

namespace {

// The file's bytes carry the account, inverted: wiped once they are done with.
struct WipedBytes {
    std::vector<uint8_t> bytes;
    // Being a destructor, this also covers the early returns in LoadSettingsFile.
    ~WipedBytes() { ZUN::SecureWipe(bytes.data(), bytes.size()); }
};

} // namespace

// The record is first touched by DeserializeSettings, after the Missing and Unreadable returns,
// which is why those two leave it unchanged. A file of the wrong length is still loaded, with a
// note.
SettingsFileState LoadSettingsFile(const std::string& path, LauncherSettings& record,
                                   std::vector<std::string>& notes)
{
    WipedBytes file;
    bool longer = false;
    std::string error;
    switch (ZUN::ReadLocalFile(path, file.bytes, kSettingsFileSize, &longer, &error)) {
    case ZUN::LocalReadStatus::Missing:
        return SettingsFileState::Missing;
    case ZUN::LocalReadStatus::Failed:
        notes.push_back(error + "; the file is left alone and the settings keep their fresh values");
        return SettingsFileState::Unreadable;
    case ZUN::LocalReadStatus::Read:
        break;
    }
    const size_t size = file.bytes.size();
    if (size < kSettingsFileSize)
        notes.push_back("holds " + std::to_string(size) + " bytes instead of " + std::to_string(kSettingsFileSize) +
                        "; the rest keeps its fresh values");
    if (longer)
        notes.push_back("is longer than " + std::to_string(kSettingsFileSize) + " bytes; the extra bytes are ignored");
    // Offsets in the struct are compared directly with file positions, so the layout of
    // LauncherSettings must match the file byte for byte.
    const struct {
        size_t offset;
        const char* what;
    } accounts[] = {{offsetof(LauncherSettings, accountNick), "account nick field"},
                    {offsetof(LauncherSettings, accountEmail), "account e-mail field"},
                    {offsetof(LauncherSettings, accountPassword), "account password field"}};
    // A field is cut when the file ends inside it. If the file ends exactly at the field's offset,
    // the field is absent as a whole and only the general length note applies.
    for (const auto& a : accounts)
        if (size > a.offset && size < a.offset + sizeof(InvertedText))
            notes.push_back(std::string(a.what) + " is cut short by the end of the file; left empty");
    DeserializeSettings(file.bytes.data(), size, record);
    // Must follow DeserializeSettings, since it checks and repairs the values just read.
    ValidateSettings(record, notes);
    return SettingsFileState::Loaded;
}

bool SaveSettingsFile(const std::string& path, const LauncherSettings& record, std::string* error)
{
    // The serialized image carries the account too, so it gets the same wrapper and is wiped
    // whether or not the write succeeds.
    WipedBytes image{SerializeSettings(record)};
    return ZUN::ReplaceLocalFile(path, image.bytes.data(), image.bytes.size(), 0600, error);
}

} // namespace Startdeck
