// eqwizard/app/sessionpanel.h — SessionPanel: the listen page's session panel, its session
// chooser, the grid of the session's stored corrections, the file loaded for listening and its
// actions (delete, rename, STORE, double click, EDIT).
#pragma once
#include <QObject>
#include <QString>

#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/store/aequpload.h"

namespace eqwizard {

class WizardWindow;

class SessionPanel : public QObject {
    Q_OBJECT
public:
    // Works on the window's session controls (ComboSession, GridTabSession, BtnSession, ...).
    explicit SessionPanel(WizardWindow& window);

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

    WizardWindow& m_w;
};

}  // namespace eqwizard
