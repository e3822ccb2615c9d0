// The installed backend's hooks.
#include "platform/machine.h"

MachineHooks Machine;

void InstallMachine(const MachineHooks& hooks) {
    Machine = hooks;
}
