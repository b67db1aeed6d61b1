

#include "eqwizard/app/sessionpanel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/designformstate.h"
#include "eqwizard/app/designstore.h"
#include "eqwizard/app/fircrossoverquestion.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/layoutwrites.h"
#include "eqwizard/app/pagelayout.h"
#include "eqwizard/app/pageswitcher.h"
#include "eqwizard/app/sessionchooser.h"
#include "eqwizard/app/sidepanelstacks.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/storedcorrectionedit.h"
#include "eqwizard/app/toolbarupload.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/listencurves.h"
#include "eqwizard/listen/listenplot.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/verify/verifyplot.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/sharedmenus.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "platform/msgbox.h"

namespace eqwizard {

using UiLayout::Height;
using UiLayout::Top;

namespace {

constexpr int kSessionPanel = 1;
constexpr double kViewportWidth = 3765;
constexpr double kPanelClosed = 240;
const QString kAutoSavedName = QStringLiteral("0_AutoSavedAeq");
enum SessionButton { kDeleteSession, kRenameSession, kDeleteFile, kRenameFile, kStore, kEdit };
constexpr qint16 kRenameSessionMode = 4, kRenameFileMode = 5;
constexpr qint16 kListenPage = 3;

double Bottom(const QWidget* w) { return Top(w) + Height(w); }

bool AskYesNo(const QString& text, const QString& title) {
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                            title) == Platform::MsgResult::Yes;
}
void Warn(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}

// Forgets the device's AEQ of views when it is session/file (file empty: any file of session).
void ForgetDeviceAeq(PlotViewState& views, ListenState& listen, const QString& session,
                     const QString& file) {
    if (views.CurrentAeqSession.isEmpty() || views.CurrentAeqSession != session) return;
    if (!file.isEmpty() && views.CurrentAeqFile != file) return;
    PlotShared::SetCurrentAeqFile(views, QString(), QString());
    listen.ListenFileInDevice = false;
}

}  // namespace

QString SessionPanel::Text(const char* key) const {
    return m_parts.Context.Language.GetLangText(QString::fromLatin1(key));
}

SessionPanel::SessionPanel(Parts parts) : m_parts(parts) {}

// ---- built at load ------------------------------------------------------------------------

