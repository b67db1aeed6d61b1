// eqwizard/app/projectmenu.cpp — ProjectMenu: the project folders listed in a popup below the
// project-list button; a chosen project read, fitted to the channel and edited on the design
// page, its trace colours applied.
#include "eqwizard/app/projectmenu.h"

#include <QCursor>
#include <QLabel>
#include <QMenu>

#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/plottracesettings.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/storedcorrectionedit.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/store/aeqloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/tracecolorfile.h"
#include "platform/msgbox.h"

namespace eqwizard {

void ProjectMenu::LoadAEQPrj() {
    const QStringList folders =
        SessionStore::ListSubFolders(m_context.AeqFolder + QStringLiteral("/Project/"));
    if (folders.isEmpty() || (folders.size() == 1 && folders[0] == QStringLiteral("NO DIR"))) {
        Platform::MsgBox(m_context.Language.GetLangText(QStringLiteral("StrMsgBox_6")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         m_context.Language.GetLangText(QStringLiteral("StrMsgBox_7")));
        return;
    }
    if (!MenuODM) MenuODM = new QMenu(&m_parent);
    MenuODM->clear();
    for (qsizetype d = 0; d < folders.size(); ++d) {
        // A folder name is shown as it is: an ampersand is no shortcut mark.
        QAction* item =
            MenuODM->addAction(QString(folders[d]).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setData(folders[d]);
        connect(item, &QAction::triggered, this, [this, d] { MenuOdmItem_Click(qint16(d)); });
    }
    QLabel* button = m_labels.Image(QStringLiteral("ToolbarLoadProject"));
    MenuODM->popup(button ? button->mapToGlobal(QPoint(0, button->height())) : QCursor::pos());
}

void ProjectMenu::MenuOdmItem_Click(qint16 Index) {
    if (!MenuODM || Index < 0 || Index >= MenuODM->actions().size()) return;
    const QString name = MenuODM->actions()[Index]->data().toString();
    const QString p =
        m_context.AeqFolder + QStringLiteral("/Project/") + name + QLatin1Char('/') + name;
    const qint16 ch = m_device.AeqChannel;
    if (const auto stored = StateFileStore::LoadAEQFromPrj(m_context.Language, m_device, ch,
                                                           p + QStringLiteral(".aeq"))) {
        emit FitToChannel();  // the design page fitted to the channel before the project loads
        if (m_edit.LoadEdit(*stored, ch)) emit ProjectEdited(name);
    }
    if (LoadTraceColors(p + QStringLiteral(".clr"), m_views.TraceColors))
        m_traces.ApplyTraceColors();
}

}  // namespace eqwizard
