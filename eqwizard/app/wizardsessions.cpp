// eqwizard/app/wizardsessions.cpp — WizardWindow's session panel on the listen page: the session
// chooser, the grid of the session's stored corrections, the file loaded for listening (and the
// listen plots' redraw), the panel's layout, its session and file actions (delete, rename,
// STORE, double click, EDIT) and the listen panels' open/close toggles.
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/toolstartup.h"
#include "eqwizard/shell/wizardcommonhelpers.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/gridhelpers.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/msgbox.h"

namespace eqwizard {

using UiLayout::Height;
using UiLayout::Top;

namespace {

// Index of this panel both in FrameParamListen and in the ListenPanels table; the two must agree.
constexpr int kSessionPanel = 1;
constexpr double kViewportWidth = 3765;
constexpr double kPanelClosed = 240;
// InitListenSession and StoreListenFile recognise the auto-saved design by this name alone, so it
// must equal the name the file is saved under.
const QString kAutoSavedName = QStringLiteral("0_AutoSavedAeq");
// The values are indices into BtnSession and the argument of BtnSession_Click, so their order must
// follow the button array.
enum SessionButton { kDeleteSession, kRenameSession, kDeleteFile, kRenameFile, kStore, kEdit };
constexpr qint16 kRenameSessionMode = 4, kRenameFileMode = 5;
constexpr qint16 kListenPage = 3;

QString Text(const char* key) { return LanguageTable::GetLangText(QString::fromLatin1(key)); }
double Bottom(const QWidget* w) { return Top(w) + Height(w); }
// An index outside the list gives an empty name, which FillSessionFiles treats as a session
// without files.
QString CurrentName() { return SessionStore::SessionNames.value(SessionStore::CurrentSession); }

bool AskYesNo(const QString& text, const QString& title) {
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                            title) == Platform::MsgResult::Yes;
}
void Warn(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}

// Forgets the device's AEQ when it is session/file (file empty: any file of session).
void ForgetDeviceAeq(const QString& session, const QString& file) {
    namespace PC = PlotShared;
    // An empty CurrentAeqSession means that no file is marked. Testing it first keeps an empty
    // session argument from counting as a match.
    if (PC::CurrentAeqSession.isEmpty() || PC::CurrentAeqSession != session) return;
    if (!file.isEmpty() && PC::CurrentAeqFile != file) return;
    PC::SetCurrentAeqFile(QString(), QString());
    ListenCurves::ListenFileInDevice = false;
}

}  // namespace

// ---- built at load ------------------------------------------------------------------------