void SessionPanel::BuildSessionPanel() {
    QWidget* panel = m_parts.Stacks.FrameParamListen[kSessionPanel];
    const auto put = [panel](QWidget* w, double left, double top, double width, double height) {
        if (!w) return;
        w->setParent(panel);
        UiLayout::Place(w, left, top, width, height);
        w->show();
    };
    put(m_parts.Labels.Label(QStringLiteral("CaptionSession")), 240, 0, 885, 240);
    put(m_parts.Controls.ComboSession, 1260, 480, 2265, 345);
    m_parts.GridTabSession = new GridTabFile(panel);
    m_parts.GridTabSession->setObjectName(QStringLiteral("GridTabSession"));
    UiLayout::Place(m_parts.GridTabSession, 300, 0, 3255, 61);
    m_parts.FrameFileInfo = new QWidget(panel);
    m_parts.FrameFileInfo->setObjectName(QStringLiteral("FrameFileInfo"));
    UiLayout::Place(m_parts.FrameFileInfo, 30, 0, 3675, 1845);
    // The frame's title row; the mismatch mark takes the rest of it.
    if (QLabel* title = m_parts.Labels.Label(QStringLiteral("CaptionFileInfo"))) {
        title->setParent(m_parts.FrameFileInfo);
        UiLayout::Place(title, 0, 0, 1140, 240);
        title->show();
    }
    for (int i = 0; i < 6; ++i)
        put(m_parts.Controls.BtnSession[std::size_t(i)], i % 2 ? 1230 : 2460, 0, 1065, 315);
    for (int i = 0; i < 2; ++i)
        put(m_parts.Controls.BtnByp[std::size_t(i)], i ? 1230 : 2460, 0, 1065, 315);
    put(m_parts.Labels.Label(QStringLiteral("LabelInfosFix(6)")), 240, 0, 885, 240);
    put(m_parts.Controls.ImageBypBtnLink, 1230, 0, 600, 240);
    put(m_parts.Labels.Label(QStringLiteral("LabelInfosFix(5)")), 240, 0, 885, 240);
    // The VERIFY heading's dashed line is wider than its designed box: it spans the panel,
    // centred over the verification buttons.
    if (QLabel* verify = m_parts.Labels.Label(QStringLiteral("CaptionVerify"))) {
        put(verify, 90, 0, kViewportWidth - 180, 240);
        verify->setAlignment(Qt::AlignCenter);
    }
    for (int i = 2; i < 4; ++i)
        put(m_parts.Controls.BtnAsio[std::size_t(i)], i == 3 ? 1230 : 2460, 0, 1065, 315);

    connect(m_parts.Controls.ComboSession, &ChoiceBox::Click, this,
            &SessionPanel::ComboSession_Click);
    for (int i = 0; i < 6; ++i)
        connect(m_parts.Controls.BtnSession[std::size_t(i)], &FlatPushButton::Click, this,
                [this, i] { BtnSession_Click(i); });
    connect(m_parts.GridTabSession, &GridTabFile::AutoSizeGrid, this, [this] {
        if (!HoldGridLayout) LayoutSessionPanel();
    });
    connect(m_parts.GridTabSession, &GridTabFile::SendItemSelect, this,
            &SessionPanel::GridTabSession_SendItemSelect);
    connect(m_parts.GridTabSession, &GridTabFile::SendCheckFile, this, [this](qint16 i, bool v) {
        if (i >= 0 && i < qint16(SessionFileRows.Rows.size()))
            SessionFileRows.Rows[std::size_t(i)].fCheck = v ? -1 : 0;
    });
    connect(m_parts.GridTabSession, &GridTabFile::SendStoreFile, this,
            &SessionPanel::GridTabSession_SendStoreFile);

    // The start: one empty row, nothing loaded.
    HoldGridLayout = true;
    m_parts.GridTabSession->InitGrid(0, true);
    m_parts.GridTabSession->AddAllRowUsed(0, QString(), false, false, false);
    m_parts.GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SessionFileRows = {};
    LastListenSession.clear();
    m_sessionHasFiles = true;
    m_parts.Listen.ListenFileInDevice = false;
}

// ---- layout -------------------------------------------------------------------------------

