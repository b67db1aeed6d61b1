// rackpilot/link/hooks.h — calling a hook (a std::function a higher layer fills) so that an
// unset one is never a silent success, and the check that a list of hooks is complete.
#pragma once
#include <QtGlobal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Hooks {

// What happens when code calls a hook nobody filled. The program logs one line naming the hook;
// the whole-program tests install a reporter that fails the test.
// The log names each hook once per run.
using UnsetReporter = void (*)(const char* name);
void SetUnsetReporter(UnsetReporter reporter);  // nullptr: back to the log line
void ReportUnset(const char* name);

// Runs hook with args; false (after ReportUnset) when it is empty.
template <class R, class... P, class... A>
bool Call(const std::function<R(P...)>& hook, const char* name, A&&... args) {
    if (!hook) {
        ReportUnset(name);
        return false;
    }
    hook(std::forward<A>(args)...);
    return true;
}

// The hook's answer, or failure (after ReportUnset) when it is empty.
template <class R, class... P, class... A>
R CallOr(R failure, const std::function<R(P...)>& hook, const char* name, A&&... args) {
    if (!hook) {
        ReportUnset(name);
        return failure;
    }
    return hook(std::forward<A>(args)...);
}

// Names of the entries of a hook list that are empty. Each hook struct keeps its list as a
// ForEachHook function beside its declaration; visit(name, hook) is called per entry.
struct Missing {
    std::vector<std::string> Names;
    template <class F>
    void operator()(const char* name, const std::function<F>& hook) {
        if (!hook) Names.emplace_back(name);
    }
};

}  // namespace Hooks