void WizardWindow::BuildSessionPanel() {
    // Moves the existing widgets into the panel, creates the grid and the info frame, and connects
    // their signals. Most tops are given as 0 because LayoutSessionPanel works them out later; the
    // lefts, widths and heights set here stay.
    QWidget* panel = FrameParamListen[kSessionPanel];
    // Widgets that do not exist are skipped. setParent hides a widget, hence the show() at the
    // end.
    const auto put = [panel](QWidget* w, double left, double top, double width, double height) {
        if (!w) return;
        w->setParent(panel);
        UiLayout::Place(w, left, top, width, height);
        w->show();
    };
    put(Label(QStringLiteral("CaptionSession")), 240, 0, 885, 240);
    put(ComboSession, 1260, 480, 2265, 345);
    GridTabSession = new GridTabFile(panel);
    GridTabSession->setObjectName(QStringLiteral("GridTabSession"));
    UiLayout::Place(GridTabSession, 300, 0, 3255, 61);
    FrameFileInfo = new QWidget(panel);
    FrameFileInfo->setObjectName(QStringLiteral("FrameFileInfo"));
    UiLayout::Place(FrameFileInfo, 30, 0, 3675, 1845);
    // The frame's title row; the mismatch mark takes the rest of it.
    if (QLabel* title = Label(QStringLiteral("CaptionFileInfo"))) {
        title->setParent(FrameFileInfo);
        UiLayout::Place(title, 0, 0, 1140, 240);
        title->show();
    }
    // Even indices go to the right column at 2460 and odd ones to the left at 1230, so delete
    // session, delete file and STORE stand right of rename session, rename file and EDIT. The
    // bypass and verification buttons follow the same pattern.
    for (int i = 0; i < 6; ++i) put(BtnSession[std::size_t(i)], i % 2 ? 1230 : 2460, 0, 1065, 315);
    for (int i = 0; i < 2; ++i) put(BtnByp[std::size_t(i)], i ? 1230 : 2460, 0, 1065, 315);
    put(Label(QStringLiteral("LabelInfosFix(6)")), 240, 0, 885, 240);
    put(ImageBypBtnLink, 1230, 0, 600, 240);
    put(Label(QStringLiteral("LabelInfosFix(5)")), 240, 0, 885, 240);
    // The VERIFY heading's dashed line is wider than its designed box: it spans the panel,
    // centred over the verification buttons.
    if (QLabel* verify = Label(QStringLiteral("CaptionVerify"))) {
        put(verify, 90, 0, kViewportWidth - 180, 240);
        verify->setAlignment(Qt::AlignCenter);
    }
    for (int i = 2; i < 4; ++i) put(BtnAsio[std::size_t(i)], i == 3 ? 1230 : 2460, 0, 1065, 315);

    connect(ComboSession, &ChoiceBox::Click, this, &WizardWindow::ComboSession_Click);
    for (int i = 0; i < 6; ++i)
        connect(BtnSession[std::size_t(i)], &FlatPushButton::Click, this,
                [this, i] { BtnSession_Click(i); });
    // A change of the grid's height moves everything below it. HoldGridLayout blocks this while
    // code fills the grid and lays the panel out itself afterwards.
    connect(GridTabSession, &GridTabFile::AutoSizeGrid, this, [this] {
        if (!HoldGridLayout) LayoutSessionPanel();
    });
    connect(GridTabSession, &GridTabFile::SendItemSelect, this,
            &WizardWindow::GridTabSession_SendItemSelect);
    // Copies the tick into the row table, from which FillSessionFiles restores it when the list is
    // read again. True is stored as -1 throughout this table.
    connect(GridTabSession, &GridTabFile::SendCheckFile, this, [this](qint16 i, bool v) {
        if (i >= 0 && i < qint16(SessionFileRows.Rows.size()))
            SessionFileRows.Rows[std::size_t(i)].fCheck = v ? -1 : 0;
    });
    connect(GridTabSession, &GridTabFile::SendStoreFile, this,
            &WizardWindow::GridTabSession_SendStoreFile);

    // The start: one empty row, nothing loaded.
    HoldGridLayout = true;
    GridTabSession->InitGrid(0, true);
    GridTabSession->AddAllRowUsed(0, QString(), false, false, false);
    GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SessionFileRows = {};
    LastListenSession.clear();
    ListenCurves::SessionHasFiles = true;
    ListenCurves::ListenFileInDevice = false;
}

// ---- layout -------------------------------------------------------------------------------

void WizardWindow::LayoutSessionPanel() {
    // Places the widgets from top to bottom, each top derived from the bottom of the one above, so
    // the order of the steps matters. It must run again after a change of the file list, the
    // loaded file or the device's mark, since all three decide what is shown.
    if (!GridTabSession) return;
    LSetTop(ComboSession, 480);
    if (QLabel* l = Label(QStringLiteral("CaptionSession")))
        LSetTop(l, Top(ComboSession) + Height(ComboSession) / 2 - Height(l) / 2);
    LSetTop(BtnSession[0], Bottom(ComboSession) + 120);
    LSetTop(BtnSession[1], Top(BtnSession[0]));
    const bool files = ListenCurves::SessionHasFiles;
    // Without files the list and its buttons are hidden and the bypass row follows the session
    // buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{GridTabSession, BtnSession[2], BtnSession[3],
                                                      FrameFileInfo, BtnSession[4], BtnSession[5]})
        LShow(w, files);
    // Bottom of the last visible row, from which the bypass row hangs. Without files, using the
    // heights from BuildSessionPanel: the chooser ends at 480 + 345 = 825, the session buttons run
    // from 945 to 1260, and the bypass row starts at 1410.
    double above = Bottom(BtnSession[0]);
    if (files) {
        LSetTop(GridTabSession, Bottom(BtnSession[0]) + 120);
        LSetTop(BtnSession[2], Bottom(GridTabSession) + 120);
        LSetTop(BtnSession[3], Top(BtnSession[2]));
        LSetTop(FrameFileInfo, Bottom(BtnSession[2]) + 90);
        LSetTop(BtnSession[4], Bottom(FrameFileInfo) + 90);
        LSetTop(BtnSession[5], Top(BtnSession[4]));
        above = Bottom(BtnSession[4]);
    }
    LSetTop(BtnByp[0], above + 150);
    LSetTop(BtnByp[1], Top(BtnByp[0]));
    if (QLabel* l = Label(QStringLiteral("LabelInfosFix(6)")))
        LSetTop(l, Top(BtnByp[0]) + Height(BtnByp[0]) / 2 - Height(l) / 2);
    LSetTop(ImageBypBtnLink, Bottom(BtnByp[0]) + 60);
    if (QLabel* l = Label(QStringLiteral("LabelInfosFix(5)"))) LSetTop(l, Top(ImageBypBtnLink));
    // Height of the open panel with a margin of 240 under the link image; the verification row
    // below replaces it when shown.
    double h = Bottom(ImageBypBtnLink) + 240;
    QLabel* verify = Label(QStringLiteral("CaptionVerify"));
    // Verification is offered only while the loaded file is also the one marked as the device's
    // AEQ, because it would otherwise judge a correction that the device does not hold.
    const bool inDevice =
        files && ListenCurves::ListenLoaded &&
        PlotShared::IsCurrentAeqFile(ListenCurves::ListenSession, ListenCurves::ListenFile);
    for (QWidget* w : {static_cast<QWidget*>(verify), static_cast<QWidget*>(BtnAsio[2]),
                       static_cast<QWidget*>(BtnAsio[3])})
        LShow(w, inDevice);
    // Measured from the bypass row, not from the link image: the image ends 60 + 240 = 300 below
    // that row, so 360 leaves a gap of 60 above the heading.
    if (inDevice && verify) {
        LSetTop(verify, Bottom(BtnByp[0]) + 360);
        LSetTop(BtnAsio[2], Bottom(verify) + 120);
        LSetTop(BtnAsio[3], Top(BtnAsio[2]));
        h = Bottom(BtnAsio[2]) + 240;
    }
    // The panel is registered again with its present State, so a new height neither opens nor
    // closes it. The restack then moves the panels to fit that height.
    const PanelDescriptor& d = ListenPanels->Table[kSessionPanel];
    ListenPanels->RegisterPanel(kSessionPanel, d.State, true, float(kViewportWidth),
                                float(kPanelClosed), float(h), 0, Text("StrIRTitleFrame_3"));
    RestackPanelsListen();
}