void SessionPanel::LayoutSessionPanel() {
    if (!m_parts.GridTabSession) return;
    LSetTop(m_parts.Controls.ComboSession, 480);
    if (QLabel* l = m_parts.Labels.Label(QStringLiteral("CaptionSession")))
        LSetTop(l, Top(m_parts.Controls.ComboSession) + Height(m_parts.Controls.ComboSession) / 2 -
                       Height(l) / 2);
    LSetTop(m_parts.Controls.BtnSession[0], Bottom(m_parts.Controls.ComboSession) + 120);
    LSetTop(m_parts.Controls.BtnSession[1], Top(m_parts.Controls.BtnSession[0]));
    const bool files = m_sessionHasFiles;
    // Without files the list and its buttons are hidden and the bypass row follows the session
    // buttons.
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_parts.GridTabSession, m_parts.Controls.BtnSession[2], m_parts.Controls.BtnSession[3],
             m_parts.FrameFileInfo, m_parts.Controls.BtnSession[4], m_parts.Controls.BtnSession[5]})
        LShow(w, files);
    double above = Bottom(m_parts.Controls.BtnSession[0]);
    if (files) {
        LSetTop(m_parts.GridTabSession, Bottom(m_parts.Controls.BtnSession[0]) + 120);
        LSetTop(m_parts.Controls.BtnSession[2], Bottom(m_parts.GridTabSession) + 120);
        LSetTop(m_parts.Controls.BtnSession[3], Top(m_parts.Controls.BtnSession[2]));
        LSetTop(m_parts.FrameFileInfo, Bottom(m_parts.Controls.BtnSession[2]) + 90);
        LSetTop(m_parts.Controls.BtnSession[4], Bottom(m_parts.FrameFileInfo) + 90);
        LSetTop(m_parts.Controls.BtnSession[5], Top(m_parts.Controls.BtnSession[4]));
        above = Bottom(m_parts.Controls.BtnSession[4]);
    }
    LSetTop(m_parts.Controls.BtnByp[0], above + 150);
    LSetTop(m_parts.Controls.BtnByp[1], Top(m_parts.Controls.BtnByp[0]));
    if (QLabel* l = m_parts.Labels.Label(QStringLiteral("LabelInfosFix(6)")))
        LSetTop(l, Top(m_parts.Controls.BtnByp[0]) + Height(m_parts.Controls.BtnByp[0]) / 2 -
                       Height(l) / 2);
    LSetTop(m_parts.Controls.ImageBypBtnLink, Bottom(m_parts.Controls.BtnByp[0]) + 60);
    if (QLabel* l = m_parts.Labels.Label(QStringLiteral("LabelInfosFix(5)")))
        LSetTop(l, Top(m_parts.Controls.ImageBypBtnLink));
    double h = Bottom(m_parts.Controls.ImageBypBtnLink) + 240;
    QLabel* verify = m_parts.Labels.Label(QStringLiteral("CaptionVerify"));
    const bool inDevice =
        files && m_parts.Listen.ListenLoaded &&
        PlotShared::IsCurrentAeqFile(m_parts.PlotState, m_parts.Listen.ListenSession,
                                     m_parts.Listen.ListenFile);
    for (QWidget* w :
         {static_cast<QWidget*>(verify), static_cast<QWidget*>(m_parts.Controls.BtnAsio[2]),
          static_cast<QWidget*>(m_parts.Controls.BtnAsio[3])})
        LShow(w, inDevice);
    if (inDevice && verify) {
        LSetTop(verify, Bottom(m_parts.Controls.BtnByp[0]) + 360);
        LSetTop(m_parts.Controls.BtnAsio[2], Bottom(verify) + 120);
        LSetTop(m_parts.Controls.BtnAsio[3], Top(m_parts.Controls.BtnAsio[2]));
        h = Bottom(m_parts.Controls.BtnAsio[2]) + 240;
    }
    const PanelDescriptor& d = m_parts.Stacks.ListenPanels->Table[kSessionPanel];
    m_parts.Stacks.ListenPanels->RegisterPanel(kSessionPanel, d.State, true, float(kViewportWidth),
                                               float(kPanelClosed), float(h), 0,
                                               Text("StrIRTitleFrame_3"));
    m_parts.Stacks.RestackPanelsListen();
}

void SessionPanel::SetSessionHasFiles(bool Value) { m_sessionHasFiles = Value; }

// ---- filling the list ---------------------------------------------------------------------

void SessionPanel::FillSessionFiles(const QString& session, FillKind kind) {
    const SessionFileTable previous = SessionFileRows;
    const QStringList files = session.isEmpty()
                                  ? QStringList()
                                  : SessionStore::ListFolderFiles(
                                        SessionStore::SessionsFolder(m_parts.Context.AeqFolder) +
                                            QLatin1Char('/') + session,
                                        QStringLiteral("*.aeq"));
    const qint16 n = qint16(files.size() - 1);
    SessionFileRows = {};
    m_parts.GridTabSession->RemoveAllRow();
    if (n < 0) {
        SessionFileRows.Rows.assign(1, SessionFileRow{});
        HoldGridLayout = true;
        m_parts.GridTabSession->FinishAdd();
        HoldGridLayout = false;
        m_parts.ListenInfo->ShowListenFileInfo(false);
        SetSessionHasFiles(false);
        return;
    }
    SessionFileRows.MaxRow = n;
    SessionFileRows.Rows.assign(std::size_t(n) + 1, SessionFileRow{});
    for (qint16 i = 0; i <= n; ++i) {
        SessionFileRow& r = SessionFileRows.Rows[std::size_t(i)];
        r.Name = files.value(i);
        r.RowAdded = r.RowEnabled = -1;
        if (kind == FillKind::KeepChecks)
            for (const SessionFileRow& p : previous.Rows)
                if (p.RowAdded && p.Name == r.Name) {
                    r.fCheck = p.fCheck;
                    break;
                }
        m_parts.GridTabSession->AddAllRowUsed(i, r.Name, r.fCheck != 0, true, false);
        ++SessionFileRows.LastRow;
    }
    HoldGridLayout = kind != FillKind::Chosen;
    m_parts.GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SetSessionHasFiles(true);
}

