// eqwizard/app/toolbarcommands.h — ToolbarCommands: the toolbar's command buttons (store in
// session, upload, new session, settings, save project, load project): a click carried out by
// the part that does its job.
#pragma once
#include <QObject>
#include <memory>

class QTimer;
struct ListenState;
struct SessionList;

namespace eqwizard {

struct WizardNavigation;
class DesignStore;
class FixedLabels;
class PlotTraceSettings;
class ProjectMenu;
class SessionChooser;
class SessionPanel;
class ToolbarUpload;
struct WizardControls;

class ToolbarCommands : public QObject {
    Q_OBJECT
public:
    // The parts each button reaches; sessions is the listen page's panel (made after this part:
    // hence a reference to the pointer); busy runs while the engine computes.
    struct Parts {
        const FixedLabels& Labels;
        const WizardControls& Controls;
        SessionChooser& SessionBox;
        const std::unique_ptr<SessionPanel>& Sessions;
        DesignStore& Store;
        ToolbarUpload& Upload;
        PlotTraceSettings& TraceSettings;
        ProjectMenu& Projects;
        const QTimer& Busy;
        ListenState& Listen;  // the listen page's loaded file, dropped for a new session
        const SessionList& SessionFolders;   // whether a session exists to store into
        const WizardNavigation& Navigation;  // the page shown
    };
    explicit ToolbarCommands(Parts parts) : m_parts(parts) {}

    // Takes the clicks of the command images (once the fixed labels exist).
    void ConnectButtons();
    // Toolbar button Index; 2 uploads the current correction (the listen page's stored one on
    // page 3) to the tool's channel, unless the engine is computing.
    void ToolbarImage_Click(int Index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Parts m_parts;
};

}  // namespace eqwizard