void WizardWindow::SetSessionHasFiles(bool Value) { ListenCurves::SessionHasFiles = Value; }

// Flips State between 1 (open, button shows "-") and 0 (closed, button shows "+"). The formula 1 -
// State holds only while State is one of these two values.
void WizardWindow::ImageWinOpenListen_Click(int Index) {
    if (Index < 0 || Index > 1) return;
    // Read before the restack, so FocusAfterPanelToggle gets the widget that had the focus when
    // the click came.
    QWidget* const focus = QApplication::focusWidget();
    PanelDescriptor& d = ListenPanels->Table[std::size_t(Index)];
    d.State = qint16(1 - d.State);
    ImageWinOpenListen[std::size_t(Index)]->setText(d.State == 1 ? QStringLiteral("-")
                                                                 : QStringLiteral("+"));
    RestackPanelsListen();
    FocusAfterPanelToggle(*ListenPanels, Index, focus);
}

// ---- filling the list ---------------------------------------------------------------------

void WizardWindow::FillSessionFiles(const QString& session, FillKind kind) {
    // Lists the session's .aeq files into SessionFileRows and the grid, row by row with equal
    // indices. The old table is copied first because KeepChecks looks up the former ticks in it
    // after the reset.
    const SessionFileTable previous = SessionFileRows;
    const qint16 n = session.isEmpty()
                         ? qint16(-1)
                         : SessionStore::ListSessionFiles(
                               SessionStore::SessionsFolder() + QLatin1Char('/') + session,
                               QStringLiteral("*.aeq"));
    SessionFileRows = {};
    GridTabSession->RemoveAllRow();
    // No session or no files: the table keeps one blank row, while MaxRow stays at its reset
    // value. Callers test MaxRow < 0 to recognise this case.
    if (n < 0) {
        SessionFileRows.Rows.assign(1, SessionFileRow{});
        HoldGridLayout = true;
        GridTabSession->FinishAdd();
        HoldGridLayout = false;
        ShowListenFileInfo(false);
        SetSessionHasFiles(false);
        return;
    }
    // n is the highest index, not the count: three files give n = 2 and rows 0 to 2.
    SessionFileRows.MaxRow = n;
    SessionFileRows.Rows.assign(std::size_t(n) + 1, SessionFileRow{});
    for (qint16 i = 0; i <= n; ++i) {
        SessionFileRow& r = SessionFileRows.Rows[std::size_t(i)];
        r.Name = SessionStore::SessionFileList.value(i);
        r.RowAdded = r.RowEnabled = -1;
        // Ticks are carried over by name, since a stored or deleted file shifts the indices. A
        // name that was not listed before starts unticked.
        if (kind == FillKind::KeepChecks)
            for (const SessionFileRow& p : previous.Rows)
                if (p.RowAdded && p.Name == r.Name) {
                    r.fCheck = p.fCheck;
                    break;
                }
        GridTabSession->AddAllRowUsed(i, r.Name, r.fCheck != 0, true, false);
        // Ends at the index of the last row added; the other methods use LastRow as their upper
        // bound for a row index.
        ++SessionFileRows.LastRow;
    }
    // For Chosen, the grid's size signal may lay the panel out during FinishAdd, while
    // SessionHasFiles still has its former value. The caller's own LayoutSessionPanel call
    // afterwards works with the new one.
    HoldGridLayout = kind != FillKind::Chosen;
    GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SetSessionHasFiles(true);
}

