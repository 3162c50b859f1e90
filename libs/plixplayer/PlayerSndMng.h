// The UI's menu sounds: the sound libraries loaded once at UI start-up and shared by every
// movie, and the menu sounds still playing after their movie let them go (a page's press
// sound goes on while the next page opens), kept until they end.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CXR_SoundLib;
class CXR_SoundTemplate;
class CXR_Sound;

class CXR_ZPlayerSndMng {
public:
    static constexpr int kKeptVoices = 5;
    // The menu library the UI start-up loads, and the count-down templates it fetches from it.
    static constexpr const char* kCommonLibrary = "Sfx\\Common.xml";
    static constexpr const char* kSemaphoreSound = "..\\SFX\\MenuFlash\\semaphore.wav";
    static constexpr const char* kSemaphoreGoSound = "..\\Sfx\\MenuFlash\\UI_SemaphoreGo.wav";
    static constexpr const char* kSemaphoreRedSound = "..\\Sfx\\MenuFlash\\UI_SemaphoreRed.wav";
    // The UI's sound file list the start-up loads.
    static constexpr const char* kFileList = "Sfx\\List.xml";

    struct LibraryEntry {
        CXR_SoundLib* library = nullptr;
        int32_t count = 0;
    };

    CXR_ZPlayerSndMng();
    ~CXR_ZPlayerSndMng();
    CXR_ZPlayerSndMng(const CXR_ZPlayerSndMng&) = delete;
    CXR_ZPlayerSndMng& operator=(const CXR_ZPlayerSndMng&) = delete;

    // A menu library by file name: the one already loaded under that name (counted once
    // more), else a new one in the first free slot; null without a free slot, without the
    // audio manager, or when the library does not load.
    CXR_SoundLib* LoadLibrary(const char* name, bool insist);
    // Gives back every library and every kept sound. Sounds of movies must be gone first:
    // their instances belong to the libraries.
    void ReleaseAll();
    // The first template of that name among the loaded menu libraries, in slot order.
    CXR_SoundTemplate* FindSound(const char* name) const;
    // Keeps a playing menu sound until it ends; with five already kept, it stops and goes.
    void AdoptVoice(CXR_Sound* sound);
    // Whether the sound was made from a template of a loaded menu library.
    bool OwnsVoice(const CXR_Sound* sound) const;
    // Steps the kept sounds and lets go of those that ended.
    void Update(float dt);

    // The UI start-up's part: loads the common menu library and fetches the count-down
    // templates (null when missing).
    void LoadMenuSounds();
    CXR_SoundTemplate* GetSemaphoreSound(int which) const { return which >= 0 && which < 3 ? m_apSemaphore[which] : nullptr; }

    // The UI's sound file list: the loose sound files the menus play by file,
    //   <SoundFileList>
    //     <File Path="Music\MenuLoose.wav"/>
    //   </SoundFileList>
    // kept in order, each once (paths compared in any case). False, with the reason and the
    // list left empty, for a file that cannot be read, another root, an element other than
    // File or a File without its Path.
    bool LoadFileList(const char* name, std::string* error);
    const std::vector<std::string>& GetFileList() const { return m_aFileList; }
    bool IsListedFile(const char* path) const;

    const std::vector<LibraryEntry>& GetLibraries() const { return m_aLibraries; }
    int GetKeptVoiceCount() const;
    CXR_Sound* GetKeptVoice(int slot) const { return slot >= 0 && slot < kKeptVoices ? m_apKept[slot] : nullptr; }

private:
    std::vector<LibraryEntry> m_aLibraries;
    CXR_Sound* m_apKept[kKeptVoices] = {};
    CXR_SoundTemplate* m_apSemaphore[3] = {};
    std::vector<std::string> m_aFileList;
};
