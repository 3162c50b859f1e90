// Button tags.
#include "libs/plixplayer/BinButton.h"

#include "libs/plixplayer/BinAction.h"
#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/BinSound.h"
#include "libs/plixplayer/Button.h"
#include "libs/plixplayer/DefineRule.h"

bool CXR_ZBinButton::ParseTag(const CXR_ZTagHeader& tag)
{
    if (tag.code == kTagDefineButton || tag.code == kTagDefineButton2) return DefineButton(tag);
    if (tag.code == kTagDefineButtonSound) return DefineButtonSound(tag);
    return false;
}

bool CXR_ZBinButton::DefineButton(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    // Both button tags share this reader. The second form adds a menu flag, an action offset and a
    // colour transform in each record.
    const bool second = tag.code == kTagDefineButton2;
    const uint16_t id = r.ReadU16();
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag %u is shorter than its id", tag.code);
        return true;
    }
    if (!PlixDefine::Wanted(m_pParser, m_pMovie, tag, id)) return true;
    auto button = std::make_unique<CXR_ZButton>(id, m_pMovie->GetCharacterMng());
    uint16_t actionOffset = 0;
    if (second) {
        button->m_bTrackAsMenu = r.ReadU8() & 0x01;
        // Only tested for zero below. The conditions themselves are read from where the cursor
        // stands after the records.
        actionOffset = r.ReadU16();
    }
    for (;;) {
        const uint8_t flags = r.ReadU8();
        // Ends on the zero flags byte or on a failed cursor; the check after the loop tells the
        // two apart.
        if (!r.Ok() || flags == 0) break;
        CXR_ZButton::Record rec;
        // The low four bits are the states: flags 0x1A give 0x0A. The loop's end test uses the
        // whole byte, so 0x10 is still a record, with no state set.
        rec.states = flags & 0x0Fu;
        rec.characterId = r.ReadU16();
        rec.depth = r.ReadU16();
        rec.matrix = PlixBin::ReadMatrix(r);
        if (second) {
            rec.hasColour = true;
            rec.colour = PlixBin::ReadCxform(r);
        }
        if (r.Ok()) button->AddRecord(rec);
    }
    // Leaves before Store, so the unfinished button is freed with its pointer and the id stays
    // undefined by this tag.
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag %u: a button record lies past its %u-byte payload", tag.code, tag.length);
        return true;
    }
    CXR_ZBinAction* actions = m_pParser->GetActionReader();
    if (!second) {
        // Looks at the next byte without consuming it, after checking that there is one. DoAction
        // eats the 0 of its own list, so lists may follow one another: in 06 00 00 the first call
        // takes 06 00 and the loop stops at the last 0.
        while (r.Remaining() > 0 && r.Current()[0] != 0)
            if (!actions->DoAction(r, &button->m_pActions, tag.offset)) break;
        if (r.Ok() && r.Remaining() > 0) r.ReadU8();
    } else if (actionOffset != 0) {
        while (r.Ok() && r.Remaining() > 0) {
            r.ReadU16(); // record size: records follow one another to the payload's end
            const uint8_t a = r.ReadU8(), b = r.ReadU8();
            if (!r.Ok()) {
                m_pParser->Report(tag.offset, "tag 34: a condition record lies past its payload");
                break;
            }
            auto* c = new CXR_ZButtonCondAction;
            c->SetFlags(a, b);
            // The record is added even when its list broke off, so the actions read before the
            // failure are kept. The loop then ends, because the cursor no longer stands at the
            // start of a record.
            const bool whole = actions->DoAction(r, &c->m_pActions, tag.offset);
            button->AddCondAction(c);
            if (!whole) break;
        }
    }
    // Stored last, once records and actions are in place. A failure in the actions does not keep
    // the button from being defined.
    PlixDefine::Store(m_pParser, m_pMovie, tag, std::move(button));
    return true;
}

bool CXR_ZBinButton::DefineButtonSound(const CXR_ZTagHeader& tag)
{
    ZUN::ByteReader r = tag.payload;
    const uint16_t id = r.ReadU16();
    auto record = std::make_unique<CXR_ZButtonSound>(id, nullptr, m_pMovie->GetCharacterMng());
    for (int i = 0; i < CXR_ZButtonSound::kEntryCount; ++i) {
        const uint16_t sound = r.ReadU16();
        // An entry with sound id 0 has no sound info after it. Reading one anyway would shift all
        // later entries.
        if (sound != 0) record->SetEntry(i, sound, CXR_ZBinSound::ReadSoundInfo(r));
    }
    if (!r.Ok()) {
        m_pParser->Report(tag.offset, "tag 17: a field lies past its %u-byte payload", tag.length);
        return true;
    }
    CXR_ZCharacter* c = m_pMovie->GetCharacterMng()->GetCharacter(id);
    // The type test is what makes the cast below valid. The button has to be defined before its
    // sounds.
    if (!c || c->GetType() != CXR_ZCharacter::kButton) {
        m_pParser->Report(tag.offset, "tag 17 gives sounds to character %u, which is not a button", id);
        return true;
    }
    auto* button = static_cast<CXR_ZButton*>(c);
    // The first record wins. When the tag is read again, the new one is freed on return.
    if (!button->GetSound()) button->SetSound(std::move(record));
    return true;
}