bool SessionPanel::AnyRowSelected() const {
    for (const SessionFileRow& r : SessionFileRows.Rows)
        if (r.RowSelected) return true;
    return false;
}

void SessionPanel::InitListenSession() {
    m_parts.Listen.VerifyViewOn = 0;
    if (m_parts.Controls.BtnAsio[3]) m_parts.Controls.BtnAsio[3]->eStatus(0, Text("StrMainBtn_5"));
    const QString session = m_parts.SessionFolders.Current();
    m_parts.Controls.ComboSession->cCaption(
        m_parts.SessionFolders.LastSessionIndex >= 0 ? session : Text("StrAddSession"));
    FillSessionFiles(session, FillKind::Fresh);
    if (SessionFileRows.MaxRow < 0) {
        ClearListenPlots();
        PlotShared::SetCurrentAeqFile(m_parts.PlotState, QString(), QString());
    } else {
        qint16 found = -1;
        for (qint16 i = 0; i <= SessionFileRows.LastRow; ++i) {
            SessionFileRow& r = SessionFileRows.Rows[std::size_t(i)];
            r.RowSelected = r.Name == kAutoSavedName ? -1 : 0;
            if (r.RowSelected && found < 0) found = i;
        }
        if (found >= 0) {
            SessionFileRows.CurrentRow = found;
            m_parts.GridTabSession->SettaItemFocus(found);
            // The auto-saved design is the device's AEQ only when it was stored into the device
            // and not recomputed since.
            const bool loaded = LoadListenFile(session, kAutoSavedName);
            if (loaded && m_parts.DesignInDevice)
                PlotShared::SetCurrentAeqFile(m_parts.PlotState, session, kAutoSavedName);
            else
                PlotShared::SetCurrentAeqFile(m_parts.PlotState, QString(), QString());
            m_parts.ListenInfo->ShowListenFileInfo(loaded);
        }
    }
    LastListenSession = session;
    LayoutSessionPanel();
    m_parts.Layout.plotResize();
    if (AnyRowSelected() || SessionFileRows.CurrentRow >= 0) return;
    m_parts.ListenInfo->ShowListenFileInfo(false);
    ClearListenPlots();
}

void SessionPanel::ReInitfileListen() {
    FillSessionFiles(m_parts.SessionFolders.Current(), FillKind::KeepChecks);
    m_parts.ListenInfo->ShowListenFileInfo(false);
    ClearListenPlots();
    LastListenSession = m_parts.SessionFolders.Current();
    LayoutSessionPanel();
    m_parts.Layout.plotResize();
}

void SessionPanel::SessionMenuItemSelectListen(qint16 Index) {
    if (Index < 0 || Index > m_parts.SessionFolders.LastSessionIndex) return;
    const QString name = m_parts.SessionFolders.SessionNames[Index];
    m_parts.Controls.ComboSession->cCaption(name);
    if (Index != m_parts.SessionFolders.CurrentSession) {
        m_parts.Listen.ListenFile.clear();
        m_parts.Listen.ListenLoaded = false;
        m_parts.Listen.ListenFileInDevice = false;
        FillSessionFiles(name, FillKind::Chosen);
        if (SessionFileRows.MaxRow < 0) ClearListenPlots();
        m_parts.SessionBox.SessionMenuItemSelect(
            Index);  // the toolbar's session box shows the same session
    }
    LayoutSessionPanel();
    m_parts.SessionFolders.CurrentSession = Index;
    LastListenSession = name;
    if (AnyRowSelected()) return;
    m_parts.ListenInfo->ShowListenFileInfo(false);
    ClearListenPlots();
    m_parts.Layout.plotResize();
}

