// Script actions of movies: frame jumps, play and stop, sound stop, and the small stack
// machine that lets a movie call "gotoAndPlay" on one of its clips. Each runs against a
// movie and a target timeline (a placed sprite's bookmark, or null for the main timeline).
#pragma once
#include <cstdint>
#include <string>

#include "libs/plixplayer/ActionValue.h"

class CXR_ZFlashFile;
class CXR_ZBookMark;

class CXR_ZAction {
public:
    explicit CXR_ZAction(CXR_ZBookMark* target) : m_pTarget(target) {}
    virtual ~CXR_ZAction() = default;
    CXR_ZAction(const CXR_ZAction&) = delete;
    CXR_ZAction& operator=(const CXR_ZAction&) = delete;

    virtual bool DoAction(CXR_ZFlashFile* movie) = 0;

    // Gives the action back to the movie's pool; the action that followed it.
    CXR_ZAction* Release(CXR_ZFlashFile* movie);

    CXR_ZAction* GetNext() const { return m_pNext; }
    void SetNext(CXR_ZAction* next) { m_pNext = next; }
    CXR_ZBookMark* GetTarget() const { return m_pTarget; }
    void SetTarget(CXR_ZBookMark* target) { m_pTarget = target; }
    int32_t GetJumpFlag() const { return m_iJump; }

protected:
    CXR_ZAction* m_pNext = nullptr;
    CXR_ZBookMark* m_pTarget;
    int32_t m_iJump = 0;
};

class CXR_ZActionGoToFrame : public CXR_ZAction {
public:
    explicit CXR_ZActionGoToFrame(CXR_ZBookMark* target) : CXR_ZAction(target) { m_iJump = 1; }
    bool DoAction(CXR_ZFlashFile* movie) override;
    void SetFrame(uint16_t frame) { m_uiFrame = frame; }
    uint16_t GetFrame() const { return m_uiFrame; }

private:
    uint16_t m_uiFrame = 0;
};

class CXR_ZActionGoToLabel : public CXR_ZAction {
public:
    static constexpr size_t kLabelCapacity = 16; // at most 15 characters

    explicit CXR_ZActionGoToLabel(CXR_ZBookMark* target) : CXR_ZAction(target) { m_iJump = 1; }
    bool DoAction(CXR_ZFlashFile* movie) override;
    // False, label unchanged, for a label of 16 characters or more.
    bool SetLabel(const char* label);
    const char* GetLabel() const { return m_szLabel; }

private:
    char m_szLabel[kLabelCapacity] = {};
};

class CXR_ZActionNextFrame : public CXR_ZAction {
public:
    explicit CXR_ZActionNextFrame(CXR_ZBookMark* target) : CXR_ZAction(target) { m_iJump = 1; }
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionPrevFrame : public CXR_ZAction {
public:
    explicit CXR_ZActionPrevFrame(CXR_ZBookMark* target) : CXR_ZAction(target) { m_iJump = 1; }
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionPlay : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionStop : public CXR_ZAction {
public:
    explicit CXR_ZActionStop(CXR_ZBookMark* target);
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionStopSounds : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionPush : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
    void SetValue(const CXR_ZActionValue& v) { m_oValue = v; }
    const CXR_ZActionValue& GetValue() const { return m_oValue; }

private:
    CXR_ZActionValue m_oValue;
};

class CXR_ZActionPop : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionGetVariable : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionGetMember : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
};

class CXR_ZActionCallMethod : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
};

// Opens no page: the player has no browser.
class CXR_ZActionGetURL : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override { return false; }
    void SetURL(const char* url) { m_sURL = url ? url : ""; }
    void SetLevel(const char* level) { m_sLevel = level ? level : ""; }
    const std::string& GetURL() const { return m_sURL; }
    const std::string& GetLevel() const { return m_sLevel; }

private:
    std::string m_sURL;
    std::string m_sLevel;
};

// Runs a template (a button's action) on this action's target.
class CXR_ZActionReference : public CXR_ZAction {
public:
    using CXR_ZAction::CXR_ZAction;
    bool DoAction(CXR_ZFlashFile* movie) override;
    void SetTemplate(CXR_ZAction* action)
    {
        m_pTemplate = action;
        m_iJump = action ? action->GetJumpFlag() : 0;
    }

private:
    CXR_ZAction* m_pTemplate = nullptr;
};
