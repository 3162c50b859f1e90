// Shared pieces of the launcher's tests: a scratch settings folder, a recorder of the
// launcher's messages, and device lists as the engine would hand them over.
#pragma once
#include "startdeck/core/LauncherDialog.h"
#include "startdeck/core/MessageBox.h"

#include "platform/engine/DevicesInfo.h"
#include "platform/engine/LocalFiles.h"
#include "platform/onlinekit/VoiceKit.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <filesystem>
#include <string>
#include <vector>
#include "cmake/TestTempFolder.h"

namespace StartdeckTest {

// A fresh folder under the temporary directory, removed at the end of the test; the
// launcher is pointed at it through QEL_APPDATA and runs in the C locale.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::path(QelTest::TempFolder()) / "startdeck-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data()) ? pattern : std::string();
        m_folder = m_root + "/Greyfen/Qel2";
        ::setenv("QEL_APPDATA", m_folder.c_str(), 1);
        ::setenv("LC_ALL", "C", 1);
    }
    ~ScratchFolder()
    {
        ::unsetenv("QEL_APPDATA");
        std::error_code ec;
        if (!m_root.empty()) std::filesystem::remove_all(m_root, ec);
    }
    const std::string& Root() const { return m_root; }
    const std::string& Folder() const { return m_folder; }
    std::string Ini() const { return m_folder + "/Config.ini"; }
    std::string Record() const { return m_folder + "/Settings.dat"; }

    void Write(const std::string& path, const std::string& bytes) const
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        ZUN::ReplaceLocalFile(path, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0600, nullptr);
    }
    std::string Read(const std::string& path) const
    {
        std::vector<uint8_t> data;
        ZUN::ReadLocalFile(path, data, 4 << 20, nullptr, nullptr);
        return std::string(data.begin(), data.end());
    }

private:
    std::string m_root;
    std::string m_folder;
};

// A path's permission bits (0 when nothing is there), and setting them.
inline unsigned Mode(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    return ec ? 0u : unsigned(status.permissions()) & 0777u;
}
inline void SetMode(const std::string& path, unsigned mode)
{
    std::filesystem::permissions(path, std::filesystem::perms(mode), std::filesystem::perm_options::replace);
}

// An environment variable set for the life of the object, then put back.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        if (old) m_old = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~ScopedEnvironment()
    {
        if (m_had) ::setenv(m_name.c_str(), m_old.c_str(), 1);
        else ::unsetenv(m_name.c_str());
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

struct Message {
    Startdeck::MessageKind kind;
    std::string title;
    std::string text;
};

// Collects every message the launcher shows while it lives.
class MessageRecorder {
public:
    MessageRecorder()
    {
        m_previous = Startdeck::SetMessageHandler(
            [this](Startdeck::MessageKind kind, const std::string& title, const std::string& text) {
                messages.push_back({kind, title, text});
            });
    }
    ~MessageRecorder() { Startdeck::SetMessageHandler(std::move(m_previous)); }

    bool Contains(const std::string& part) const
    {
        for (const Message& m : messages)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }
    std::string All() const
    {
        std::string all;
        for (const Message& m : messages) all += m.title + ": " + m.text + "\n";
        return all;
    }

    std::vector<Message> messages;

private:
    Startdeck::MessageHandler m_previous;
};

// One usable adapter with common modes at 60 and 75 Hz, plenty of memory, and `soundDevices`
// sound devices.
inline ZUN::DevicesInfo MakeDevices(int soundDevices = 1)
{
    ZUN::DevicesInfo d;
    ZUN::VideoAdapterInfo a;
    a.m_szDescription = "Test adapter";
    a.m_uiDedicatedVideoMemory = a.m_uiAvailableTextureMemory = a.m_uiSharedSystemMemory = uint64_t(1) << 30;
    const unsigned sizes[][2] = {{800, 600}, {1024, 768}, {1280, 720}, {1280, 1024}, {1366, 768}, {1920, 1080}};
    for (const auto& s : sizes)
        for (unsigned rate : {60u, 75u}) a.m_vModes.push_back({s[0], s[1], rate});
    d.m_vVideoAdapters.push_back(a);
    for (int i = 0; i < soundDevices; ++i) d.m_vAudioDevices.push_back({"Sound " + std::to_string(i)});
    return d;
}

// The launcher's dialog opened as its window would open it, over a scratch folder.
struct OpenDialog {
    ScratchFolder scratch;
    MessageRecorder messages;
    ZUN::DevicesInfo devices = MakeDevices();
    Startdeck::CLauncherDialog dialog;
    bool Open() { return dialog.RunStartup(&devices) && dialog.OnInitDialog(); }
};

inline OnlineKit::VoiceDeviceInfo ScriptedDevice(uint8_t id, const char* name, int kinds)
{
    OnlineKit::VoiceDeviceInfo d;
    d.id[0] = id;
    d.id[15] = 0xEE;
    std::strncpy(d.name, name, sizeof d.name - 1);
    d.kinds = kinds;
    return d;
}

// A machine with a headset (microphone and earphones) and a loudspeaker.
struct VoiceDialog : OpenDialog {
    VoiceDialog()
    {
        script->devices = {ScriptedDevice(1, "Headset mic", OnlineKit::kVoiceCapture),
                           ScriptedDevice(2, "Headset phones", OnlineKit::kVoicePlayback),
                           ScriptedDevice(3, "Speaker", OnlineKit::kVoicePlayback)};
        script->toCapture.resize(3);
        OnlineKit::VoiceKit::SetScriptedDevices(script);
    }
    ~VoiceDialog() { OnlineKit::VoiceKit::SetScriptedDevices(nullptr); }
    Startdeck::CAudioSettingsDlg& page() { return dialog.AudioPage(); }
    ::VoiceSettings& voice() { return dialog.Settings().voice; }
    const Startdeck::CComboBox& list(int id) { return *page().List(id); }

    std::shared_ptr<OnlineKit::ScriptedVoiceDevices> script = std::make_shared<OnlineKit::ScriptedVoiceDevices>();
};

// A desktop of a given screen that records the programs started instead of starting them.
class FakeDesktop : public Startdeck::DesktopShell {
public:
    std::optional<Startdeck::ScreenMode> screen;
    std::vector<std::vector<std::string>> started; // program, then its arguments

    std::optional<Startdeck::ScreenMode> Screen() const override { return screen; }
    bool StartProgram(const std::string& program, const std::vector<std::string>& arguments, std::string*) override
    {
        started.push_back({program});
        started.back().insert(started.back().end(), arguments.begin(), arguments.end());
        return true;
    }
};

} // namespace StartdeckTest