void SessionPanel::ComboSession_Click() {
    if (m_parts.SessionFolders.LastSessionIndex < 0) return;
    m_parts.SessionBox.PopupSessionMenu(m_parts.Controls.ComboSession, SessionChooser::kListenBox);
}

// ---- the file loaded for listening --------------------------------------------------------

bool SessionPanel::LoadListenFile(const QString& session, const QString& name) {
    if (!ListenCurves::ReadFileListen(m_parts.Context.AeqFolder, m_parts.PlotState, m_parts.Listen,
                                      session, name, m_parts.Context.Language))
        return false;
    RedrawListenPlots();
    return true;
}

void SessionPanel::RedrawListenPlots() {
    for (ListenPlot* p : m_parts.ListenPlots)
        if (p->PlotEnabled()) p->PlotEnabled(false);
    // Kinds in the order time, magnitude, phase, group delay, unwrapped phase.
    constexpr std::pair<qint16, qint16> kKinds[] = {{0, 2}, {1, 7}, {2, 4}, {4, 4}, {3, 4}};
    for (ListenPlot* p : m_parts.ListenPlots)
        for (const auto& [kind, last] : kKinds)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Listen(k, kind);
    for (ListenPlot* p : m_parts.ListenPlots)
        if (!p->PlotEnabled()) p->PlotEnabled(true);
    // The zoom histories and limit boxes start afresh from the file's ranges.
    for (ListenPlot* p : m_parts.ListenPlots) p->ReInitUndo();
}

void SessionPanel::ClearListenPlots() {
    m_parts.Listen.ClearCurves();
    for (ListenPlot* p : m_parts.ListenPlots)
        if (p->PlotEnabled()) p->PlotEnabled(false);
    for (VerifyPlot* p : m_parts.VerifyPlots)
        if (p->PlotEnabled()) p->PlotEnabled(false);
    constexpr std::pair<qint16, qint16> kListen[] = {{0, 2}, {1, 7}, {2, 4}, {4, 4}, {3, 4}};
    constexpr std::pair<qint16, qint16> kVerify[] = {{0, 2}, {1, 5}, {2, 5}, {4, 5}, {3, 5}};
    for (ListenPlot* p : m_parts.ListenPlots)
        for (const auto& [kind, last] : kListen)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Listen(k, kind);
    for (VerifyPlot* p : m_parts.VerifyPlots)
        for (const auto& [kind, last] : kVerify)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Verify(k, kind);
    for (ListenPlot* p : m_parts.ListenPlots) {
        if (!p->PlotEnabled()) p->PlotEnabled(true);
        p->ReInitUndo();
    }
    for (VerifyPlot* p : m_parts.VerifyPlots) {
        if (!p->PlotEnabled()) p->PlotEnabled(true);
        p->ReInitUndo();
    }
}

void SessionPanel::GridTabSession_SendItemSelect(qint16 Index) {
    if (Index < 0 || Index > SessionFileRows.LastRow) return;
    const QString session = m_parts.SessionFolders.Current();
    SessionFileRow& row = SessionFileRows.Rows[std::size_t(Index)];
    if (m_parts.Listen.ListenLoaded && row.Name == m_parts.Listen.ListenFile &&
        session == m_parts.Listen.ListenSession)
        return;  // already loaded
    for (SessionFileRow& r : SessionFileRows.Rows) r.RowSelected = 0;
    row.RowSelected = -1;
    SessionFileRows.CurrentRow = Index;
    // A file that does not read leaves nothing loaded: STORE must never send the correction
    // of the file loaded before under this file's name.
    const bool loaded = LoadListenFile(session, row.Name);
    m_parts.Listen.ListenSession = session;
    m_parts.Listen.ListenFile = row.Name;
    m_parts.Listen.ListenLoaded = loaded;
    m_parts.ListenInfo->ShowListenFileInfo(loaded);
    // The plots still hold the file loaded before; they must not stand for the chosen row.
    if (!loaded) ClearListenPlots();
    LayoutSessionPanel();
    m_parts.Layout.plotResize();
}

