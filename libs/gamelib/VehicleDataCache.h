// The vehicles' physics settings files, read by hand key by key and kept for the rest of
// the process: "Data\Physics\Vehicles\<car>\<set>.xml", a base file and an optional
// variant laid over it. The race's vehicle manager deletes the cache with itself.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "libs/gamelib/GameVehicleProperties.h"

class CXR_XmlElement;

class VehicleDataCache {
public:
    static constexpr size_t kPathCapacity = 260;

    struct Node {
        GameVehicleProperties Record;
        Node* Next = nullptr;
        char BasePath[kPathCapacity] = {};
        char VariantPath[kPathCapacity] = {}; // empty for a base node
        // Why no vehicle may be built from the record: the file and the key of the first
        // value of a wrong kind ("six" for a number) in the base or the variant; empty
        // when both were read whole.
        std::string Refusal;
    };

    // The cache, made on first use; null when it could not be made.
    static VehicleDataCache* GetInstance();
    static bool HasInstance() { return s_instance != nullptr; }
    // Deletes every node and the cache.
    static void DeleteInstance();

    VehicleDataCache() = default;
    ~VehicleDataCache();
    VehicleDataCache(const VehicleDataCache&) = delete;
    VehicleDataCache& operator=(const VehicleDataCache&) = delete;

    // "Data\Physics\Vehicles\<car>\<set>.xml" into the buffer. False, leaving it empty, for
    // a car or set name that is empty, absolute, climbs with "..", holds a drive or is so
    // long that the path would not fit.
    static bool MakePath(const char* car, const char* set, char (&out)[kPathCapacity]);
    // The car's folder as the vehicle catalogue names its tuning file: the folder of a
    // path, or the name itself.
    static std::string CarNameFromTuningFile(const char* tuningFile);

    // The node of a base file, read on first request (again with reload).
    Node* GetBase(const char* basePath, bool reload);
    // The node of a base file with a variant laid over it (an empty variant adds nothing).
    Node* GetComposed(const char* basePath, const char* variantPath, bool reload);

    // Reads one settings file over the record. False when there is no such readable file;
    // the record is then as it was. A value its key's kind cannot read ("six" for a
    // number, "maybe" for a flag) is read as 0 or false and named in GetReadRefusal.
    bool ReadFile(GameVehicleProperties& record, const char* path);
    // The first such value of the last file read, with the file; empty when there was none.
    const std::string& GetReadRefusal() const { return m_refusal; }
    // The defaults of every block; the element list emptied.
    static void ResetToDefaults(GameVehicleProperties& record);

    // The section readers, each over one element.
    void ReadVehicle(const CXR_XmlElement& e, Physics::Vehicle::Properties& vehicle);
    void ReadWheels(const CXR_XmlElement& e, Physics::Wheel::Properties* first, Physics::Wheel::Properties* second);
    void ReadEngine(const CXR_XmlElement& e, Physics::Engine::Properties& engine);
    void ReadTurbo(const CXR_XmlElement& e, Physics::TurboCharger::Properties& turbo);
    void ReadTransmission(const CXR_XmlElement& e, Physics::Vehicle::Properties& vehicle);
    void ReadDifferential(const CXR_XmlElement& e, Physics::Differential::Properties& differential);
    void ReadDamage(const CXR_XmlElement& e, GameVehicleProperties::Damage& damage);
    void ReadElement(const CXR_XmlElement& e, GameVehicleProperties& record);
    void ReadInputFilter(const CXR_XmlElement& e, GameVehicleProperties& record);
    void ReadSteerFilter(const CXR_XmlElement& e, InputFilter::SpecialSteerFilterProperties& filter);
    // Up to `capacity` values of the element's children; more refuse the file, naming the
    // section.
    size_t ReadValueList(const CXR_XmlElement& e, float* values, size_t capacity, const char* section);

    // What the readers reported (unknown keys, dropped values, missing files), the latest
    // last; kept to the last 64 messages.
    const std::vector<std::string>& GetReports() const { return m_reports; }
    void ClearReports() { m_reports.clear(); }

    size_t GetBaseCount() const;
    size_t GetComposedCount() const;

private:
    void Report(const char* format, ...);
    void Compose(Node& node, bool reload);
    void ResetAndLoad(Node& node);
    static void DeleteList(Node*& list);

    static inline VehicleDataCache* s_instance = nullptr;
    Node* m_baseList = nullptr;
    Node* m_composedList = nullptr;
    std::vector<std::string> m_reports;
    // The first value of a wrong kind in the file being read, and the last file's.
    std::string m_fault;
    std::string m_refusal;
};
