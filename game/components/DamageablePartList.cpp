/*
 * Builds the damageable parts from the settings tree and holds them in two owning lists, one for
 * parts updated every step and one for parts updated on a collision. LoadDamageableParts walks the
 * list elements, fills one part at a time from its attributes and children, then hands it to Add,
 * which takes ownership. Because a condition can look up parts already listed, the order of
 * elements in the settings matters.
 */
#include "game/components/DamageablePartList.h"

#include <cstdlib>
#include <string>

#include "libs/genericlib/StringRoutines.h"
#include "libs/xmllib/XmlElement.h"
#include "platform/engine/Log.h"

namespace DamagePartLoading {

const ZUN::LogContext s_partLog("/Game/Components/Damage");


std::string Attr(const CXR_XmlElement* e, std::string_view name) { return ZUN::ConstructNarrowFromWide(e->FindAttribute(name)); }

bool IsElement(const CXR_XmlElement* e) { return e && !e->IsText() && !e->IsComment(); }

int32_t UnsignedDecimal(const std::string& text)
{
    // Digits are checked first because strtoul alone would read "12a" as 12 and accept a minus
    // sign; here "12a" and "-3" both give 0.
    if (text.empty()) return 0;
    for (char c : text)
        if (c < '0' || c > '9') return 0;
    return int32_t(std::strtoul(text.c_str(), nullptr, 10));
}

} // namespace DamagePartLoading

using namespace DamagePartLoading;

const DamageablePart* DamagePartLists::Find(const char* key) const
{
    if (!key) return nullptr;
    const ZUN::CObjectId id{std::string_view(key)};
    for (const DamageablePart* p : EveryStep)
        if (p->GetID().IsEqual(id)) return p;
    for (const DamageablePart* p : OnCollision)
        if (p->GetID().IsEqual(id)) return p;
    return nullptr;
}

bool DamagePartLists::Add(std::unique_ptr<DamageablePart> part, bool everyStep)
{
    if (!part) return false;
    // Ownership passes to the list after the push succeeds; on failure the unique_ptr still holds
    // the part and destroys it.
    if (!(everyStep ? EveryStep : OnCollision).PushBack(part.get())) return false;
    part.release();
    return true;
}

void DamagePartLists::Clear()
{
    // The arrays hold bare pointers, so the parts are deleted before the storage that lists them
    // goes.
    for (size_t i = OnCollision.Count(); i-- > 0;) delete OnCollision[i];
    OnCollision.Destroy();
    for (size_t i = EveryStep.Count(); i-- > 0;) delete EveryStep[i];
    EveryStep.Destroy();
    Skipped.clear();
}

size_t LoadDamageableParts(const CXR_XmlElement* root, const DamageConditionHost* host,
                           DamageEffectLoader* effects, bool vehicleHasTurbo, DamagePartLists& lists)
{
    if (!root) return 0;
    size_t created = 0;
    for (const CXR_XmlElement* list = root->GetFirstChild(); list; list = list->GetNextSibling()) {
        if (!IsElement(list) || ZUN::ConstructNarrowFromWide(list->GetName()) != "DamageablePartList") continue;
        for (const CXR_XmlElement* e = list->GetFirstChild(); e; e = e->GetNextSibling()) {
            if (!IsElement(e)) continue;
            const std::string key = Attr(e, "key");
            const std::string area = Attr(e, "area");
            if (key.empty() || area.empty()) {
                s_partLog.Log(1, "Damage: a damageable part without key or area (key \"%s\") is left out", key.c_str());
                continue;
            }
            if (key == "Damaged Turbo" && !vehicleHasTurbo) {
                // The name is noted so that a part left out on purpose can be told from a name
                // that is not known.
                lists.Skipped.push_back(ZUN::CObjectId(std::string_view(key)));
                continue;
            }
            auto part = std::make_unique<DamageablePart>(host, key, area);
            part->RepairPartName = Attr(e, "repairName");
            part->RepairPartID = UnsignedDecimal(Attr(e, "repairID"));
            part->SkipMultiplier = Attr(e, "skipMultiplier") == "true" ? 1 : 0;
            bool everyStep = false;
            for (const CXR_XmlElement* c = e->GetFirstChild(); c; c = c->GetNextSibling()) {
                if (!IsElement(c)) continue;
                const std::string name = ZUN::ConstructNarrowFromWide(c->GetName());
                if (name == "DecayFunction") {
                    const std::string type = Attr(c, "type");
                    // Another type, or no such element at all, leaves the part's default, which is
                    // linear.
                    if (type == "STEP") part->DecayFunction = DamageablePart::kStep;
                    else if (type == "LINEAR") part->DecayFunction = DamageablePart::kLinear;
                } else if (name == "Effects") {
                    // Without an effect loader the part is still created, with no effects.
                    if (!effects) continue;
                    for (const CXR_XmlElement* fx = c->GetFirstChild(); fx; fx = fx->GetNextSibling())
                        if (IsElement(fx)) part->AddEffect(effects->LoadEffect(fx));
                } else if (name == "FrameTimeCheck") {
                    // This mark may stand anywhere among the children, so the list is chosen after
                    // the loop.
                    everyStep = true;
                } else if (name == "DamageCause") {
                    // The condition is the first child that is an element; text and comments
                    // before it are passed over.
                    const CXR_XmlElement* first = c->GetFirstChild();
                    while (first && !IsElement(first)) first = first->GetNextSibling();
                    part->SetCause(LoadDamageCondition(first, host));
                }
            }
            // Adding comes last: while its own cause was being loaded, the part was not yet in the
            // lists.
            if (!lists.Add(std::move(part), everyStep)) continue;
            ++created;
        }
    }
    return created;
}
