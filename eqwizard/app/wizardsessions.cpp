// eqwizard/app/wizardsessions.cpp — FrmWizard's session panel on the listen page: the session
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
#include "eqwizard/app/frmwarning.h"
#include "eqwizard/app/frmwizard.h"
#include "eqwizard/app/modaeqproject.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/listen/gridtabfile.h"
#include "eqwizard/listen/modaeqlisten.h"
#include "eqwizard/listen/ucplotlisten.h"
#include "eqwizard/plotengine/modaeqplotcalcolate.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/modcommon.h"
#include "eqwizard/shell/modlanguage.h"
#include "eqwizard/shell/modmain.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/listenloader.h"
#include "eqwizard/store/modaeqsession.h"
#include "eqwizard/verify/ucplotverify.h"
#include "eqwizard/widgets/modaeqcommon.h"
#include "eqwizard/widgets/panelstack.h"
#include "eqwizard/widgets/ucbutton.h"
#include "eqwizard/widgets/uccombo.h"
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

QString Text(const char* key) { return ModLanguage::GetLangText(QString::fromLatin1(key)); }
double Bottom(const QWidget* w) { return Top(w) + Height(w); }
QString CurrentName() { return ModAEQSession::SessionNames.value(ModAEQSession::CurrentSession); }

bool AskYesNo(const QString& text, const QString& title) {
    return Platform::MsgBox(text, Platform::MsgButtons::YesNo, Platform::MsgIcon::Question,
                            title) == Platform::MsgResult::Yes;
}
void Warn(const QString& text, const QString& title) {
    Platform::MsgBox(text, Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation, title);
}

// Forgets the device's AEQ when it is session/file (file empty: any file of session).
void ForgetDeviceAeq(const QString& session, const QString& file) {
    namespace PC = ModAEQPlotCalcolate;
    if (PC::CurrentAeqSession.isEmpty() || PC::CurrentAeqSession != session) return;
    if (!file.isEmpty() && PC::CurrentAeqFile != file) return;
    PC::SetCurrentAeqFile(QString(), QString());
    ModAEQListen::ListenFileInDevice = false;
}

}  // namespace

// ---- built at load ------------------------------------------------------------------------

void FrmWizard::BuildSessionPanel() {
    QWidget* panel = FrameParamListen[kSessionPanel];
    const auto put = [panel](QWidget* w, double left, double top, double width, double height) {
        if (!w) return;
        w->setParent(panel);
        UiLayout::Place(w, left, top, width, height);
        w->show();
    };
    put(Label(QStringLiteral("Label5(8)")), 240, 0, 885, 240);
    put(UCComboSession, 1260, 480, 2265, 345);
    GridTabSession = new GridTabFile(panel);
    GridTabSession->setObjectName(QStringLiteral("GridTabSession"));
    UiLayout::Place(GridTabSession, 300, 0, 3255, 61);
    FrameSessionParam2 = new QWidget(panel);
    FrameSessionParam2->setObjectName(QStringLiteral("FrameSessionParam(2)"));
    UiLayout::Place(FrameSessionParam2, 30, 0, 3675, 1845);
    // The frame's title row; the mismatch mark takes the rest of it.
    if (QLabel* title = Label(QStringLiteral("Label8(3)"))) {
        title->setParent(FrameSessionParam2);
        UiLayout::Place(title, 0, 0, 1140, 240);
        title->show();
    }
    for (int i = 0; i < 6; ++i)
        put(UCBtnSession[std::size_t(i)], i % 2 ? 1230 : 2460, 0, 1065, 315);
    for (int i = 0; i < 2; ++i) put(UCBtnByp[std::size_t(i)], i ? 1230 : 2460, 0, 1065, 315);
    put(Label(QStringLiteral("LabelInfosFix(6)")), 240, 0, 885, 240);
    put(ImageBypBtnLink, 1230, 0, 600, 240);
    put(Label(QStringLiteral("LabelInfosFix(5)")), 240, 0, 885, 240);
    // The VERIFY heading's dashed line is wider than its designed box: it spans the panel,
    // centred over the verification buttons.
    if (QLabel* verify = Label(QStringLiteral("Label6(19)"))) {
        put(verify, 90, 0, kViewportWidth - 180, 240);
        verify->setAlignment(Qt::AlignCenter);
    }
    for (int i = 2; i < 4; ++i) put(UCBtnAsio[std::size_t(i)], i == 3 ? 1230 : 2460, 0, 1065, 315);

    connect(UCComboSession, &UCCombo::Click, this, &FrmWizard::UCComboSession_Click);
    for (int i = 0; i < 6; ++i)
        connect(UCBtnSession[std::size_t(i)], &UCButton::Click, this,
                [this, i] { UCBtnSession_Click(i); });
    connect(GridTabSession, &GridTabFile::AutoSizeGrid, this, [this] {
        if (!HoldGridLayout) LayoutSessionPanel();
    });
    connect(GridTabSession, &GridTabFile::SendItemSelect, this,
            &FrmWizard::GridTabSession_SendItemSelect);
    connect(GridTabSession, &GridTabFile::SendCheckFile, this, [this](qint16 i, bool v) {
        if (i >= 0 && i < qint16(SessionFileRows.Rows.size()))
            SessionFileRows.Rows[std::size_t(i)].fCheck = v ? -1 : 0;
    });
    connect(GridTabSession, &GridTabFile::SendStoreFile, this,
            &FrmWizard::GridTabSession_SendStoreFile);

    // The start: one empty row, nothing loaded.
    HoldGridLayout = true;
    GridTabSession->InitGrid(0, true);
    GridTabSession->AddAllRowUsed(0, QString(), false, false, false);
    GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SessionFileRows = {};
    LastListenSession.clear();
    ModAEQListen::SessionHasFiles = true;
    ModAEQListen::ListenFileInDevice = false;
}

