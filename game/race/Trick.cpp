// A bike trick's sequence, points and animation length.
#include "game/race/Trick.h"

#include "game/race/TrickContainer.h"
#include "libs/genericlib/MetadataRegistration.h"
#include "platform/engine/Hash.h"

ZUN_METADATA_DEFINE(Trick, "Trick")
{
    c.Parent<Input::Automa>().StructId(ZUN::Hash64("Trick"));
    c.Member("VisualDifficulty", &Trick::VisualDifficulty);
    c.Member("DifficultyPoints", &Trick::DifficultyPoints);
    c.Member("PerformancePoints", &Trick::PerformancePoints);
    c.Member("VarietyPoints", &Trick::VarietyPoints);
    c.Member("AudienceInvolvmentPoints", &Trick::AudienceInvolvmentPoints);
    c.Member("RepetionCount", &Trick::RepetionCount);
    c.Member("AnimationLength", &Trick::AnimationLength);
    c.Member("EFXAnimationIndex", &Trick::EFXAnimationIndex);
    c.Member("LocalizedName", &Trick::LocalizedName);
}

const uint64_t* Trick::GetClassId() const
{
    // A static, because its address is returned: the pointer stays valid after the call and is the
    // same each time.
    static const uint64_t s_id = ZUN::Hash64("Trick");
    return &s_id;
}

void Trick::OnCompleted()
{
    // Raised before the offer, so the container meets a trick whose completion is already counted.
    // A trick without an owner is counted too, but offered to no one.
    ++RepetionCount;
    if (m_pOwner) m_pOwner->OfferCandidate(this);
}
