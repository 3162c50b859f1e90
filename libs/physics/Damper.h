// A suspension's damper: turns the suspension's compression speed into a force. Three laws
// exist, each a damper class with its own properties record; the "type" text of the record
// in a vehicle physics file picks the law.
#pragma once
#include <cstdint>

#include "libs/genericlib/Memory.h"
#include "libs/genericlib/Metadata.h"

namespace Physics {

// Speeds in m/s, positive while compressing; forces in newtons, positive for compression
// (pushing the wheel away from the chassis), negative in rebound.
class Damper {
public:
    // Root of the damper records; "type" names the concrete law.
    struct Properties {
        Properties() = default;
        Properties(const Properties&) = default;
        Properties& operator=(const Properties&) = default;
        virtual ~Properties() = default;

        // The 64-bit id of the law's type text.
        virtual uint64_t GetClassId() const;
        // A new damper of the matching law, default-constructed.
        virtual Damper* CreateDamper() const = 0;
        // Copies this record into `into` (a record of the same law) or, without one, into a
        // new record; returns the record written.
        virtual Properties* CloneInto(Properties* into) const = 0;

        float fCompressionMaxForce = 0.0f;
        float fReboundMaxForce = 0.0f; // positive; the force is -fReboundMaxForce at most
        ZUN_METADATA_DECLARE(Properties);
    };

    virtual ~Damper() = default;
    virtual const Properties& GetProperties() const = 0;
    // Copies the record's fields into the held one.
    virtual void SetProperties(const Properties& properties) = 0;
    virtual float ComputeForce(float speed) const = 0;

    // How suspension records copy their damper record: a destination of another law is
    // deleted and replaced by a new record; the result carries the source's force limits.
    static Properties* CloneProperties(const Properties& source, Properties* destination);
};

// The three overrides every law's record shares: Self is the record (with its kClassId),
// D the damper of its law.
template <typename Self, typename D>
struct DamperPropertiesOf : Damper::Properties {
    uint64_t GetClassId() const override { return Self::kClassId; }
    Damper* CreateDamper() const override { return MemNew<D>(); }
    Damper::Properties* CloneInto(Damper::Properties* into) const override
    {
        // A record of another law is its owner's to delete (CloneProperties does).
        Self* target = into ? dynamic_cast<Self*>(into) : nullptr;
        if (!target) target = MemNew<Self>();
        if (target) *target = static_cast<const Self&>(*this);
        return target;
    }
};

// A damper holding a record of its law P by value.
template <typename P>
class DamperOf : public Damper {
public:
    using Properties = P;

    const Damper::Properties& GetProperties() const override { return m_oProperties; }
    // All fields of a record of this law, the two force limits of a record of another.
    void SetProperties(const Damper::Properties& given) override
    {
        if (const P* same = dynamic_cast<const P*>(&given)) {
            m_oProperties = *same;
        } else {
            m_oProperties.fCompressionMaxForce = given.fCompressionMaxForce;
            m_oProperties.fReboundMaxForce = given.fReboundMaxForce;
        }
    }

protected:
    P m_oProperties;
};

} // namespace Physics