// ---- layout -------------------------------------------------------------------------------

void FrmWizard::LayoutSessionPanel() {
    if (!GridTabSession) return;
    LSetTop(UCComboSession, 480);
    if (QLabel* l = Label(QStringLiteral("Label5(8)")))
        LSetTop(l, Top(UCComboSession) + Height(UCComboSession) / 2 - Height(l) / 2);
    LSetTop(UCBtnSession[0], Bottom(UCComboSession) + 120);
    LSetTop(UCBtnSession[1], Top(UCBtnSession[0]));
    const bool files = ModAEQListen::SessionHasFiles;
    // Without files the list and its buttons are hidden and the bypass row follows the session
    // buttons.
    for (QWidget* w :
         std::initializer_list<QWidget*>{GridTabSession, UCBtnSession[2], UCBtnSession[3],
                                         FrameSessionParam2, UCBtnSession[4], UCBtnSession[5]})
        LShow(w, files);
    double above = Bottom(UCBtnSession[0]);
    if (files) {
        LSetTop(GridTabSession, Bottom(UCBtnSession[0]) + 120);
        LSetTop(UCBtnSession[2], Bottom(GridTabSession) + 120);
        LSetTop(UCBtnSession[3], Top(UCBtnSession[2]));
        LSetTop(FrameSessionParam2, Bottom(UCBtnSession[2]) + 90);
        LSetTop(UCBtnSession[4], Bottom(FrameSessionParam2) + 90);
        LSetTop(UCBtnSession[5], Top(UCBtnSession[4]));
        above = Bottom(UCBtnSession[4]);
    }
    LSetTop(UCBtnByp[0], above + 150);
    LSetTop(UCBtnByp[1], Top(UCBtnByp[0]));
    if (QLabel* l = Label(QStringLiteral("LabelInfosFix(6)")))
        LSetTop(l, Top(UCBtnByp[0]) + Height(UCBtnByp[0]) / 2 - Height(l) / 2);
    LSetTop(ImageBypBtnLink, Bottom(UCBtnByp[0]) + 60);
    if (QLabel* l = Label(QStringLiteral("LabelInfosFix(5)"))) LSetTop(l, Top(ImageBypBtnLink));
    double h = Bottom(ImageBypBtnLink) + 240;
    QLabel* verify = Label(QStringLiteral("Label6(19)"));
    const bool inDevice = files && ModAEQListen::ListenLoaded &&
                          ModAEQPlotCalcolate::IsCurrentAeqFile(ModAEQListen::ListenSession,
                                                                ModAEQListen::ListenFile);
    for (QWidget* w : {static_cast<QWidget*>(verify), static_cast<QWidget*>(UCBtnAsio[2]),
                       static_cast<QWidget*>(UCBtnAsio[3])})
        LShow(w, inDevice);
    if (inDevice && verify) {
        LSetTop(verify, Bottom(UCBtnByp[0]) + 360);
        LSetTop(UCBtnAsio[2], Bottom(verify) + 120);
        LSetTop(UCBtnAsio[3], Top(UCBtnAsio[2]));
        h = Bottom(UCBtnAsio[2]) + 240;
    }
    const PanelDescriptor& d = ListenPanels->Table[kSessionPanel];
    ListenPanels->RegisterPanel(kSessionPanel, d.State, true, float(kViewportWidth),
                                float(kPanelClosed), float(h), 0, Text("StrIRTitleFrame_3"));
    RestackPanelsListen();
}

