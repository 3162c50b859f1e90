// Action records.
#include "libs/plixplayer/BinAction.h"

#include <cstring>

#include "libs/plixplayer/Action.h"
#include "libs/plixplayer/BinRead.h"
#include "libs/plixplayer/FlashFile.h"
#include "libs/plixplayer/ZBinParser.h"

namespace {

// Keeps the list in file order: the first action becomes the head, and each later one is linked
// after the last node, found by walking from the head.
void Append(CXR_ZAction** list, CXR_ZAction* a)
{
    if (!*list) {
        *list = a;
        return;
    }
    CXR_ZAction* last = *list;
    while (last->GetNext()) last = last->GetNext();
    last->SetNext(a);
}

} // namespace

// True even when DoAction fails: the tag was taken and the failure is already reported. Actions
// queued before the failing one stay queued.
bool CXR_ZBinAction::ParseTag(const CXR_ZTagHeader& tag)
{
    if (tag.code != kTagDoAction) return false;
    // A copy of the cursor, since DoAction advances the reader it is given and the tag is const.
    ZUN::ByteReader r = tag.payload;
    DoAction(r, nullptr, tag.offset);
    return true;
}

bool CXR_ZBinAction::DoAction(ZUN::ByteReader& r, CXR_ZAction** list, uint32_t tagOffset)
{
    // Chosen once, so all actions of one list share the timeline that was current when the list
    // was read. A null bookmark stands for the main timeline.
    CXR_ZBookMark* target = list ? nullptr : m_pParser->GetCurrentBookMark();
    for (;;) {
        // Taken before the code byte, so reports point at the start of the action and not into its
        // operands: position 6 in a tag at 100 is reported as 106.
        const size_t at = r.Position();
        const uint8_t code = r.ReadU8();
        // Must come before the test for 0, or the result of a failed read could pass for the end
        // code.
        if (!r.Ok()) {
            m_pParser->Report(tagOffset + uint32_t(at), "an action list runs past its payload without its end");
            return false;
        }
        if (code == 0) return true;
        CXR_ZAction* action = nullptr;
        bool bad = false;
        switch (code) {
        case 0x04: action = m_pMovie->NewNextFrameAction(target); break;
        case 0x05: action = m_pMovie->NewPrevFrameAction(target); break;
        case 0x06: action = m_pMovie->NewPlayAction(target); break;
        case 0x07: action = m_pMovie->NewStopAction(target); break;
        case 0x09: action = m_pMovie->NewStopSoundsAction(target); break;
        case 0x17: action = m_pMovie->NewPopAction(target); break;
        case 0x1C: action = m_pMovie->NewGetVariableAction(target); break;
        case 0x4E: action = m_pMovie->NewGetMemberAction(target); break;
        case 0x52: action = m_pMovie->NewCallMethodAction(target); break;
        case 0x81: {
            r.ReadU16();
            const uint16_t frame = r.ReadU16();
            // This break leaves only the switch. The check below the switch then reports the
            // failed cursor and ends the list, as it does for the other operand reads.
            if (!r.Ok()) break;
            auto* a = m_pMovie->NewGoToFrameAction(target);
            // When the movie hands out no action, the operands have been consumed all the same, so
            // the next code is still read from the right place.
            if (a) a->SetFrame(frame);
            action = a;
            break;
        }
        case 0x83: {
            r.ReadU16();
            const char* url = nullptr;
            const char* level = nullptr;
            // Both strings point into the movie's bytes; ReadString copies nothing.
            if (!PlixBin::ReadString(r, &url) || !PlixBin::ReadString(r, &level)) break;
            auto* a = m_pMovie->NewGetURLAction(target);
            if (a) {
                a->SetURL(url);
                a->SetLevel(level);
            }
            action = a;
            break;
        }
        case 0x8C: {
            r.ReadU16();
            const char* label = nullptr;
            if (!PlixBin::ReadString(r, &label)) break;
            auto* a = m_pMovie->NewGoToLabelAction(target);
            // A refused label costs only this action. Its operands were read whole, so the list
            // goes on with the next code.
            if (a && !a->SetLabel(label)) {
                m_pParser->Report(tagOffset + uint32_t(at), "a go-to-label action's label \"%.40s\" is longer than 15 characters",
                                  label);
                m_pMovie->ReleaseAction(a);
                a = nullptr;
                bad = true;
            }
            action = a;
            break;
        }
        case 0x96: {
            CXR_ZActionValue v;
            v.type = r.ReadU8();
            switch (v.type) {
            // The result can be ignored because a refused string also fails the cursor, which is
            // tested after the inner switch.
            case CXR_ZActionValue::kString: PlixBin::ReadString(r, &v.s); break;
            case CXR_ZActionValue::kFloat: v.f = r.ReadFloat(); break;
            case CXR_ZActionValue::kRegister:
            case CXR_ZActionValue::kBool:
            case CXR_ZActionValue::kConstant8: v.u = r.ReadU8(); break;
            case CXR_ZActionValue::kDouble: {
                const uint64_t bits = r.ReadU64();
                // The eight bytes are copied as they are, because a converting assignment would
                // turn the integer's value into a double instead of reinterpreting its bits.
                std::memcpy(&v.d, &bits, sizeof v.d);
                break;
            }
            case CXR_ZActionValue::kInteger: v.i = r.ReadI32(); break;
            case CXR_ZActionValue::kConstant16: v.u = r.ReadU16(); break;
            default: break; // null, undefined and unknown types carry nothing
            }
            if (!r.Ok()) break;
            auto* a = m_pMovie->NewPushAction(target);
            if (a) a->SetValue(v);
            action = a;
            break;
        }
        // The operand size of an unknown code is unknown too, so the next action cannot be found.
        // Actions already appended or queued remain.
        default:
            m_pParser->Report(tagOffset + uint32_t(at), "unknown action code 0x%02X: the rest of its list is dropped", code);
            return false;
        }
        // No action can leak here: the codes with operands create theirs only after the operands
        // were read successfully.
        if (!r.Ok()) {
            m_pParser->Report(tagOffset + uint32_t(at), "action 0x%02X: an operand lies past its payload", code);
            return false;
        }
        if (bad || !action) continue;
        if (list) {
            // Buttons are defined on the main timeline: their actions have no target.
            Append(list, action);
        } else {
            m_pMovie->QueueAction(action);
        }
    }
}
