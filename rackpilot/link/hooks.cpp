#include "rackpilot/link/hooks.h"

#include <QtGlobal>
#include <set>

namespace Hooks {
namespace {
UnsetReporter g_reporter = nullptr;
std::set<std::string> g_logged;  // a hook is named in the log once per run
}  // namespace

void SetUnsetReporter(UnsetReporter reporter) { g_reporter = reporter; }

void ReportUnset(const char* name) {
    if (g_reporter) {
        g_reporter(name);
        return;
    }
    if (g_logged.insert(name).second)
        qWarning("rackpilot: %s is not available in this build; the call did nothing", name);
}

}  // namespace Hooks