void FrmWizard::SetSessionHasFiles(bool Value) { ModAEQListen::SessionHasFiles = Value; }

void FrmWizard::ImageWinOpenListen_Click(int Index) {
    if (Index < 0 || Index > 1) return;
    QWidget* const focus = QApplication::focusWidget();
    PanelDescriptor& d = ListenPanels->Table[std::size_t(Index)];
    d.State = qint16(1 - d.State);
    ImageWinOpenListen[std::size_t(Index)]->setText(d.State == 1 ? QStringLiteral("-")
                                                                 : QStringLiteral("+"));
    RestackPanelsListen();
    if (QApplication::focusWidget() != focus) FocusFirstControl();
}

// ---- filling the list ---------------------------------------------------------------------

void FrmWizard::FillSessionFiles(const QString& session, FillKind kind) {
    const SessionFileTable previous = SessionFileRows;
    const qint16 n = session.isEmpty()
                         ? qint16(-1)
                         : ModAEQSession::ListSessionFiles(
                               ModAEQSession::SessionsFolder() + QLatin1Char('/') + session,
                               QStringLiteral("*.aeq"));
    SessionFileRows = {};
    GridTabSession->RemoveAllRow();
    if (n < 0) {
        SessionFileRows.Rows.assign(1, SessionFileRow{});
        HoldGridLayout = true;
        GridTabSession->FinishAdd();
        HoldGridLayout = false;
        ShowListenFileInfo(false);
        SetSessionHasFiles(false);
        return;
    }
    SessionFileRows.MaxRow = n;
    SessionFileRows.Rows.assign(std::size_t(n) + 1, SessionFileRow{});
    for (qint16 i = 0; i <= n; ++i) {
        SessionFileRow& r = SessionFileRows.Rows[std::size_t(i)];
        r.Name = ModAEQSession::SessionFileList.value(i);
        r.RowAdded = r.RowEnabled = -1;
        if (kind == FillKind::KeepChecks)
            for (const SessionFileRow& p : previous.Rows)
                if (p.RowAdded && p.Name == r.Name) {
                    r.fCheck = p.fCheck;
                    break;
                }
        GridTabSession->AddAllRowUsed(i, r.Name, r.fCheck != 0, true, false);
        ++SessionFileRows.LastRow;
    }
    HoldGridLayout = kind != FillKind::Chosen;
    GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SetSessionHasFiles(true);
}

bool FrmWizard::AnyRowSelected() const {
    for (const SessionFileRow& r : SessionFileRows.Rows)
        if (r.RowSelected) return true;
    return false;
}