// ---- actions ------------------------------------------------------------------------------

// Sends the loaded file's correction to the tool's channel and marks it as the device's AEQ
// when every part it holds went in.
void SessionPanel::StoreListenFile(const QString& name, bool askReady) {
    if (m_parts.Busy.isActive() || !m_parts.Client) return;
    // Only the file whose correction is loaded can be stored.
    if (!m_parts.Listen.ListenLoaded || m_parts.Listen.ListenFile != name) return;
    if (askReady && !CorrectionUpload::QueryDeviceReady(*m_parts.Client, m_parts.Device)) {
        Warn(Text("StrMsgBox_0"), Text("StrSTORE"));
        return;
    }
    const CorrectionUpload::UploadData data = ListenCurves::ListenUploadData(m_parts.Listen);
    CorrectionUpload::UploadOutcome outcome;
    if (ListenFileFitsChannel(m_parts.Device, data, m_parts.Context.Language)) {
        const qint16 resetUnused = m_parts.PageDesign ? m_parts.PageDesign->Iir.IirResetUnused
                                                      : m_parts.DesignForm.IirResetUnused;
        outcome = CorrectionUpload::UploadAeq(
            *m_parts.Client, m_parts.Device, m_parts.Context.AeqFolder, m_parts.Device.AeqChannel,
            m_parts.Listen.ListenCorrType, data, resetUnused == 1, [this] {
                return ConfirmFirOverwrite(m_parts.AskAgain, m_parts.Context.Language,
                                           &m_parts.DialogParent);
            });
        CorrectionUpload::ShowUploadOutcome(outcome, true, m_parts.Context.Language);
    } else {
        outcome.Result = CorrectionUpload::UploadResult::Invalid;
    }
    // Only a complete store marks the file; a refused, declined or failed one leaves no mark.
    const bool stored = outcome.FirSent || outcome.IirSent;
    if (outcome.Result == CorrectionUpload::UploadResult::Done && !outcome.FirSkipped && stored)
        PlotShared::SetCurrentAeqFile(m_parts.PlotState, m_parts.Listen.ListenSession, name);
    // A store lost part-way may have replaced part of what the device held: no file is its AEQ.
    using CorrectionUpload::UploadResult;
    if (outcome.Result == UploadResult::Failed)
        ForgetDeviceAeq(m_parts.PlotState, m_parts.Listen, m_parts.PlotState.CurrentAeqSession,
                        QString());
    // Whatever went to the device replaced the design the toolbar uploaded, unless it was that
    // design's own auto-saved copy.
    if (outcome.Result == UploadResult::Failed || (outcome.Result == UploadResult::Done && stored))
        m_parts.DesignInDevice =
            outcome.Result == UploadResult::Done && !outcome.FirSkipped && name == kAutoSavedName;
    m_parts.ListenInfo->CheckAeqDeviceMatch();  // STORE and the verification follow the mark
    LayoutSessionPanel();
}

void SessionPanel::SessionFileStored(const QString& name) {
    // A file stored over the one the device holds now holds something else.
    ForgetDeviceAeq(m_parts.PlotState, m_parts.Listen, m_parts.SessionFolders.Current(), name);
    if (m_parts.Navigation.CurrentPage != kListenPage) return;
    // The panel lists the new file; a file overwritten while loaded is loaded no more.
    m_parts.Listen.ListenFile.clear();
    m_parts.Listen.ListenLoaded = false;
    m_parts.Listen.ListenFileInDevice = false;
    ReInitfileListen();
    m_parts.ListenInfo->CheckAeqDeviceMatch();
}