bool WizardWindow::AnyRowSelected() const {
    for (const SessionFileRow& r : SessionFileRows.Rows)
        if (r.RowSelected) return true;
    return false;
}

// Sets the panel up for the current session from scratch: ticks are dropped, and the auto-saved
// design is selected and loaded if the session has one. The device's mark is set again or cleared
// according to that file.
void WizardWindow::InitListenSession() {
    ListenCurves::VerifyViewOn = 0;
    if (BtnAsio[3]) BtnAsio[3]->eStatus(0, Text("StrMainBtn_5"));
    const QString session = CurrentName();
    ComboSession->cCaption(SessionStore::LastSessionIndex >= 0 ? session : Text("StrAddSession"));
    FillSessionFiles(session, FillKind::Fresh);
    if (SessionFileRows.MaxRow < 0) {
        ClearListenPlots();
        PlotShared::SetCurrentAeqFile(QString(), QString());
    } else {
        // The loop rewrites RowSelected in every row, so no earlier selection survives; found
        // keeps the first match.
        qint16 found = -1;
        for (qint16 i = 0; i <= SessionFileRows.LastRow; ++i) {
            SessionFileRow& r = SessionFileRows.Rows[std::size_t(i)];
            r.RowSelected = r.Name == kAutoSavedName ? -1 : 0;
            if (r.RowSelected && found < 0) found = i;
        }
        if (found >= 0) {
            SessionFileRows.CurrentRow = found;
            GridTabSession->SettaItemFocus(found);
            // The auto-saved design is the device's AEQ only when it was stored into the device
            // and not recomputed since.
            const bool loaded = LoadListenFile(session, kAutoSavedName);
            if (loaded && HandoverDevice::AeqStoredFlag)
                PlotShared::SetCurrentAeqFile(session, kAutoSavedName);
            else
                PlotShared::SetCurrentAeqFile(QString(), QString());
            ShowListenFileInfo(loaded);
        }
    }
    LastListenSession = session;
    LayoutSessionPanel();
    plotResize();
    // Past this point no row is selected or current, as in a session without an auto-saved design,
    // so the file info and the plots are emptied.
    if (AnyRowSelected() || SessionFileRows.CurrentRow >= 0) return;
    ShowListenFileInfo(false);
    ClearListenPlots();
}

// Reads the list again after a file was stored or deleted. Ticks survive, but the selection does
// not, so the file info and curves are cleared too.
void WizardWindow::ReInitfileListen() {
    FillSessionFiles(CurrentName(), FillKind::KeepChecks);
    ShowListenFileInfo(false);
    ClearListenPlots();
    LastListenSession = CurrentName();
    LayoutSessionPanel();
    plotResize();
}

// Handles a choice in the session menu. Choosing the session already shown skips the refill, so a
// selected row and its curves stay; another session starts with no row selected and cleared plots.
void WizardWindow::SessionMenuItemSelectListen(qint16 Index) {
    if (Index < 0 || Index > SessionStore::LastSessionIndex) return;
    const QString name = SessionStore::SessionNames[Index];
    ComboSession->cCaption(name);
    if (Index != SessionStore::CurrentSession) {
        // Dropped before the refill, because a layout triggered by the grid would otherwise still
        // test the former session's file for the verification row.
        ListenCurves::ListenFile.clear();
        ListenCurves::ListenLoaded = false;
        ListenCurves::ListenFileInDevice = false;
        // The name is passed along because CurrentSession still holds the former index here; it is
        // assigned further down, after the comparison that needs the old value.
        FillSessionFiles(name, FillKind::Chosen);
        if (SessionFileRows.MaxRow < 0) ClearListenPlots();
        SessionMenuItemSelect(Index);  // the toolbar's session box shows the same session
    }
    LayoutSessionPanel();
    SessionStore::CurrentSession = Index;
    LastListenSession = name;
    if (AnyRowSelected()) return;
    ShowListenFileInfo(false);
    ClearListenPlots();
    plotResize();
}

