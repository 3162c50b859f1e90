// One tyre catalogue: the tyre types of one catalogue file, by name, and the wheels that
// listen for it to change.
#pragma once
#include <cstdint>
#include <map>

#include "libs/genericlib/ObjectId.h"
#include "libs/genericlib/Publisher.h"
#include "libs/physics/TyreProperties.h"
#include "platform/engine/String.h"

namespace Physics {

// Told when the catalogue a wheel takes its tyre type from changes.
class TyresCatalogObserver {
public:
    virtual ~TyresCatalogObserver() = default;
    virtual void OnTyresCatalogChanged() = 0;
};

class TyresCatalog {
public:
    TyresCatalog() = default;
    TyresCatalog(const TyresCatalog&) = delete;
    TyresCatalog& operator=(const TyresCatalog&) = delete;

    // The root element of a catalogue file, which holds its "Tyre" elements.
    static constexpr const char* kRootElement = "TyreCatalogue";

    // Reads a catalogue file (kRootElement of "Tyre" elements); true on failure, keeping
    // the tyre types read before it, with the reason in GetLastError.
    bool Load(const char* fileName);
    // The tyre type whose name hashes to the value, or null.
    const TyreProperties* FindTyre(uint64_t nameHash) const;
    // The tyre type with the smallest name hash, or null.
    const TyreProperties* FirstTyre() const;
    // Stores a copy; true (and nothing stored) when one of that name exists.
    bool AddTyre(const TyreProperties& tyre);
    void Subscribe(SubscriberHelper<TyresCatalogObserver>* subscriber) { subscriber->SetPublisher(&m_oObservers); }

    void SetId(const ZUN::CObjectId& id) { m_oId = id; }
    const ZUN::CObjectId& GetId() const { return m_oId; }
    const ZUN::TString& GetFileName() const { return m_sFileName; }
    const ZUN::TString& GetLastError() const { return m_sLastError; }
    const std::map<uint64_t, TyreProperties>& GetTyres() const { return m_tyres; }

private:
    friend class TyresCatalogParser;

    ZUN::CObjectId m_oId;
    ZUN::TString m_sFileName;
    std::map<uint64_t, TyreProperties> m_tyres;
    PublisherHelper<TyresCatalogObserver> m_oObservers{8};
    ZUN::TString m_sLastError;
};

} // namespace Physics