void SessionPanel::GridTabSession_SendStoreFile(qint16 Index) {
    if (Index < 0 || Index > SessionFileRows.LastRow || !m_parts.Client) return;
    if (!CorrectionUpload::QueryDeviceReady(*m_parts.Client, m_parts.Device)) {
        Warn(Text("StrMsgBox_0"), Text("StrSTORE"));
        return;
    }
    for (SessionFileRow& r : SessionFileRows.Rows) r.RowSelected = 0;
    SessionFileRow& row = SessionFileRows.Rows[std::size_t(Index)];
    row.RowSelected = -1;
    // The click before the double click loaded the row (or found it unreadable); the check
    // then offers STORE only for a fitting file of this session that the device does not hold.
    const bool loaded = m_parts.Listen.ListenLoaded && m_parts.Listen.ListenFile == row.Name &&
                        m_parts.Listen.ListenSession == m_parts.SessionFolders.Current();
    m_parts.ListenInfo->ShowListenFileInfo(loaded);
    if (!m_parts.Controls.BtnSession[kStore]->ClickEnabled()) {
        Warn(Text("StrMsgBox_1"), Text("StrCantstorefLC"));
        return;
    }
    StoreListenFile(row.Name, false);  // readiness was asked above
}

void SessionPanel::BtnSession_Click(int Index) {
    switch (Index) {
        case kDeleteSession:
            DeleteCurrentSession();
            break;
        case kRenameSession: {
            if (m_parts.SessionFolders.LastSessionIndex < 0) return;
            const QString old = m_parts.SessionFolders.Current();
            const QString caption = Text("StrMainBtn_8");
            m_parts.Controls.BtnSession[kRenameSession]->eStatus(1, caption);
            if (m_parts.Store.ShowNameEntry(kRenameSessionMode)) {
                // The device's AEQ keeps its mark under the session's new name.
                namespace PC = PlotShared;
                if (!old.isEmpty() && m_parts.PlotState.CurrentAeqSession == old)
                    PC::SetCurrentAeqFile(m_parts.PlotState, m_parts.SessionFolders.Current(),
                                          m_parts.PlotState.CurrentAeqFile);
                m_parts.Controls.ComboSession->cCaption(m_parts.SessionFolders.Current());
                LastListenSession = m_parts.SessionFolders.Current();
                m_parts.ListenInfo->CheckAeqDeviceMatch();
            }
            m_parts.Controls.BtnSession[kRenameSession]->eStatus(0, caption);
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
            const QString session = m_parts.Listen.ListenSession, old = m_parts.Listen.ListenFile;
            const QString caption = Text("StrMainBtn_8");
            m_parts.Controls.BtnSession[kRenameFile]->eStatus(1, caption);
            if (m_parts.Store.ShowNameEntry(kRenameFileMode) && m_parts.Listen.ListenFile != old) {
                ForgetDeviceAeq(m_parts.PlotState, m_parts.Listen, session, old);
                SessionFileRows.Rows[std::size_t(selected)].Name = m_parts.Listen.ListenFile;
                m_parts.GridTabSession->RefreshName(selected, m_parts.Listen.ListenFile);
                m_parts.ListenInfo->CheckAeqDeviceMatch();
                LayoutSessionPanel();
            }
            m_parts.Controls.BtnSession[kRenameFile]->eStatus(0, caption);
            break;
        }
        case kStore:
            if (SessionFileRows.CurrentRow >= 0 &&
                SessionFileRows.CurrentRow <= SessionFileRows.LastRow)
                StoreListenFile(SessionFileRows.Rows[std::size_t(SessionFileRows.CurrentRow)].Name,
                                true);
            break;
        case kEdit: {
            if (!m_parts.Listen.ListenLoaded) return;  // nothing loaded to edit
            const QString text = Text("StrEditlc") + QLatin1Char(' ') + m_parts.Listen.ListenFile +
                                 QStringLiteral(" AEQ.\r\n") + Text("StrMsgBox_3") +
                                 QStringLiteral(",\r\n") + Text("Strdoyouwanttocontinue");
            if (!AskYesNo(text, Text("StrEDIT"))) return;
            // The file loaded for listening, also when a project was loaded after it.
            if (m_parts.CorrectionEdit.LoadEdit(m_parts.Listen.ListenStored,
                                                m_parts.Device.AeqChannel))
                m_parts.Pages->SelectPage(2);
            break;
        }
        default:
            break;
    }
}