void FrmWizard::InitListenSession() {
    ModAEQListen::VerifyViewOn = 0;
    if (UCBtnAsio[3]) UCBtnAsio[3]->eStatus(0, Text("StrMainBtn_5"));
    const QString session = CurrentName();
    UCComboSession->cCaption(ModAEQSession::LastSessionIndex >= 0 ? session
                                                                  : Text("StrAddSession"));
    FillSessionFiles(session, FillKind::Fresh);
    if (SessionFileRows.MaxRow < 0) {
        ClearListenPlots();
        ModAEQPlotCalcolate::SetCurrentAeqFile(QString(), QString());
    } else {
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
            if (loaded && ModAEQDevice::AeqStoredFlag)
                ModAEQPlotCalcolate::SetCurrentAeqFile(session, kAutoSavedName);
            else
                ModAEQPlotCalcolate::SetCurrentAeqFile(QString(), QString());
            ShowListenFileInfo(loaded);
        }
    }
    LastListenSession = session;
    LayoutSessionPanel();
    plotResize();
    if (AnyRowSelected() || SessionFileRows.CurrentRow >= 0) return;
    ShowListenFileInfo(false);
    ClearListenPlots();
}

void FrmWizard::ReInitfileListen() {
    FillSessionFiles(CurrentName(), FillKind::KeepChecks);
    ShowListenFileInfo(false);
    ClearListenPlots();
    LastListenSession = CurrentName();
    LayoutSessionPanel();
    plotResize();
}

void FrmWizard::SessionMenuItemSelectListen(qint16 Index) {
    if (Index < 0 || Index > ModAEQSession::LastSessionIndex) return;
    const QString name = ModAEQSession::SessionNames[Index];
    UCComboSession->cCaption(name);
    if (Index != ModAEQSession::CurrentSession) {
        ModAEQListen::ListenFile.clear();
        ModAEQListen::ListenLoaded = false;
        ModAEQListen::ListenFileInDevice = false;
        FillSessionFiles(name, FillKind::Chosen);
        if (SessionFileRows.MaxRow < 0) ClearListenPlots();
        SessionMenuItemSelect(Index);  // the toolbar's session box shows the same session
    }
    LayoutSessionPanel();
    ModAEQSession::CurrentSession = Index;
    LastListenSession = name;
    if (AnyRowSelected()) return;
    ShowListenFileInfo(false);
    ClearListenPlots();
    plotResize();
}

void FrmWizard::UCComboSession_Click() {
    if (ModAEQSession::LastSessionIndex < 0) return;
    ModAEQCommon::SessionMenuOwner = 1;
    MarkCurrentSession();
    SessionMenu->popup(UCComboSession->mapToGlobal(QPoint(0, UCComboSession->height())));
}

// ---- the file loaded for listening --------------------------------------------------------

bool FrmWizard::LoadListenFile(const QString& session, const QString& name) {
    if (!ModAEQListen::ReadFileListen(session, name)) return false;
    RedrawListenPlots();
    return true;
}

void FrmWizard::RedrawListenPlots() {
    for (UCPlotListen* p : UCPlotListen1)
        if (p->ucPlotEnabled()) p->ucPlotEnabled(false);
    // Kinds in the order time, magnitude, phase, group delay, unwrapped phase.
    constexpr std::pair<qint16, qint16> kKinds[] = {{0, 2}, {1, 7}, {2, 4}, {4, 4}, {3, 4}};
    for (UCPlotListen* p : UCPlotListen1)
        for (const auto& [kind, last] : kKinds)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Listen(k, kind);
    for (UCPlotListen* p : UCPlotListen1)
        if (!p->ucPlotEnabled()) p->ucPlotEnabled(true);
    // The zoom histories and limit boxes start afresh from the file's ranges.
    for (UCPlotListen* p : UCPlotListen1) p->ReInitUndo();
}