void WizardWindow::ComboSession_Click() {
    if (SessionStore::LastSessionIndex < 0) return;
    // The owner and the marked entry are set first because popup() does not wait for a choice. The
    // menu opens at the lower left corner of the box.
    GridHelpers::SessionMenuOwner = 1;
    MarkCurrentSession();
    SessionMenu->popup(ComboSession->mapToGlobal(QPoint(0, ComboSession->height())));
}

// ---- the file loaded for listening --------------------------------------------------------

bool WizardWindow::LoadListenFile(const QString& session, const QString& name) {
    // On a failed read the plots are not touched; the caller decides whether to clear them.
    if (!ListenCurves::ReadFileListen(session, name)) return false;
    RedrawListenPlots();
    return true;
}

// Registers the listen curves again while the plots are off, so each plot redraws once when it is
// switched back on.
void WizardWindow::RedrawListenPlots() {
    for (ListenPlot* p : ListenPlots)
        if (p->PlotEnabled()) p->PlotEnabled(false);
    // Kinds in the order time, magnitude, phase, group delay, unwrapped phase.
    constexpr std::pair<qint16, qint16> kKinds[] = {{0, 2}, {1, 7}, {2, 4}, {4, 4}, {3, 4}};
    // The second number of a pair is the last curve index, itself included: {1, 7} registers
    // curves 0 to 7 of kind 1. Each plot thus gets 3 + 8 + 5 + 5 + 5 = 26 curves.
    for (ListenPlot* p : ListenPlots)
        for (const auto& [kind, last] : kKinds)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Listen(k, kind);
    for (ListenPlot* p : ListenPlots)
        if (!p->PlotEnabled()) p->PlotEnabled(true);
    // The zoom histories and limit boxes start afresh from the file's ranges.
    for (ListenPlot* p : ListenPlots) p->ReInitUndo();
}

// Empties the curve data first and then registers the same curves again, so the plots take over
// the emptied data and no longer show the old file. The verification plots are cleared along with
// the listen plots.
void WizardWindow::ClearListenPlots() {
    ListenCurves::ClearCurves();
    for (ListenPlot* p : ListenPlots)
        if (p->PlotEnabled()) p->PlotEnabled(false);
    for (VerifyPlot* p : VerifyPlots)
        if (p->PlotEnabled()) p->PlotEnabled(false);
    constexpr std::pair<qint16, qint16> kListen[] = {{0, 2}, {1, 7}, {2, 4}, {4, 4}, {3, 4}};
    constexpr std::pair<qint16, qint16> kVerify[] = {{0, 2}, {1, 5}, {2, 5}, {4, 5}, {3, 5}};
    for (ListenPlot* p : ListenPlots)
        for (const auto& [kind, last] : kListen)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Listen(k, kind);
    // The verification plots have their own table: 3 curves of kind 0 and 6 of each of the other
    // four kinds, 27 per plot.
    for (VerifyPlot* p : VerifyPlots)
        for (const auto& [kind, last] : kVerify)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Verify(k, kind);
    for (ListenPlot* p : ListenPlots) {
        if (!p->PlotEnabled()) p->PlotEnabled(true);
        p->ReInitUndo();
    }
    for (VerifyPlot* p : VerifyPlots) {
        if (!p->PlotEnabled()) p->PlotEnabled(true);
        p->ReInitUndo();
    }
}

// A click on a row selects it and loads its file. ListenSession, ListenFile and ListenLoaded set
// here are what STORE, EDIT, rename and delete work from.
void WizardWindow::GridTabSession_SendItemSelect(qint16 Index) {
    if (Index < 0 || Index > SessionFileRows.LastRow) return;
    const QString session = CurrentName();
    SessionFileRow& row = SessionFileRows.Rows[std::size_t(Index)];
    // The session is compared as well, since the same file name, such as the auto-saved one, can
    // occur in several sessions.
    if (ListenCurves::ListenLoaded && row.Name == ListenCurves::ListenFile &&
        session == ListenCurves::ListenSession)
        return;  // already loaded
    // All rows are reset first so that exactly one is selected. CurrentRow is set along with it
    // because STORE takes its file name from that row.
    for (SessionFileRow& r : SessionFileRows.Rows) r.RowSelected = 0;
    row.RowSelected = -1;
    SessionFileRows.CurrentRow = Index;
    // A file that does not read leaves nothing loaded: STORE must never send the correction
    // of the file loaded before under this file's name.
    const bool loaded = LoadListenFile(session, row.Name);
    // The names are set even when the read failed, so DeleteListenFile can still remove an
    // unreadable file, while ListenLoaded keeps it from being stored or edited.
    ListenCurves::ListenSession = session;
    ListenCurves::ListenFile = row.Name;
    ListenCurves::ListenLoaded = loaded;
    ShowListenFileInfo(loaded);
    // The plots still hold the file loaded before; they must not stand for the chosen row.
    if (!loaded) ClearListenPlots();
    LayoutSessionPanel();
    plotResize();
}

