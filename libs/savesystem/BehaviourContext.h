// What every step of a save flow is handed when it starts: the runner and the operation it
// runs, where dialogs go, the game's slot list, the layer's state and the bindings.
#pragma once

class IMessageDispatcher;

namespace SaveSystem {

class BindingTable;
class FlowRunner;
class IItemSelectionUI;
class LayerState;
class OperationHandle;

struct BehaviourContext {
    FlowRunner* pRunner = nullptr;
    OperationHandle* pHandle = nullptr;
    IMessageDispatcher* pDispatcher = nullptr;
    IItemSelectionUI* pItemSelection = nullptr;
    LayerState* pLayerState = nullptr;
    BindingTable* pBindings = nullptr;
};

} // namespace SaveSystem