void FrmWizard::ClearListenPlots() {
    ModAEQListen::ClearCurves();
    for (UCPlotListen* p : UCPlotListen1)
        if (p->ucPlotEnabled()) p->ucPlotEnabled(false);
    for (UCPlotVerify* p : UCPlotVerify1)
        if (p->ucPlotEnabled()) p->ucPlotEnabled(false);
    constexpr std::pair<qint16, qint16> kListen[] = {{0, 2}, {1, 7}, {2, 4}, {4, 4}, {3, 4}};
    constexpr std::pair<qint16, qint16> kVerify[] = {{0, 2}, {1, 5}, {2, 5}, {4, 5}, {3, 5}};
    for (UCPlotListen* p : UCPlotListen1)
        for (const auto& [kind, last] : kListen)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Listen(k, kind);
    for (UCPlotVerify* p : UCPlotVerify1)
        for (const auto& [kind, last] : kVerify)
            for (qint16 k = 0; k <= last; ++k) p->AddCurve_Verify(k, kind);
    for (UCPlotListen* p : UCPlotListen1) {
        if (!p->ucPlotEnabled()) p->ucPlotEnabled(true);
        p->ReInitUndo();
    }
    for (UCPlotVerify* p : UCPlotVerify1) {
        if (!p->ucPlotEnabled()) p->ucPlotEnabled(true);
        p->ReInitUndo();
    }
}

void FrmWizard::GridTabSession_SendItemSelect(qint16 Index) {
    if (Index < 0 || Index > SessionFileRows.LastRow) return;
    const QString session = CurrentName();
    SessionFileRow& row = SessionFileRows.Rows[std::size_t(Index)];
    if (ModAEQListen::ListenLoaded && row.Name == ModAEQListen::ListenFile &&
        session == ModAEQListen::ListenSession)
        return;  // already loaded
    for (SessionFileRow& r : SessionFileRows.Rows) r.RowSelected = 0;
    row.RowSelected = -1;
    SessionFileRows.CurrentRow = Index;
    // A file that does not read leaves nothing loaded: STORE must never send the correction
    // of the file loaded before under this file's name.
    const bool loaded = LoadListenFile(session, row.Name);
    ModAEQListen::ListenSession = session;
    ModAEQListen::ListenFile = row.Name;
    ModAEQListen::ListenLoaded = loaded;
    ShowListenFileInfo(loaded);
    // The plots still hold the file loaded before; they must not stand for the chosen row.
    if (!loaded) ClearListenPlots();
    LayoutSessionPanel();
    plotResize();
}

// ---- actions ------------------------------------------------------------------------------

// Sends the loaded file's correction to the tool's channel and marks it as the device's AEQ
// when every part it holds went in.
void FrmWizard::StoreListenFile(const QString& name, bool askReady) {
    if (TimerProcessing.isActive() || !m_services.Client) return;
    // Only the file whose correction is loaded can be stored.
    if (!ModAEQListen::ListenLoaded || ModAEQListen::ListenFile != name) return;
    if (askReady && !ModAEQDevice::QueryDeviceReady(*m_services.Client)) {
        Warn(Text("StrMsgBox_0"), Text("StrSTORE"));
        return;
    }
    const ModAEQDevice::UploadData data = ModAEQListen::ListenUploadData();
    ModAEQDevice::UploadOutcome outcome;
    if (ListenFileFitsChannel(data)) {
        outcome = ModAEQDevice::UploadAeq(
            *m_services.Client, ModMain::DeviceSlot, ModAEQDevice::AeqChannel,
            ModAEQListen::ListenCorrType, data,
            (PageDesign ? PageDesign->IirResetUnused : ModAEQProject::IirResetUnused) == 1, [this] {
                ModCommon::WarningAnswer = 7;
                FrmWarning warning(this);
                warning.exec();
                return ModCommon::WarningAnswer == 6;
            });
        ModAEQDevice::ShowUploadOutcome(outcome, true);
    } else {
        outcome.Result = ModAEQDevice::UploadResult::Invalid;
    }
    // Only a complete store marks the file; a refused, declined or failed one leaves no mark.
    if (outcome.Result == ModAEQDevice::UploadResult::Done && !outcome.FirSkipped)
        ModAEQPlotCalcolate::SetCurrentAeqFile(ModAEQListen::ListenSession, name);
    // A store lost part-way may have replaced part of what the device held: no file is its AEQ.
    using ModAEQDevice::UploadResult;
    if (outcome.Result == UploadResult::Failed)
        ForgetDeviceAeq(ModAEQPlotCalcolate::CurrentAeqSession, QString());
    // Whatever went to the device replaced the design the toolbar uploaded, unless it was that
    // design's own auto-saved copy.
    if (outcome.Result == UploadResult::Failed ||
        (outcome.Result == UploadResult::Done && (!outcome.FirSkipped || outcome.IirSent)))
        ModAEQDevice::AeqStoredFlag =
            outcome.Result == UploadResult::Done && !outcome.FirSkipped && name == kAutoSavedName;
    ModAEQDevice::UploadCancelled = false;
    CheckAeqDeviceMatch();  // STORE and the verification follow the mark
    LayoutSessionPanel();
}