// ---- actions ------------------------------------------------------------------------------

// Sends the loaded file's correction to the tool's channel and marks it as the device's AEQ
// when every part it holds went in.
void WizardWindow::StoreListenFile(const QString& name, bool askReady) {
    // Ignored while processing runs or without a client. The outcome of the upload decides two
    // things: the file marked as the device's AEQ, and AeqStoredFlag, from which InitListenSession
    // later tells whether the auto-saved design is the one in the device.
    if (TimerProcessing.isActive() || !m_services.Client) return;
    // Only the file whose correction is loaded can be stored.
    if (!ListenCurves::ListenLoaded || ListenCurves::ListenFile != name) return;
    // The double click handler has already asked for readiness and passes false, so the device is
    // not asked twice.
    if (askReady && !HandoverDevice::QueryDeviceReady(*m_services.Client)) {
        Warn(Text("StrMsgBox_0"), Text("StrSTORE"));
        return;
    }
    const HandoverDevice::UploadData data = ListenCurves::ListenUploadData();
    HandoverDevice::UploadOutcome outcome;
    // A correction that does not fit the channel is never sent; it ends as Invalid, which leaves
    // both the mark and AeqStoredFlag as they were.
    if (ListenFileFitsChannel(data)) {
        outcome = HandoverDevice::UploadAeq(
            *m_services.Client, ToolStartup::DeviceSlot, HandoverDevice::AeqChannel,
            ListenCurves::ListenCorrType, data,
            (PageDesign ? PageDesign->IirResetUnused : StateFileStore::IirResetUnused) == 1,
            [this] {
                // The answer is preset to 7 so that closing the question without choosing counts
                // as a refusal; only 6 lets the upload go on.
                CommonHelpers::WarningAnswer = 7;
                FirCrossoverQuestion warning(this);
                warning.exec();
                return CommonHelpers::WarningAnswer == 6;
            });
        HandoverDevice::ShowUploadOutcome(outcome, true);
    } else {
        outcome.Result = HandoverDevice::UploadResult::Invalid;
    }
    // Only a complete store marks the file; a refused, declined or failed one leaves no mark.
    const bool stored = outcome.FirSent || outcome.IirSent;
    // Example: if the IIR part was sent but the FIR part skipped, stored is true and the result
    // may be Done, yet the file gets no mark because the device holds only part of it.
    if (outcome.Result == HandoverDevice::UploadResult::Done && !outcome.FirSkipped && stored)
        PlotShared::SetCurrentAeqFile(ListenCurves::ListenSession, name);
    // A store lost part-way may have replaced part of what the device held: no file is its AEQ.
    using HandoverDevice::UploadResult;
    // Passing the marked session itself with an empty file name clears the mark whichever file it
    // names.
    if (outcome.Result == UploadResult::Failed)
        ForgetDeviceAeq(PlotShared::CurrentAeqSession, QString());
    // Whatever went to the device replaced the design the toolbar uploaded, unless it was that
    // design's own auto-saved copy.
    if (outcome.Result == UploadResult::Failed || (outcome.Result == UploadResult::Done && stored))
        HandoverDevice::AeqStoredFlag =
            outcome.Result == UploadResult::Done && !outcome.FirSkipped && name == kAutoSavedName;
    HandoverDevice::UploadCancelled = false;
    CheckAeqDeviceMatch();  // STORE and the verification follow the mark
    LayoutSessionPanel();
}

void WizardWindow::SessionFileStored(const QString& name) {
    // A file stored over the one the device holds now holds something else.
    ForgetDeviceAeq(CurrentName(), name);
    // The mark is dropped whatever page is shown; only the listen page has a list to read again.
    if (GridHelpers::CurrentPage != kListenPage) return;
    // The panel lists the new file; a file overwritten while loaded is loaded no more.
    ListenCurves::ListenFile.clear();
    ListenCurves::ListenLoaded = false;
    ListenCurves::ListenFileInDevice = false;
    ReInitfileListen();
    CheckAeqDeviceMatch();
}

