// Every hook the layers call is filled by the composition root, or named as awaiting the window
// that will fill it.
#include "rackpilot/app/tests/programfixture.h"

namespace {

TEST_F(ProgramTest, EveryHookIsFilledOrAwaitsItsWindow) {
    for (const std::string& name : AppHooks::UnsetHooks(*app))
        EXPECT_TRUE(AppHooks::IsAwaited(name)) << name << " is left empty by the program";
}

TEST_F(ProgramTest, AnAwaitedHookThatGotFilledLeavesTheAwaitedList) {
    const std::vector<std::string> unset = AppHooks::UnsetHooks(*app);
    for (const AppHooks::Awaited& a : AppHooks::AwaitedHooks())
        EXPECT_NE(std::find(unset.begin(), unset.end(), a.Hook), unset.end())
            << a.Hook << " is filled now: take it off the awaited list";
}

}  // namespace

// Hooks are wired by the composition root as it builds the program, not by a window at its load
// or when it opens a popup: before the load only the bridge's wait for the bridge server.
TEST(HookWiring, TheRootFillsEveryHookBeforeAnyWindowLoads) {
    Hooks::Missing bridge;
    ::ForEachHook(ToolButtonHooks{}, bridge);
    RackpilotApp app;
    for (const std::string& name : AppHooks::UnsetHooks(app)) {
        const bool atLoad =
            std::find(bridge.Names.begin(), bridge.Names.end(), name) != bridge.Names.end();
        EXPECT_TRUE(atLoad || AppHooks::IsAwaited(name)) << name << " is not filled by the root";
    }
}