void SessionPanel::DeleteCurrentSession() {
    if (m_parts.SessionFolders.LastSessionIndex < 0) return;
    if (!AskYesNo(Text("StrMsgBox_2"), Text("StrMainBtn_7"))) return;
    const QString name = m_parts.SessionFolders.Current();
    // Only a folder directly below AEQ/Sessions and its own files go; a folder already gone
    // (removed outside the tool) just leaves the list.
    const bool gone = !QFileInfo::exists(SessionStore::SessionsFolder(m_parts.Context.AeqFolder) +
                                         QLatin1Char('/') + name);
    if (!gone && !SessionStore::DeleteSession(m_parts.Context.AeqFolder, name)) {
        // Part of it may be gone: the list and the device's mark follow what is left.
        Warn(Text("StrSessionNotDeleted"), Text("StrMainBtn_7"));
        if (m_parts.PlotState.CurrentAeqSession == name &&
            !QFileInfo::exists(SessionStore::SessionsFolder(m_parts.Context.AeqFolder) +
                               QLatin1Char('/') + name + QLatin1Char('/') +
                               m_parts.PlotState.CurrentAeqFile + QStringLiteral(".aeq")))
            ForgetDeviceAeq(m_parts.PlotState, m_parts.Listen, name, QString());
        ReInitfileListen();
        return;
    }
    ForgetDeviceAeq(m_parts.PlotState, m_parts.Listen, name, QString());
    SessionFileRows = {};
    SessionFileRows.Rows.assign(1, SessionFileRow{});
    m_parts.GridTabSession->RemoveAllRow();
    HoldGridLayout = true;
    m_parts.GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SetSessionHasFiles(false);
    m_parts.ListenInfo->ShowListenFileInfo(false);
    ClearListenPlots();
    m_parts.SessionFolders.CurrentSessionName.clear();
    m_parts.SessionBox.ListSessionsMenu();
    if (m_parts.SessionFolders.LastSessionIndex < 0) {
        m_parts.SessionFolders.CurrentSession = 0;
        m_parts.Controls.ComboSession->cCaption(Text("StrAddSession"));
        m_parts.SessionBox.SessionMenu->clear();
        m_parts.SessionBox.SessionMenu->addAction(QStringLiteral("---"));
    } else {
        m_parts.SessionFolders.CurrentSession = 255;
        m_parts.SessionBox.SessionMenuItemSelect(0);
        m_parts.Controls.ComboSession->cCaption(m_parts.SessionFolders.Current());
    }
    LayoutSessionPanel();
}

void SessionPanel::DeleteListenFile() {
    const QString session = m_parts.Listen.ListenSession, file = m_parts.Listen.ListenFile;
    if (session.isEmpty() || file.isEmpty()) return;
    // The name on disk must match exactly (a name differing only in case is another file).
    const QStringList onDisk =
        QDir(SessionStore::SessionsFolder(m_parts.Context.AeqFolder) + QLatin1Char('/') + session)
            .entryList(QDir::Files);
    if (!onDisk.contains(file + QStringLiteral(".aeq"), Qt::CaseSensitive)) {
        // Gone meanwhile: said so, and the list follows the folder.
        Warn(Text("StrMsgBox_17"), Text("StrMainBtn_7"));
        ForgetDeviceAeq(m_parts.PlotState, m_parts.Listen, session, file);
        m_parts.ListenInfo->ShowListenFileInfo(false);
        ReInitfileListen();
        return;
    }
    if (!AskYesNo(Text("StrDeletelc") + QLatin1Char(' ') + file + QStringLiteral(" AEQ. ") +
                      Text("StrAreyuoSure"),
                  Text("StrMainBtn_7")))
        return;
    if (!SessionStore::DeleteSessionFile(m_parts.Context.AeqFolder, session, file)) {
        Warn(Text("StrFileNotDeleted"), Text("StrMainBtn_7"));
        return;
    }
    ForgetDeviceAeq(m_parts.PlotState, m_parts.Listen, session, file);
    m_parts.ListenInfo->ShowListenFileInfo(false);
    ReInitfileListen();
}

}  // namespace eqwizard
