// eqwizard/app/sessionpanel.h — SessionPanel: the listen page's session panel, its session
// chooser, the grid of the session's stored corrections, the file loaded for listening and its
// actions (delete, rename, STORE, double click, EDIT).
#pragma once
#include <QObject>
#include <QString>
#include <array>
#include <memory>

#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/shell/toolcontext.h"
#include "eqwizard/store/aequpload.h"

class QTimer;
class ListenPlot;
class VerifyPlot;
struct PlotViewState;
struct ListenState;
struct SessionList;

namespace eqwizard {

struct DesignFormState;

struct WizardNavigation;
struct AskAgainChoice;
class DesignPage;
struct DeviceState;
class DesignStore;
class FixedLabels;
class ListenFileInfo;
class PageLayout;
class PageSwitcher;
class SessionChooser;
class SidePanelStacks;
class StoredCorrectionEdit;
class ToolLink;
struct WizardControls;

class SessionPanel : public QObject {
    Q_OBJECT
public:
    // What the panel works with: the window's, filled as the window is built (hence references
    // to the pointers).
    struct Parts {
        const ToolContext& Context;  // the sessions' folder
        const FixedLabels& Labels;
        const WizardControls& Controls;  // ComboSession, BtnSession, the bypass and verify buttons
        SidePanelStacks& Stacks;         // the listen page's panel stack
        PageLayout& Layout;
        const std::array<ListenPlot*, 3>& ListenPlots;
        const std::array<VerifyPlot*, 3>& VerifyPlots;
        GridTabFile*& GridTabSession;  // made by BuildSessionPanel, as is the info frame
        QWidget*& FrameFileInfo;
        ListenFileInfo* const& ListenInfo;  // the loaded file's information in that frame
        SessionChooser& SessionBox;
        DesignStore& Store;                    // the name-entry dialog of the renames
        StoredCorrectionEdit& CorrectionEdit;  // EDIT
        const std::unique_ptr<PageSwitcher>& Pages;
        const std::unique_ptr<DesignPage>& PageDesign;
        ToolLink* Client;    // the bridge client (none: nothing is stored in the device)
        const QTimer& Busy;  // runs while the engine computes
        QWidget& DialogParent;
        PlotViewState& PlotState;            // which stored file the device holds
        ListenState& Listen;                 // the stored correction loaded for listening
        bool& DesignInDevice;                // the toolbar's design went into the device
        SessionList& SessionFolders;         // the sessions listed and the current one
        DeviceState& Device;                 // the channel a file is stored to
        const WizardNavigation& Navigation;  // the page shown
        AskAgainChoice& AskAgain;            // the crossover question's switch
        const DesignFormState& DesignForm;   // the state files' IIR option until the page exists
    };
    explicit SessionPanel(Parts parts);

    // Built at load, laid out (open height registered) from the start and after every change of
    // its content.
    void BuildSessionPanel();
    void LayoutSessionPanel();
    // Entering the listen page (after the auto-save): lists the current session and loads its
    // auto-saved correction.
    void InitListenSession();
    // Lists the current session again keeping each remaining file's check mark; nothing loaded.
    void ReInitfileListen();
    // Session Index chosen in the panel's combo.
    void SessionMenuItemSelectListen(qint16 Index);
    void SetSessionHasFiles(bool Value);
    // Empties every listen and verify curve and redraws the plots.
    void ClearListenPlots();
    // Reads a session's stored file for listening and redraws the listen plots with it; false
    // (with the reader's message) when it could not be read.
    bool LoadListenFile(const QString& session, const QString& name);
    void RedrawListenPlots();
    void ComboSession_Click();
    // Session buttons: 0 delete session, 1 rename session, 2 delete file, 3 rename file,
    // 4 STORE, 5 EDIT.
    void BtnSession_Click(int Index);
    void GridTabSession_SendItemSelect(qint16 Index);
    void GridTabSession_SendStoreFile(qint16 Index);
    // True when a row of the grid is selected.
    bool AnyRowSelected() const;
    // The toolbar stored the current design as name in the current session.
    void SessionFileStored(const QString& name);

    SessionFileTable SessionFileRows;
    bool HoldGridLayout = false;
    QString LastListenSession;

private:
    enum class FillKind { Fresh, KeepChecks, Chosen };
    void FillSessionFiles(const QString& session, FillKind kind);
    void StoreListenFile(const QString& name, bool askReady);
    void DeleteCurrentSession();
    void DeleteListenFile();
    // The text of key in the tool's language.
    QString Text(const char* key) const;

    Parts m_parts;
    // The current session lists at least one stored correction (the panel shows its list).
    bool m_sessionHasFiles = true;
};

}  // namespace eqwizard
