/*
 * Hands out the installed profile, or a built-in in-memory one while none is set.
 */
#include "runner/run_profile.h"

namespace tavrin {

namespace {
RunProfile* g_installed = nullptr;
}

RunProfile& RunProfile::Get() {
    static MemoryRunProfile builtIn;
    return g_installed ? *g_installed : builtIn;
}

void RunProfile::Set(RunProfile* profile) { g_installed = profile; }

} // namespace tavrin
