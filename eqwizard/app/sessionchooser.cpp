// eqwizard/app/sessionchooser.cpp — SessionChooser: the session popup listed from the session
// folders, marked and chosen from, and the toolbar's session box showing the current session.
#include "eqwizard/app/sessionchooser.h"

#include <QLabel>
#include <QMenu>

#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/toolbarpicture.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/captionlabel.h"
#include "eqwizard/widgets/sharedmenus.h"

namespace eqwizard {

namespace {
constexpr int kStoreButton = 1;
}  // namespace

void SessionChooser::BuildMenu(QWidget* parent) { SessionMenu = new QMenu(parent); }

void SessionChooser::ListSessionsMenu() {
    // The current session stays current by name while its folder is listed.
    const QString current = m_sessions.CurrentSessionName;
    SessionStore::ListSessions(m_context.AeqFolder, m_sessions);
    const qsizetype kept = current.isEmpty() ? -1 : m_sessions.SessionNames.indexOf(current);
    if (kept >= 0) m_sessions.CurrentSession = qint32(kept);
    const QString caption = m_sessions.LastSessionIndex >= 0
                                ? m_sessions.SessionNames[m_sessions.CurrentSession]
                                : QStringLiteral("Add a Session");
    SessionMenu->clear();
    if (m_sessions.LastSessionIndex >= 0)
        for (int i = 0; i <= m_sessions.LastSessionIndex; ++i) {
            // A session name is shown as it is: an ampersand is no shortcut mark.
            QString caption = m_sessions.SessionNames[i];
            QAction* item =
                SessionMenu->addAction(caption.replace(QLatin1Char('&'), QStringLiteral("&&")));
            connect(item, &QAction::triggered, this, [this, i] {
                if (SharedMenus::Owner(SessionMenu) == kListenBox)
                    emit ListenSessionChosen(qint16(i));
                else
                    SessionMenuItemSelect(i);
            });
        }
    m_sessions.CurrentSessionName = m_sessions.LastSessionIndex >= 0 ? caption : QString();
    ListedSessionName = caption;
    // STORE keeps a correction in a session: without one it has nothing to act on.
    if (QLabel* store = m_labels.Image(ToolbarButtonName(kStoreButton)))
        store->setEnabled(m_sessions.LastSessionIndex >= 0);
    if (m_controls.ComboLabelSession) {
        m_controls.ComboLabelSession->cCaption(caption);
        connect(m_controls.ComboLabelSession, &CaptionLabel::Click, this,
                &SessionChooser::ComboLabelSession_Click, Qt::UniqueConnection);
    }
}

void SessionChooser::ComboLabelSession_Click() {
    if (m_sessions.LastSessionIndex < 0 || !m_controls.ComboLabelSession) return;
    PopupSessionMenu(m_controls.ComboLabelSession, kToolbarBox);
}

void SessionChooser::PopupSessionMenu(QWidget* box, qint16 owner) {
    MarkCurrentSession();
    SharedMenus::Popup(SessionMenu, box->mapToGlobal(QPoint(0, box->height())), owner);
}

// A chosen entry toggles its own mark, so every entry's mark is set again.
void SessionChooser::MarkCurrentSession() {
    const QList<QAction*> items = SessionMenu->actions();
    for (int b = 0; b < items.size(); ++b) {
        items[b]->setCheckable(true);
        items[b]->setChecked(b == m_sessions.CurrentSession);
    }
}

void SessionChooser::SessionMenuItemSelect(int Index) {
    if (Index < 0 || Index > m_sessions.LastSessionIndex) return;
    m_sessions.CurrentSession = Index;
    m_sessions.CurrentSessionName = m_sessions.SessionNames[Index];
    ListedSessionName = m_sessions.CurrentSessionName;
    if (m_controls.ComboLabelSession) m_controls.ComboLabelSession->cCaption(ListedSessionName);
}

}  // namespace eqwizard
