#include "eqwizard/app/listenautosave.h"

#include <QDir>
#include <QFile>

#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/sessionchooser.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/sessionstore.h"

namespace eqwizard {
namespace {

constexpr int kListenPage = 3;
const QString kAutoSavedName = QStringLiteral("0_AutoSavedAeq");
const QString kFirstSession = QStringLiteral("Session1");

QString AutoSavedPath(const QString& aeqFolder, const QString& session) {
    return SessionStore::SessionsFolder(aeqFolder) + QLatin1Char('/') + session + QLatin1Char('/') +
           kAutoSavedName + QStringLiteral(".aeq");
}

}  // namespace

// One auto-saved correction at a time: every session's old one goes, then the current design is
// stored in the current session (created as "Session1" when there is none). A session that cannot
// be made or found skips the store. While the engine computes, its last correction belongs to
// settings already changed: the store waits for the new one (EngineDone).
void ListenAutoSave::EnterListenPage() {
    AutoSavePending = false;
    for (const QString& name : m_sessionFolders.SessionNames)
        if (!name.isEmpty()) QFile::remove(AutoSavedPath(m_context.AeqFolder, name));
    if (m_sessionFolders.LastSessionIndex < 0) {
        QDir().mkpath(SessionStore::SessionsFolder(m_context.AeqFolder) + QLatin1Char('/') +
                      kFirstSession);
        m_sessionFolders.CurrentSessionName = kFirstSession;
        m_sessionBox.ListSessionsMenu();
        if (m_sessionFolders.LastSessionIndex < 0 || m_sessionFolders.Current() != kFirstSession)
            return;
    }
    if (m_engine && m_engine->Busy()) {
        AutoSavePending = true;
        return;
    }
    StoreAutoSaved();
}

bool ListenAutoSave::StoreAutoSaved() {
    const QString session = m_sessionFolders.Current();
    if (m_sessionFolders.LastSessionIndex < 0 || session.isEmpty()) return false;
    // Only a correction the engine delivered for the chosen type is kept.
    const Platform::AeqEngineResults* r =
        m_engine ? &m_engine->Results() : nullptr;
    const CorrectionUpload::UploadData data = CorrectionUpload::EngineUploadData(r);
    if (!CorrectionUpload::UploadDataValid(m_form.AeqTypeParams.CorrType, data)) return false;
    return SessionStore::StoreAeq(AutoSavedPath(m_context.AeqFolder, session).chopped(4),
                                  m_currentDesign());
}

void ListenAutoSave::EngineDone() {
    // The listen page opened while the engine computed: its correction is the auto-saved one,
    // listed and loaded unless the user chose a file of the session meanwhile.
    if (!AutoSavePending) return;
    AutoSavePending = false;
    if (m_navigation.CurrentPage == kListenPage && StoreAutoSaved() &&
        !m_sessions->AnyRowSelected())
        m_sessions->InitListenSession();
}

}  // namespace eqwizard
