// eqwizard/app/projectmenu.h — ProjectMenu: the popup of stored projects below the toolbar's
// project-list button, and a chosen project read and edited on the design page with its trace
// colours.
#pragma once
#include <QObject>
#include <QString>

#include "eqwizard/shell/toolcontext.h"

class QMenu;
class QWidget;

struct PlotViewState;

namespace eqwizard {

struct DeviceState;
class FixedLabels;
class PlotTraceSettings;
class StoredCorrectionEdit;

class ProjectMenu : public QObject {
    Q_OBJECT
public:
    // The menu opens over parent below labels' project-list image; a chosen project is edited
    // through edit, its colours read into views and applied through traces.
    ProjectMenu(const ToolContext& context, QWidget& parent, const FixedLabels& labels,
                StoredCorrectionEdit& edit, PlotTraceSettings& traces, PlotViewState& views,
                const DeviceState& device)
        : m_context(context),
          m_parent(parent),
          m_labels(labels),
          m_edit(edit),
          m_traces(traces),
          m_views(views),
          m_device(device) {}

    // The popup of the project folders (a message when there is no project).
    void LoadAEQPrj();
    // Entry Index: the project read and, fitted to the channel first (FitToChannel), edited.
    void MenuOdmItem_Click(qint16 Index);

    QMenu* MenuODM = nullptr;

signals:
    // Before a read project is edited: the design page is to be fitted to the channel.
    void FitToChannel();
    // Project name was edited on the design page.
    void ProjectEdited(const QString& name);

private:
    const ToolContext& m_context;
    QWidget& m_parent;
    const FixedLabels& m_labels;
    StoredCorrectionEdit& m_edit;
    PlotTraceSettings& m_traces;
    PlotViewState& m_views;
    const DeviceState& m_device;  // the channel a project is checked for and loaded to
};

}  // namespace eqwizard
