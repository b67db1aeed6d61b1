// eqwizard/app/listenautosave.h — ListenAutoSave: the current design kept as the current
// session's auto-saved correction whenever the listen page opens (once the engine delivered it,
// when it is still computing).
#pragma once
#include <functional>
#include <memory>

#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/store/sessionstore.h"

namespace Platform {
class AeqEngine;
}  // namespace Platform

namespace eqwizard {

struct DesignFormState;

struct WizardNavigation;
class SessionChooser;
class SessionPanel;

class ListenAutoSave {
public:
    // Stores the design currentDesign gives, once engine (none: never busy, nothing stored)
    // delivered it; lists sessions through sessionBox and loads the stored one in sessions (the
    // window's panel, made after this part: hence a reference to the pointer); the current
    // session is sessionFolders'; navigation tells whether the listen page is shown; form holds
    // the correction type chosen.
    ListenAutoSave(const ToolContext& context, SessionList& sessionFolders,
                   SessionChooser& sessionBox, const std::unique_ptr<SessionPanel>& sessions,
                   Platform::AeqEngine* engine,
                   std::function<SessionStore::StoreInputs()> currentDesign,
                   const WizardNavigation& navigation, const DesignFormState& form)
        : m_context(context),
          m_sessionFolders(sessionFolders),
          m_sessionBox(sessionBox),
          m_sessions(sessions),
          m_engine(engine),
          m_currentDesign(std::move(currentDesign)),
          m_navigation(navigation),
          m_form(form) {}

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
    const ToolContext& m_context;
    SessionList& m_sessionFolders;
    SessionChooser& m_sessionBox;
    const std::unique_ptr<SessionPanel>& m_sessions;
    Platform::AeqEngine* m_engine;
    std::function<SessionStore::StoreInputs()> m_currentDesign;
    const WizardNavigation& m_navigation;
    const DesignFormState& m_form;
};

}  // namespace eqwizard
