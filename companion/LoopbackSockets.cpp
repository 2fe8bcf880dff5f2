/*
 * Creates loopback servers and connections through entries looked up in the network module on each
 * call, and takes connections out of service. The module file name is shared state: changing it
 * affects later creations only.
 */
#include "LoopbackSockets.h"

#include "ProgramModules.h"

namespace companion {

namespace {

const char* ModuleFile = NetworkModule;

template <typename TNew>
TNew* NetworkEntry(const char* entry, QString* error)
{
    return environment::ProgramModuleFunction<TNew>(ModuleFile, entry, error);
}

} // namespace

TLoopbackServer* NewLoopbackServer(QObject* parent, QString* error)
{
    TNewLoopbackServer* make = NetworkEntry<TNewLoopbackServer>(NewServerEntry, error);
    return make ? make(parent) : nullptr;
}

TLoopbackConnection* NewLoopbackConnection(QObject* parent, QString* error)
{
    TNewLoopbackConnection* make = NetworkEntry<TNewLoopbackConnection>(NewConnectionEntry, error);
    return make ? make(parent) : nullptr;
}

void DiscardConnection(TLoopbackConnection* connection)
{
    // Unhooking first keeps Abort from calling back into the owner.
    connection->Unhook();
    connection->Abort();
    connection->deleteLater();
}

void SetNetworkModuleFile(const char* name)
{
    // Keeps the pointer, not the text, so the name must stay valid while it is set; null restores
    // the default.
    ModuleFile = name ? name : NetworkModule;
}

} // namespace companion