void FrmWizard::SessionFileStored(const QString& name) {
    // A file stored over the one the device holds now holds something else.
    ForgetDeviceAeq(CurrentName(), name);
    if (ModAEQCommon::CurrentPage != kListenPage) return;
    // The panel lists the new file; a file overwritten while loaded is loaded no more.
    ModAEQListen::ListenFile.clear();
    ModAEQListen::ListenLoaded = false;
    ModAEQListen::ListenFileInDevice = false;
    ReInitfileListen();
    CheckAeqDeviceMatch();
}

void FrmWizard::GridTabSession_SendStoreFile(qint16 Index) {
    if (Index < 0 || Index > SessionFileRows.LastRow || !m_services.Client) return;
    if (!ModAEQDevice::QueryDeviceReady(*m_services.Client)) {
        Warn(Text("StrMsgBox_0"), Text("StrSTORE"));
        return;
    }
    for (SessionFileRow& r : SessionFileRows.Rows) r.RowSelected = 0;
    SessionFileRow& row = SessionFileRows.Rows[std::size_t(Index)];
    row.RowSelected = -1;
    // The click before the double click loaded the row (or found it unreadable); the check
    // then offers STORE only for a fitting file of this session that the device does not hold.
    const bool loaded = ModAEQListen::ListenLoaded && ModAEQListen::ListenFile == row.Name &&
                        ModAEQListen::ListenSession == CurrentName();
    ShowListenFileInfo(loaded);
    if (!UCBtnSession[kStore]->ClickEnabled()) {
        Warn(Text("StrMsgBox_1"), Text("StrCantstorefLC"));
        return;
    }
    StoreListenFile(row.Name, false);  // readiness was asked above
}

void FrmWizard::UCBtnSession_Click(int Index) {
    switch (Index) {
        case kDeleteSession:
            DeleteCurrentSession();
            break;
        case kRenameSession: {
            if (ModAEQSession::LastSessionIndex < 0) return;
            const QString old = CurrentName();
            const QString caption = Text("StrMainBtn_8");
            UCBtnSession[kRenameSession]->eStatus(1, caption);
            if (ShowNameEntry(kRenameSessionMode)) {
                // The device's AEQ keeps its mark under the session's new name.
                namespace PC = ModAEQPlotCalcolate;
                if (!old.isEmpty() && PC::CurrentAeqSession == old)
                    PC::SetCurrentAeqFile(CurrentName(), PC::CurrentAeqFile);
                UCComboSession->cCaption(CurrentName());
                LastListenSession = CurrentName();
                CheckAeqDeviceMatch();
            }
            UCBtnSession[kRenameSession]->eStatus(0, caption);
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
            const QString session = ModAEQListen::ListenSession, old = ModAEQListen::ListenFile;
            const QString caption = Text("StrMainBtn_8");
            UCBtnSession[kRenameFile]->eStatus(1, caption);
            if (ShowNameEntry(kRenameFileMode) && ModAEQListen::ListenFile != old) {
                ForgetDeviceAeq(session, old);
                SessionFileRows.Rows[std::size_t(selected)].Name = ModAEQListen::ListenFile;
                GridTabSession->RefreshName(selected, ModAEQListen::ListenFile);
                CheckAeqDeviceMatch();
                LayoutSessionPanel();
            }
            UCBtnSession[kRenameFile]->eStatus(0, caption);
            break;
        }
        case kStore:
            if (SessionFileRows.CurrentRow >= 0 &&
                SessionFileRows.CurrentRow <= SessionFileRows.LastRow)
                StoreListenFile(SessionFileRows.Rows[std::size_t(SessionFileRows.CurrentRow)].Name,
                                true);
            break;
        case kEdit: {
            if (!ModAEQListen::ListenLoaded) return;  // nothing loaded to edit
            const QString text = Text("StrEditlc") + QLatin1Char(' ') + ModAEQListen::ListenFile +
                                 QStringLiteral(" AEQ.\r\n") + Text("StrMsgBox_3") +
                                 QStringLiteral(",\r\n") + Text("Strdoyouwanttocontinue");
            if (!AskYesNo(text, Text("StrEDIT"))) return;
            // The file loaded for listening, also when a project was loaded after it.
            ModAEQProject::Stored = ModAEQListen::ListenStored;
            ModAEQProject::StoredValid = true;
            if (LoadEdit(ModMain::DeviceSlot, ModAEQDevice::AeqChannel)) SelectPage(2);
            break;
        }
        default:
            break;
    }
}

