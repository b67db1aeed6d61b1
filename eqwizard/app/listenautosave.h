// eqwizard/app/listenautosave.h — ListenAutoSave: the current design kept as the current
// session's auto-saved correction whenever the listen page opens (once the engine delivered it,
// when it is still computing).
#pragma once

namespace eqwizard {

class WizardWindow;

class ListenAutoSave {
public:
    // Stores the window's current design.
    explicit ListenAutoSave(WizardWindow& window) : m_w(window) {}

    // Entering the listen page: the old auto-saved corrections go, the current one is stored
    // (once the engine delivered it, when it is still computing).
    void EnterListenPage();
    // The engine ended a computation: a pending store is made and the session listed again.
    void EngineDone();
    // Stores the engine's correction as the current session's auto-saved one; false when there
    // is no session or no correction of the chosen type.
    bool StoreAutoSaved();

    bool AutoSavePending = false;  // the listen page waits for the engine's correction

private:
    WizardWindow& m_w;
};

}  // namespace eqwizard
