// eqwizard/app/sessionchooser.h — SessionChooser: the toolbar's session box and the session popup
// it shares with the listen page: the session folders listed, the current session marked, and a
// chosen entry made the current session.
#pragma once
#include <QObject>
#include <QString>

#include "eqwizard/shell/toolcontext.h"

class QMenu;
class QWidget;
struct SessionList;

namespace eqwizard {

class CaptionLabel;
class FixedLabels;
struct WizardControls;

class SessionChooser : public QObject {
    Q_OBJECT
public:
    // The session box is controls' ComboLabelSession; the toolbar's STORE image comes from
    // labels; sessions is the window's session list it lists and chooses in.
    SessionChooser(const ToolContext& context, const WizardControls& controls,
                   const FixedLabels& labels, SessionList& sessions)
        : m_context(context), m_controls(controls), m_labels(labels), m_sessions(sessions) {}

    // Creates the popup menu over parent.
    void BuildMenu(QWidget* parent);
    // Re-lists the session folders into SessionMenu and the toolbar's session box.
    void ListSessionsMenu();
    // The toolbar's session box: the session popup (nothing without a session).
    void ComboLabelSession_Click();
    // Session Index becomes the current session.
    void SessionMenuItemSelect(int Index);
    // Before SessionMenu opens: the current session's entry is the one marked.
    void MarkCurrentSession();
    // The session boxes that open SessionMenu.
    static constexpr qint16 kToolbarBox = 0, kListenBox = 1;
    // SessionMenu, its current session marked, opened below box for owner (kToolbarBox or
    // kListenBox): a chosen entry of the listen page's box is ListenSessionChosen.
    void PopupSessionMenu(QWidget* box, qint16 owner);

    QMenu* SessionMenu = nullptr;
    QString ListedSessionName;  // the session the toolbar's box shows

signals:
    // Entry Index was chosen while the listen page's session box had opened the menu.
    void ListenSessionChosen(qint16 Index);

private:
    const ToolContext& m_context;
    const WizardControls& m_controls;
    const FixedLabels& m_labels;
    SessionList& m_sessions;
};

}  // namespace eqwizard
