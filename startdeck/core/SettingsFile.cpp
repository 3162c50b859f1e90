// Loading and saving "Settings.dat".
#include "startdeck/core/SettingsFile.h"

#include "startdeck/core/FileStore.h"

namespace Startdeck {

void LoadSettingsFile(const std::string& path, LauncherSettings& record, std::vector<std::string>& notes)
{
    std::vector<uint8_t> bytes;
    bool longer = false;
    std::string error;
    switch (ReadWholeFile(path, bytes, kSettingsFileSize, &longer, &error)) {
    case ReadResult::Missing:
        return;
    case ReadResult::Failed:
        notes.push_back(error + "; the settings keep their fresh values");
        return;
    case ReadResult::Read:
        break;
    }
    if (bytes.size() < kSettingsFileSize)
        notes.push_back("holds " + std::to_string(bytes.size()) + " bytes instead of " +
                        std::to_string(kSettingsFileSize) + "; the rest keeps its fresh values");
    if (longer)
        notes.push_back("is longer than " + std::to_string(kSettingsFileSize) + " bytes; the extra bytes are ignored");
    DeserializeSettings(bytes.data(), bytes.size(), record);
    ValidateSettings(record, notes);
}

bool SaveSettingsFile(const std::string& path, const LauncherSettings& record, std::string* error)
{
    return ReplaceFile(path, SerializeSettings(record), 0600, error);
}

} // namespace Startdeck
