// The race graphics manager's modules, in creation order, at most one per class id.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace GraphicModule {
class IGraphicModule;
}

class ClassIdList {
public:
    // The first module whose class id is the id, or null.
    GraphicModule::IGraphicModule* Find(uint64_t id) const;
    // Takes the first module with the id out of the list (the others keep their order);
    // the module itself is not deleted. False when none has it.
    bool Remove(uint64_t id);
    void Append(GraphicModule::IGraphicModule* module) { m_modules.push_back(module); }
    size_t Count() const { return m_modules.size(); }
    GraphicModule::IGraphicModule* At(size_t i) const { return m_modules[i]; }
    // Deletes every module and empties the list.
    void DeleteAll();

private:
    std::vector<GraphicModule::IGraphicModule*> m_modules;
};
