/*
 * Turns clicks on the toolbar's picture labels into commands. Each picture is found by the name
 * its index has in ToolbarButtonName, and this object sits on it as an event filter; a mouse
 * release on a picture becomes an index, which the click handler passes to the part that does the
 * work. The labels must exist before the filters are installed.
 */
#include "eqwizard/app/toolbarcommands.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

#include "eqwizard/app/designstore.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/plottracesettings.h"
#include "eqwizard/app/projectmenu.h"
#include "eqwizard/app/sessionchooser.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/toolbarpicture.h"
#include "eqwizard/app/toolbarupload.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/wizardchoicebox.h"

namespace eqwizard {

namespace {
constexpr int kStoreButton = 1, kUploadButton = 2, kSessionButton = 3, kSettingsButton = 4,
              kProjectButton = 6, kProjectListButton = 7;
constexpr qint16 kListenPage = 3;
// Both the hook-up and the filter walk this table, so a new button needs an entry here as well as
// a name and a branch in the click handler.
constexpr int kCommandButtons[] = {kStoreButton,    kUploadButton,  kSessionButton,
                                   kSettingsButton, kProjectButton, kProjectListButton};
}  // namespace

void ToolbarCommands::ConnectButtons() {
    for (int index : kCommandButtons)
        if (QLabel* image = m_parts.Labels.Image(ToolbarButtonName(index)))
            image->installEventFilter(this);
}

bool ToolbarCommands::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::MouseButtonRelease) return QObject::eventFilter(watched, event);
    // The image is looked up afresh and compared by pointer; a name without an image gives null,
    // which cannot match the watched object.
    for (int index : kCommandButtons)
        if (watched == m_parts.Labels.Image(ToolbarButtonName(index))) {
            ToolbarImage_Click(index);
            return true;
        }
    return QObject::eventFilter(watched, event);
}

void ToolbarCommands::ToolbarImage_Click(int Index) {
    if (Index == kSessionButton) {
        // The name entry stands first in the condition, so it opens on whichever page is shown;
        // only the reset below is limited to the listen page.
        if (m_parts.Store.ShowNameEntry(2) && WizardNavigation::CurrentPage == kListenPage) {
            // The listen page's panel turns to the new session, which holds nothing yet.
            m_parts.Listen.ListenFile.clear();
            m_parts.Listen.ListenLoaded = false;
            m_parts.Listen.ListenFileInDevice = false;
            if (m_parts.Controls.ComboSession)
                m_parts.Controls.ComboSession->cCaption(SessionStore::CurrentSessionName);
            m_parts.Sessions->ReInitfileListen();
        }
        return;
    }
    if (Index == kStoreButton) {
        // Storing needs a session to store into.
        m_parts.SessionBox.ListSessionsMenu();
        QString stored;
        // Tested left to right: with no session (index below 0) or a running computation the name
        // entry does not open. The panel hears of the stored name only when the entry succeeds.
        if (SessionStore::LastSessionIndex >= 0 && !m_parts.Busy.isActive() &&
            m_parts.Store.ShowNameEntry(3, &stored))
            m_parts.Sessions->SessionFileStored(stored);
        return;
    }
    if (Index == kSettingsButton) {
        m_parts.TraceSettings.ShowPlotSettings();
        return;
    }
    if (Index == kProjectListButton) {
        m_parts.Projects.LoadAEQPrj();
        return;
    }
    if (Index == kProjectButton) {
        if (!m_parts.Busy.isActive()) m_parts.Store.ShowNameEntry(6);
        return;
    }
    if (Index == kUploadButton) m_parts.Upload.Upload();
}

}  // namespace eqwizard