// Double click on a row: selects it and stores it if the STORE button would allow it.
void WizardWindow::GridTabSession_SendStoreFile(qint16 Index) {
    if (Index < 0 || Index > SessionFileRows.LastRow || !m_services.Client) return;
    if (!HandoverDevice::QueryDeviceReady(*m_services.Client)) {
        Warn(Text("StrMsgBox_0"), Text("StrSTORE"));
        return;
    }
    for (SessionFileRow& r : SessionFileRows.Rows) r.RowSelected = 0;
    SessionFileRow& row = SessionFileRows.Rows[std::size_t(Index)];
    row.RowSelected = -1;
    // The click before the double click loaded the row (or found it unreadable); the check
    // then offers STORE only for a fitting file of this session that the device does not hold.
    const bool loaded = ListenCurves::ListenLoaded && ListenCurves::ListenFile == row.Name &&
                        ListenCurves::ListenSession == CurrentName();
    // Must run before the test below, because it brings the STORE button up to date for this row
    // and ClickEnabled is then used as the verdict.
    ShowListenFileInfo(loaded);
    if (!BtnSession[kStore]->ClickEnabled()) {
        Warn(Text("StrMsgBox_1"), Text("StrCantstorefLC"));
        return;
    }
    StoreListenFile(row.Name, false);  // readiness was asked above
}

void WizardWindow::BtnSession_Click(int Index) {
    switch (Index) {
        case kDeleteSession:
            DeleteCurrentSession();
            break;
        case kRenameSession: {
            if (SessionStore::LastSessionIndex < 0) return;
            // Read before the name entry, since CurrentName gives the new name once the rename is
            // done.
            const QString old = CurrentName();
            const QString caption = Text("StrMainBtn_8");
            // The button shows its active state while the name entry is open and goes back to 0
            // afterwards, whether or not a name was given.
            BtnSession[kRenameSession]->eStatus(1, caption);
            if (ShowNameEntry(kRenameSessionMode)) {
                // The device's AEQ keeps its mark under the session's new name.
                namespace PC = PlotShared;
                // Only the session part of the mark changes; the file name in it stays.
                if (!old.isEmpty() && PC::CurrentAeqSession == old)
                    PC::SetCurrentAeqFile(CurrentName(), PC::CurrentAeqFile);
                ComboSession->cCaption(CurrentName());
                LastListenSession = CurrentName();
                CheckAeqDeviceMatch();
            }
            BtnSession[kRenameSession]->eStatus(0, caption);
            break;
        }
        case kDeleteFile:
            DeleteListenFile();
            break;
        case kRenameFile: {
            qint16 selected = -1;
            for (qint16 i = 0; i <= SessionFileRows.LastRow; ++i)
                if (SessionFileRows.Rows[std::size_t(i)].RowSelected) {
                    selected = i;
                    break;
                }
            if (selected < 0) return;
            // Copied before the name entry, which puts the new name into ListenFile. The
            // comparison of the two then shows whether the name really changed.
            const QString session = ListenCurves::ListenSession, old = ListenCurves::ListenFile;
            const QString caption = Text("StrMainBtn_8");
            BtnSession[kRenameFile]->eStatus(1, caption);
            if (ShowNameEntry(kRenameFileMode) && ListenCurves::ListenFile != old) {
                // Unlike a session rename, a file rename drops the device's mark instead of moving
                // it to the new name, so the layout that follows hides the verification row.
                ForgetDeviceAeq(session, old);
                SessionFileRows.Rows[std::size_t(selected)].Name = ListenCurves::ListenFile;
                GridTabSession->RefreshName(selected, ListenCurves::ListenFile);
                CheckAeqDeviceMatch();
                LayoutSessionPanel();
            }
            BtnSession[kRenameFile]->eStatus(0, caption);
            break;
        }
        case kStore:
            // STORE uses CurrentRow, not the ticks; StoreListenFile then checks that this row's
            // file is the loaded one.
            if (SessionFileRows.CurrentRow >= 0 &&
                SessionFileRows.CurrentRow <= SessionFileRows.LastRow)
                StoreListenFile(SessionFileRows.Rows[std::size_t(SessionFileRows.CurrentRow)].Name,
                                true);
            break;
        case kEdit: {
            if (!ListenCurves::ListenLoaded) return;  // nothing loaded to edit
            const QString text = Text("StrEditlc") + QLatin1Char(' ') + ListenCurves::ListenFile +
                                 QStringLiteral(" AEQ.\r\n") + Text("StrMsgBox_3") +
                                 QStringLiteral(",\r\n") + Text("Strdoyouwanttocontinue");
            if (!AskYesNo(text, Text("StrEDIT"))) return;
            // The file loaded for listening, also when a project was loaded after it.
            StateFileStore::Stored = ListenCurves::ListenStored;
            // Stored and its valid flag are filled before LoadEdit runs, and the page changes only
            // if that call succeeds.
            StateFileStore::StoredValid = true;
            if (LoadEdit(ToolStartup::DeviceSlot, HandoverDevice::AeqChannel)) SelectPage(2);
            break;
        }
        default:
            break;
    }
}