void FrmWizard::DeleteCurrentSession() {
    if (ModAEQSession::LastSessionIndex < 0) return;
    if (!AskYesNo(Text("StrMsgBox_2"), Text("StrMainBtn_7"))) return;
    const QString name = CurrentName();
    // Only a folder directly below AEQ/Sessions and its own files go; a folder already gone
    // (removed outside the tool) just leaves the list.
    const bool gone = !QFileInfo::exists(ModAEQSession::SessionsFolder() + QLatin1Char('/') + name);
    if (!gone && !ModAEQSession::DeleteSession(name)) {
        // Part of it may be gone: the list and the device's mark follow what is left.
        Warn(Text("StrSessionNotDeleted"), Text("StrMainBtn_7"));
        namespace PC = ModAEQPlotCalcolate;
        if (PC::CurrentAeqSession == name &&
            !QFileInfo::exists(ModAEQSession::SessionsFolder() + QLatin1Char('/') + name +
                               QLatin1Char('/') + PC::CurrentAeqFile + QStringLiteral(".aeq")))
            ForgetDeviceAeq(name, QString());
        ReInitfileListen();
        return;
    }
    ForgetDeviceAeq(name, QString());
    SessionFileRows = {};
    SessionFileRows.Rows.assign(1, SessionFileRow{});
    GridTabSession->RemoveAllRow();
    HoldGridLayout = true;
    GridTabSession->FinishAdd();
    HoldGridLayout = false;
    SetSessionHasFiles(false);
    ShowListenFileInfo(false);
    ClearListenPlots();
    ModAEQSession::CurrentSessionName.clear();
    ListSessionsMenu();
    if (ModAEQSession::LastSessionIndex < 0) {
        ModAEQSession::CurrentSession = 0;
        UCComboSession->cCaption(Text("StrAddSession"));
        SessionMenu->clear();
        SessionMenu->addAction(QStringLiteral("---"));
    } else {
        ModAEQSession::CurrentSession = 255;
        SessionMenuItemSelect(0);
        UCComboSession->cCaption(CurrentName());
    }
    LayoutSessionPanel();
}

void FrmWizard::DeleteListenFile() {
    const QString session = ModAEQListen::ListenSession, file = ModAEQListen::ListenFile;
    if (session.isEmpty() || file.isEmpty()) return;
    // The name on disk must match exactly (a name differing only in case is another file).
    const QStringList onDisk =
        QDir(ModAEQSession::SessionsFolder() + QLatin1Char('/') + session).entryList(QDir::Files);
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
    if (!ModAEQSession::DeleteSessionFile(session, file)) {
        Warn(Text("StrFileNotDeleted"), Text("StrMainBtn_7"));
        return;
    }
    ForgetDeviceAeq(session, file);
    ShowListenFileInfo(false);
    ReInitfileListen();
}

}  // namespace eqwizard
