// What the program's tests share: a launcher whose answers a test sets, a process end that
// only records its code, and a folder of the test program's own for what the game writes.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "fsm/LayerManager.h"
#include "game/flow/program/Launcher.h"
#include "game/flow/modules/LauncherFunctions.h"
#include "game/flow/program/OnlineSessionState.h"
#include "game/flow/modules/StartReport.h"
#include "game3d/resources/WorkingThread.h"
#include "libs/db/Database.h"
#include "libs/gamelib/VehicleDataCache.h"
#include "libs/physics/VehiclePropertiesCatalog.h"
#include "libs/iolib/DataIntegrity.h"
#include "libs/iolib/FileLayer.h"
#include "libs/iolib/MixerRTLib.h"
#include "platform/engine/FilePaths.h"
#include "platform/engine/ProcessEnd.h"
#include "startdeck/core/LauncherSettings.h"
#include "cmake/TestTempFolder.h"

struct FakeLauncher {
    static inline int dialogResult = 1;
    static inline int dialogCalls = 0;
    // Every getter fails as when the dialog ended without "play".
    static inline bool gettersFail = false;
    static inline int width = 1280, height = 720, vsync = 0, windowed = 1, refresh = 75, quality = 0;
    static inline int voices = 32, mute = 0;
    static inline bool haveRecord = false;
    static inline LauncherSettings record{};
    static inline std::string appData;

    static void Reset()
    {
        dialogResult = 1;
        dialogCalls = 0;
        gettersFail = false;
        width = 1280, height = 720, vsync = 0, windowed = 1, refresh = 75, quality = 0, voices = 32, mute = 0;
        haveRecord = false;
        std::memset(&record, 0, sizeof record);
    }
    static int Dialog(int, const ZUN::DevicesInfo*)
    {
        ++dialogCalls;
        return dialogResult;
    }
    static const LauncherSettings* Record() { return haveRecord ? &record : nullptr; }
    static bool Two(int* a, int va, int* b, int vb)
    {
        if (gettersFail) return false;
        *a = va;
        *b = vb;
        return true;
    }
    static bool One(int* a, int va)
    {
        if (gettersFail) return false;
        *a = va;
        return true;
    }
    static bool AppData(char** buffer, int* length)
    {
        if (appData.empty()) return false;
        if (buffer && *buffer) std::memcpy(*buffer, appData.data(), appData.size());
        *length = int(appData.size());
        return true;
    }
    static inline const LauncherFunctions table = {
        &Dialog,
        &Record,
        [](int* w, int* h) { return Two(w, width, h, height); },
        [](int* v) { return One(v, vsync); },
        [](int* v) { return One(v, windowed); },
        [](int* v) { return One(v, refresh); },
        [](int* v) { return One(v, quality); },
        [](int* v) { return One(v, voices); },
        [](int* v) { return One(v, mute); },
        &AppData,
        [](int, const char* const*) {},
    };
};

// The process's end as tests see it: the codes asked for, in order.
struct EndRecorder {
    static inline std::vector<int> codes;
    static void Hook(int code, void*) { codes.push_back(code); }
};

// Installs the fake launcher and the recorded end, gives the game a folder of this test
// program's own for its cache drive and saves, and puts the working folder back afterwards.
class ProgramTest : public ::testing::Test {
protected:
    static std::string Installation() { return QEL_SAMPLE_ROOT; }

    void SetUp() override
    {
        FakeLauncher::Reset();
        SetLauncherFunctions(&FakeLauncher::table);
        EndRecorder::codes.clear();
        ZUN::SetProcessEndHook(&EndRecorder::Hook, nullptr);
        StartReport::Get().Clear();
        // A program starts with no pages on its layers.
        if (Layers::LayerManager::HasInstance()) Layers::LayerManager::GetInstance()->Reset();
        m_cwd = std::filesystem::current_path();
        m_iFileSource = GetGlobalFileSource();
        m_expectedDataMix = GetExpectedDataMixDigest();
        std::string pattern = (std::filesystem::path(QelTest::TempFolder()) / "gameflow-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        FakeLauncher::appData = m_folder;
        ZUN::SetSaveRoot(m_folder.c_str());
    }
    void TearDown() override
    {
        SetLauncherFunctions(nullptr);
        ZUN::SetProcessEndHook(nullptr, nullptr);
        std::error_code ec;
        std::filesystem::current_path(m_cwd, ec);
        std::filesystem::remove_all(m_folder, ec);
        // A started program reads from its archives only and its worker dispatches through
        // the program's engine: the next test reads files as before, without the program's
        // archives, and starts the worker on its own engine (the data root is each test's own
        // to set).
        SetGlobalFileSource(m_iFileSource);
        WorkingThread::GetInstance().Stop();
        UnmountInstallationArchives();
        // The archive checks are a program run's: the next one registers and proves its own.
        CMixerRTLib::ClearExpectedDigests();
        SetExpectedDataMixDigest(m_expectedDataMix.c_str());
        ClearDataIntegrityMark();
        // The game data the start-up loaded stays for the program's process, not for the next
        // test's: it goes once the worker that may load it has stopped.
        DB::DestroyDatabase();
        // So do the vehicle catalogue it read and the cars' settings read through it (kept by
        // their paths in the installation): the next test's race builds its cars from its own.
        Physics::VehiclePropertiesCatalog::GetInstance().Clear();
        VehicleDataCache::DeleteInstance();
        ZUN::SetInstallRoot(nullptr);
    }

    std::filesystem::path m_cwd;
    int m_iFileSource = kFileSourceDiskThenArchives;
    std::string m_expectedDataMix;
    std::string m_folder;
};

// The program started as the entry starts it (launcher, archives, engine, the game behaviour)
// on the sample installation, before any frame; the engine goes with the test.
class StartedProgram : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        ASSERT_TRUE(ZUN::SetInstallRoot(Installation().c_str()));
        ASSERT_TRUE(m_launcher.Init());
        ASSERT_EQ(m_launcher.Start(), CLauncher::kStarted);
        m_engine = m_launcher.GetEngine();
    }
    void TearDown() override
    {
        SetOnlineSessionStateSource(nullptr);
        m_launcher.DestroyEngine();
        ProgramTest::TearDown();
    }

    CLauncher m_launcher;
    ZUN::CEngine* m_engine = nullptr;
};
