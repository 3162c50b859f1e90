// A movie's characters by id: the ids its header declares in their own entries, further
// ids in a block of extra entries, characters imported from shared movies under local ids,
// and the movie's exported names.
#pragma once
#include <cstdint>
#include <vector>

#include "libs/plixplayer/ExportAssets.h"

class CXR_ZCharacter;
class CXR_ZGarbage;
class CXR_ZFlashFile;

class CXR_ZCharacterMng {
public:
    explicit CXR_ZCharacterMng(CXR_ZFlashFile* movie) : m_pMovie(movie) {}
    ~CXR_ZCharacterMng() { ReleaseAll(); }
    CXR_ZCharacterMng(const CXR_ZCharacterMng&) = delete;
    CXR_ZCharacterMng& operator=(const CXR_ZCharacterMng&) = delete;

    // Extra entries beyond the declared count (a process-wide setting, 100 by default).
    static void SetExtraCount(uint16_t extra) { s_uiExtra = extra; }
    static uint16_t GetExtraCount() { return s_uiExtra; }

    // The declared count; taken only while no character is stored.
    bool SetNFlashDefinedChars(uint16_t count);
    uint16_t GetNFlashDefinedChars() const { return m_uiCount; }

    // Stores a character under its id; false when its entry is taken or no extra entry is
    // free (the caller then still owns it). Id 0 is never stored.
    bool AddCharacter(CXR_ZCharacter* character);
    CXR_ZCharacter* GetCharacter(uint16_t id) const;
    bool HasCharacter(uint16_t id) const { return GetCharacter(id) != nullptr; }
    // A character of another movie under a local id from 1 to the declared count, whose
    // entry must be free; false otherwise. The importing movie never destroys it.
    bool AddImported(uint16_t id, CXR_ZCharacter* character);
    bool IsImported(uint16_t id) const;
    void ReleaseAll();

    CXR_ZExportAssets& GetExports() { return m_oExports; }
    const CXR_ZExportAssets& GetExports() const { return m_oExports; }
    CXR_ZGarbage** GetReleaseListHead() { return &m_pReleaseList; }
    CXR_ZFlashFile* GetMovie() const { return m_pMovie; }
    // Calls f for every stored character (own and imported), in entry order.
    template <typename F>
    void ForEach(F&& f) const
    {
        for (CXR_ZCharacter* c : m_aTable)
            if (c) f(c);
    }

private:
    void EnsureTable();

    static inline uint16_t s_uiExtra = 100;

    CXR_ZFlashFile* m_pMovie;
    std::vector<CXR_ZCharacter*> m_aTable;
    uint16_t m_uiCount = 0;
    CXR_ZGarbage* m_pReleaseList = nullptr;
    CXR_ZExportAssets m_oExports;
    std::vector<uint16_t> m_aImported;
};