// Deletes the current session after a question, then empties the panel and moves on to the first
// session left, or to the empty state if none is.
void WizardWindow::DeleteCurrentSession() {
    if (SessionStore::LastSessionIndex < 0) return;
    if (!AskYesNo(Text("StrMsgBox_2"), Text("StrMainBtn_7"))) return;
    const QString name = CurrentName();
    // Only a folder directly below AEQ/Sessions and its own files go; a folder already gone
    // (removed outside the tool) just leaves the list.
    const bool gone = !QFileInfo::exists(SessionStore::SessionsFolder() + QLatin1Char('/') + name);
    // A folder that no longer exists counts as deleted, so DeleteSession is not called and no
    // warning appears.
    if (!gone && !SessionStore::DeleteSession(name)) {
        // Part of it may be gone: the list and the device's mark follow what is left.
        Warn(Text("StrSessionNotDeleted"), Text("StrMainBtn_7"));
        namespace PC = PlotShared;
        // After a partial deletion the mark stays if the marked file is still on disk; it is
        // cleared only when that file went with the rest.
        if (PC::CurrentAeqSession == name &&
            !QFileInfo::exists(SessionStore::SessionsFolder() + QLatin1Char('/') + name +
                               QLatin1Char('/') + PC::CurrentAeqFile + QStringLiteral(".aeq")))
            ForgetDeviceAeq(name, QString());
        ReInitfileListen();
        return;
    }
    ForgetDeviceAeq(name, QString());
    SessionFileRows = {};
    // Same state as FillSessionFiles leaves for an empty session: one blank row, no files, and no
    // layout until the end of the method.
    SessionFileRows.Rows.assign(1, SessionFileRow{});
    GridTabSession->RemoveAllRow();
    HoldGridLayout = true;
    GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SetSessionHasFiles(false);
    ShowListenFileInfo(false);
    ClearListenPlots();
    SessionStore::CurrentSessionName.clear();
    // Reads the sessions again; LastSessionIndex below must be the value after the deletion.
    ListSessionsMenu();
    if (SessionStore::LastSessionIndex < 0) {
        SessionStore::CurrentSession = 0;
        ComboSession->cCaption(Text("StrAddSession"));
        SessionMenu->clear();
        SessionMenu->addAction(QStringLiteral("---"));
    } else {
        // Differs from index 0, so a comparison with CurrentSession, like the one in
        // SessionMenuItemSelectListen, sees the first session as newly chosen even when the
        // deleted one had index 0 too.
        SessionStore::CurrentSession = 255;
        SessionMenuItemSelect(0);
        ComboSession->cCaption(CurrentName());
    }
    LayoutSessionPanel();
}

void WizardWindow::DeleteListenFile() {
    // Copies, because the shared names may change while the list is read again, and the mark must
    // be compared with the file that was deleted.
    const QString session = ListenCurves::ListenSession, file = ListenCurves::ListenFile;
    if (session.isEmpty() || file.isEmpty()) return;
    // The name on disk must match exactly (a name differing only in case is another file).
    const QStringList onDisk =
        QDir(SessionStore::SessionsFolder() + QLatin1Char('/') + session).entryList(QDir::Files);
    // The folder listing is compared because an existence test on a file system that ignores case
    // would also accept a name in different case.
    if (!onDisk.contains(file + QStringLiteral(".aeq"), Qt::CaseSensitive)) {
        // Gone meanwhile: said so, and the list follows the folder.
        Warn(Text("StrMsgBox_17"), Text("StrMainBtn_7"));
        ForgetDeviceAeq(session, file);
        ShowListenFileInfo(false);
        ReInitfileListen();
        return;
    }
    if (!AskYesNo(Text("StrDeletelc") + QLatin1Char(' ') + file + QStringLiteral(" AEQ. ") +
                      Text("StrAreyuoSure"),
                  Text("StrMainBtn_7")))
        return;
    // If the deletion fails, the mark, the list and the loaded curves stay as they are, since the
    // file is taken to be still there.
    if (!SessionStore::DeleteSessionFile(session, file)) {
        Warn(Text("StrFileNotDeleted"), Text("StrMainBtn_7"));
        return;
    }
    // The mark goes before the list is read again, because the layout at the end of
    // ReInitfileListen tests it for the verification row.
    ForgetDeviceAeq(session, file);
    ShowListenFileInfo(false);
    ReInitfileListen();
}

}  // namespace eqwizard
