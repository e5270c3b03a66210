// Steps of the per-frame updates that other parts of the client fill in.
// Each does nothing until then; whoever fills one moves it out of this file
// into its own.
#include <kelvanor/client_core/app.hpp>

namespace kelvanor::client_core {


}  // namespace kelvanor::client_core
