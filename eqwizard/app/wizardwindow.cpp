/*
 * Builds the tool's main window, keeps it in step with the engine and the device, and saves its
 * state at the end. The constructor makes the canvas, pages, timers and connections; Form_Load
 * then builds the controls and ends in StartAEQ, which restores the saved design, session and
 * response. From then on engine signals drive the processing picture, and a polling timer follows
 * the pointer and picks up device changes. DesignForm, Device, Navigation and PlotState are the
 * state shared with the helper objects. Closing runs Form_QueryUnload, which saves before it lets
 * the bridge and the audio go.
 */
#include "eqwizard/app/wizardwindow.h"

#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QWindow>

#include "common/widgets/uilayout.h"
#include "eqwizard/app/designparams.h"
#include "eqwizard/app/fixedsidepanels.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/startgeometry.h"
#include "eqwizard/app/statefiles.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/toolbarlayout.h"
#include "eqwizard/app/welcomepage.h"
#include "eqwizard/bridge/toollink.h"
#include "eqwizard/engine/aeqengine.h"
#include "eqwizard/engine/aeqresponse.h"
#include "eqwizard/measure/irfiles.h"
#include "eqwizard/measure/listenfileinfo.h"
#include "eqwizard/measure/measurepage.h"
#include "eqwizard/plotengine/designplot.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/results/aeqresults.h"
#include "eqwizard/results/resultplot.h"
#include "eqwizard/shell/askagainchoice.h"
#include "eqwizard/shell/devicechangenotice.h"
#include "eqwizard/shell/devicestate.h"
#include "eqwizard/shell/irchoice.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/widgets/gridtab.h"
#include "eqwizard/widgets/wizardchoicebox.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/widgets/wizardupdownstepper.h"
#include "platform/appinfo.h"
#include "platform/msgbox.h"
#include "platform/twips.h"

namespace eqwizard {

namespace {
constexpr int kFirstTickMs = 1500;
constexpr int kDesignPage = 2;
constexpr int kTickMs = 150;
constexpr int kProcessingMs = 150;
constexpr int kListenPage = 3;
constexpr float kPageGapTwips = 4;
constexpr double kSessionWidth = 4245, kSessionHeight = 495;
// The least client area at which every page lays out inside the window: the toolbar's least
// width, and down to the welcome page's note in AEQ mode 1 (page height 10400 below the plot
// column's top at 810, the note ending 600 above). The window opens at this size.
constexpr double kLeastWidthTwips = 18390;
// This comes to 10610 twips, a little under 7.4 inches at 1440 twips to the inch.
constexpr double kLeastHeightTwips = 810 + 10400 - 600;

// Frame and caption the window system adds around the client area: the window's own when the
// window system already told them, else an estimate from the style.
QSize FrameAllowance(const QWidget* w) {
    // The handle is null until the platform window exists, so PlaceAtStart calls winId() before
    // this. Null margins mean that no frame has been reported yet, and the style's estimate is
    // used.
    if (const QWindow* handle = w->windowHandle()) {
        const QMargins m = handle->frameMargins();
        if (!m.isNull()) return {m.left() + m.right(), m.top() + m.bottom()};
    }
    // The border counts on both sides: a frame width of 2 and a caption of 30 give 4 by 34 pixels.
    const int border = w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) * 2;
    return {border, w->style()->pixelMetric(QStyle::PM_TitleBarHeight) + border};
}
}  // namespace

// Builds the caption from the device name, link and channel. Channels 0 to 3 become A to D and
// later ones count from 1, so channel 5 reads CH-2. A link outside 0 to 2 or a negative channel
// leaves its part empty but keeps the separators.
QString WizardTitle(const QString& name, qint16 link, const QString& address, qint16 channel) {
    QString linkText;
    if (link == 0)
        linkText = QStringLiteral("USB");
    else if (link == 1)
        linkText = address;
    else if (link == 2)
        linkText = QStringLiteral("IP:") + address;
    QString label;
    if (channel >= 0 && channel < 4)
        label = QChar(QLatin1Char(char('A' + channel)));
    else if (channel >= 4)
        label = QString::number(channel - 3);
    return QStringLiteral("AEQ: ") + name + QStringLiteral(" - ") + linkText +
           QStringLiteral(" - CH-") + label;
}

// Members are initialised in the order the class declares them, whatever the order of this list.
// m_services moves from services, which the helpers also read, so its place in the class matters.
// PageDesign is handed to several helpers long before CreateDesignPanels fills it, so they cannot
// rely on a page during construction.
WizardWindow::WizardWindow(const ToolContext& context, WizardServices services, QWidget* parent)
    : QMainWindow(parent),
      Context(context),
      Pages(std::make_unique<PageSwitcher>(Controls, Labels, PlotViews, FramePages, ImageProcessing,
                                           FrameSession, Navigation, Context.Language)),
      AutoSave(std::make_unique<ListenAutoSave>(
          Context, SessionFolders, SessionBox, Sessions, services.gAeq,
          [this] { return Store.CurrentStoreInputs(); }, Navigation, DesignForm)),
      Sessions(std::make_unique<SessionPanel>(SessionPanel::Parts{
          Context,         Labels,          Controls,       Stacks,        Layout,
          ListenPlots,     VerifyPlots,     GridTabSession, FrameFileInfo, ListenInfo,
          SessionBox,      Store,           CorrectionEdit, Pages,         PageDesign,
          services.Client, TimerProcessing, *this,          PlotState,     Listen,
          DesignInDevice,  SessionFolders,  Device,         Navigation,    AskAgain,
          DesignForm})),
      Bypass(std::make_unique<BypassButtons>(Controls, Labels, Device, services.Client,
                                             Context.Language)),
      Tabs(std::make_unique<SidePanelTabs>(Stacks, Navigation)),
      Pointer(std::make_unique<PointerTracker>(PointerTracker::Parts{
          Stacks, PanelLayout, MeasurePlots, DesignPlots, ListenPlots, VerifyPlots,
          GridEQpostTarget, GridEQTarget, GridTargetSeg, GridSmoothMagn, GridSmoothPhase,
          GridTabSession, Sessions, Intake, PlotState, Listen, Navigation})),
      Intake(Context, services.gAeq, PageDesign, DesignPlotResults, MeasurePlotResults,
             {Controls.LabelAutoIrCutWin, TextLatency, TextFreqMinMax}, PlotState, DesignInDevice,
             DesignForm),
      CorrectionEdit(Context, PageDesign, services.gAeq, Ir, Labels, Controls, DesignForm),
      Store(Context, services.gAeq, PageDesign, PlotState, Listen, SessionFolders, SessionBox,
            Device, *this, DesignForm),
      Upload(Context, services.Client, Device, services.gAeq, PageDesign, Listen, DesignInDevice,
             TimerProcessing, Navigation, AskAgain, *this, DesignForm),
      m_services(std::move(services)) {
    setWindowIcon(Platform::AppIcon());
    // Closing hides the window and does not delete it; the owner of the object ends its life.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Below the least size the pages keep their floors and the window scrolls over them.
    auto* scroller = new QScrollArea(this);
    scroller->setObjectName(QStringLiteral("WizardScroller"));
    scroller->setFrameShape(QFrame::NoFrame);
    // A click on a plot handle or a bare frame leaves the keyboard focus where it is (a grid keeps
    // its selected row while its handle is dragged).
    scroller->setFocusPolicy(Qt::NoFocus);
    // The canvas follows the size of the viewport but does not shrink below the minimum set next;
    // from there on the scroll bars appear.
    scroller->setWidgetResizable(true);
    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("WizardCanvas"));
    central->setMinimumSize(Platform::TwipsToPx(kLeastWidthTwips),
                            Platform::TwipsToPx(kLeastHeightTwips));
    scroller->setWidget(central);
    setCentralWidget(scroller);
    m_canvas = central;
    FrameToolBar = new QWidget(central);
    for (auto& page : FramePages) page = new QWidget(central);
    // The timers are members as well as children. Members are destroyed before the base class
    // deletes its children, and a timer leaves its parent's list as it goes, so neither is deleted
    // twice.
    TimerMouseDisplay.setParent(this);
    TimerProcessing.setParent(this);
    connect(&TimerMouseDisplay, &QTimer::timeout, this, &WizardWindow::TimerMouseDisplay_Timer);
    connect(&TimerProcessing, &QTimer::timeout, this, &WizardWindow::TimerProcessing_Timer);
    ImageProcessing = new ProcessingImage(FrameToolBar);
    connect(&Intake, &ResultIntake::IirListed, &PanelLayout, &DesignPanelLayout::LayoutCorrPanel);
    const auto layout = [this] { Layout.plotResize(); };
    connect(&PlotViews, &PlotViewButtons::PageLayoutNeeded, this, layout);
    connect(Pages.get(), &PageSwitcher::PlotLayoutNeeded, this, layout);
    connect(&Stacks, &SidePanelStacks::PlotLayoutNeeded, this, layout);
    connect(Pages.get(), &PageSwitcher::DesignPageShown, this, [this] {
        // The channel may have changed since the start.
        LoadInfoDevice();
        if (PageMeasure) PageMeasure->ShowPageButtons();
    });
    connect(Pages.get(), &PageSwitcher::ListenPageShown, this, [this] {
        Bypass->ShowBypassButtons();
        AutoSave->EnterListenPage();
        Sessions->InitListenSession();
    });
    connect(&SessionBox, &SessionChooser::ListenSessionChosen, this,
            [this](qint16 Index) { Sessions->SessionMenuItemSelectListen(Index); });
    connect(&Projects, &ProjectMenu::FitToChannel, this, &WizardWindow::LoadInfoDevice);
    connect(&Projects, &ProjectMenu::ProjectEdited, this, [this](const QString& name) {
        setWindowTitle(QStringLiteral("AEQ: ") + Device.DeviceInfo.Name + QStringLiteral(" - ") +
                       name);
    });
    if (m_services.gAeq) {
        connect(m_services.gAeq, &Platform::AeqEngine::StartProcessing, this,
                &WizardWindow::gAeq_StartProcessing);
        connect(m_services.gAeq, &Platform::AeqEngine::EndProcessing, this,
                &WizardWindow::gAeq_EndProcessing);
    }
    if (m_services.Client) {
        // close() goes through closeEvent, so a lost server saves the state in the same way as a
        // click on the close box.
        connect(m_services.Client, &ToolLink::ServerGone, this, [this] { close(); });
        // The hand-over file rackpilot wrote again with its device-changed notice.
        connect(m_services.Client, &ToolLink::DeviceRead, this,
                [this](const DeviceState& device) { Device = device; });
    }
}

// The hook is taken off here too, for a window destroyed without having been closed.
// Plots.Release() runs while the window's members still exist.
WizardWindow::~WizardWindow() {
    if (m_services.WheelHook) m_services.WheelHook->UnhookWheel();
    Plots.Release();
}

// Adds the frame to the client size, passes the sum to StartRect with the screen's free area and
// takes the frame off the result again: resize() sets the client area, while move() places the
// outer corner.
void WizardWindow::PlaceAtStart() {
    const QSize client(Platform::TwipsToPx(kLeastWidthTwips),
                       Platform::TwipsToPx(kLeastHeightTwips));
    winId();  // the platform window, so that its frame is known where the system tells it early
    const QSize frame = FrameAllowance(this);
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect outer = StartRect(client + frame, screen ? screen->availableGeometry() : QRect());
    resize(outer.size() - frame);
    move(outer.topLeft());
}

// The order follows the dependencies. Labels and controls come first, since pages and helpers are
// given pointers to them; the stacks and the correction panel come before the result boxes, which
// sit inside their frames; StartAEQ is last because it fills what was built here.
void WizardWindow::Form_Load() {
    PlaceAtStart();
    AskAgain.NoShow = 0;
    Labels.Build(FramePages[0], FrameToolBar);
    Commands.ConnectButtons();
    SessionBox.BuildMenu(this);
    PlotViews.ConnectPlotViewButtons();
    Labels.ApplyCaptions(Context);

    ProcessingFrame = 0;
    ImageProcessing->ShowFrame(0);
    TimerProcessing.setInterval(kProcessingMs);
    TimerProcessing.stop();
    BuildMenus();

    // The plots take their colours from here when they are built.
    PlotState.TraceColors = kDefaultTraceColors;
    LoadTraceColors(StateFileStore::TmpPath(Context.TmpFolder(), QStringLiteral("TraceColor.tmp")),
                    PlotState.TraceColors);

    Controls.Create(FramePages, FrameToolBar, Context);
    SessionBox.ListedSessionName.clear();
    Controls.ImageBypBtnLink->installEventFilter(this);
    for (int i = 0; i < 2; ++i)
        connect(Controls.BtnByp[std::size_t(i)], &FlatPushButton::Click, this,
                [this, i] { Bypass->BtnByp_Click(i); });
    Plots.Build(m_canvas);
    // resizeEvent does its layout only once this frame exists, so resizes before this point are
    // passed over.
    FrameSession = new QWidget(FrameToolBar);
    FrameSession->setObjectName(QStringLiteral("FrameSession"));
    UiLayout::Place(FrameSession, 0, 120, kSessionWidth, kSessionHeight);
    Stacks.Build();
    Tabs->BuildTabStrips(Context.Texts);
    PanelLayout.BuildCorrPanel();
    BuildResultBoxes();
    Sessions->BuildSessionPanel();
    PlaceFixedSidePanels({Labels, Stacks.FrameParamMeasure, Stacks.FrameParamListen,
                          Stacks.FrameParam, Controls.ComboAsio, Controls.BtnAsio,
                          Controls.BtnCtrlPnl, Controls.ComboLabelChannel,
                          Controls.ComboLabelIIRMax, Controls.ComboLabelFIRMax});
    PlaceToolBar(Labels, Controls.BtnSelPage, ImageProcessing, FrameSession,
                 Controls.ComboLabelSession);
    PlaceWelcomePage(Labels, FramePages[0], UiLayout::Width(FrameToolBar), Controls.ComboAEQMode,
                     Context.Texts);
    AeqResults::InitialFill(PlotState);
    // The page receives buttons, labels and verify plots made above, so it cannot be created
    // earlier.
    PageMeasure = new MeasurePage(
        Context,
        {Controls.ComboAsio,
         Controls.BtnAsio,
         Controls.BtnCtrlPnl,
         {Image(QStringLiteral("ImageImportIr")), Image(QStringLiteral("ImageExportIr"))},
         Label(QStringLiteral("LabelImportExportIR")),
         Controls.BtnSelPage,
         VerifyPlots},
        {m_services.Client, m_services.AudioDevices, m_services.Sweep, m_services.gAeq, &PlotState,
         &Listen, &Device},
        Audio, Ir, this);
    PageMeasure->PlotResize = [this] { Layout.plotResize(); };
    // The loaded file's information fills the session panel's info frame.
    ListenFileInfoControls info{Controls.BtnSession,
                                Controls.BtnAsio,
                                Label(QStringLiteral("LabelErr")),
                                {},
                                Controls.ComboLabelChannel,
                                Controls.ComboLabelIIRMax,
                                Controls.ComboLabelFIRMax};
    for (int i = 0; i < 5; ++i)
        info.LabelInfosFix[std::size_t(i)] = Label(QStringLiteral("LabelInfosFix(%1)").arg(i));
    ListenInfo = new ListenFileInfo(info, PlotState, Listen, SessionFolders, Audio, Device,
                                    Context.Language, FrameFileInfo);

    FrameToolBar->move(0, 0);
    // The pages start at the toolbar's present bottom edge plus the gap, so the toolbar needs its
    // final height by now.
    const int pagesTop =
        FrameToolBar->y() + FrameToolBar->height() + Platform::TwipsToPx(kPageGapTwips);
    for (QWidget* page : FramePages) page->move(0, pagesTop);
    StartAEQ();
}

// Restores the saved design in one pass: read the files, build the parameter sets for engine and
// form, adopt the form's set into DesignForm, derive DesignStart from it and fill the controls.
// The side panels and the design page follow, because both work from DesignStart.
void WizardWindow::InitDesignPage() {
    const SavedDesignState saved = LoadSavedDesignState(Context.TmpFolder());
    if (!saved.Damaged.isEmpty()) {
        // Kept for a look, never read again; the exit writes the design in use in their place.
        QStringList aside;
        for (const QString& name : saved.Damaged) {
            StateFileStore::SetAsideTmp(Context.TmpFolder(), name,
                                        QStringLiteral("it does not read whole"));
            // The message lists the files under their set-aside names, so a damaged x.tmp is shown
            // as x.tmp.bad.
            aside << name + QStringLiteral(".bad");
        }
        Platform::MsgBox(Context.Language.GetLangText(QStringLiteral("StrStateSetAside")) +
                             QLatin1Char(' ') + aside.join(QStringLiteral(", ")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         Context.Language.GetLangText(QStringLiteral("StrERROR")));
    }
    DesignParamSets sets = BuildDesignParamSets(saved);
    if (m_services.gAeq) m_services.gAeq->SetParamSet(sets.Engine);
    // An IIR design has no phase correction: the form shows the magnitude one instead.
    if (sets.Form.CorrType == 1 && sets.Form.PhaseCorr->Enabled) {
        sets.Form.PhaseCorr->Enabled = false;
        sets.Form.MagnCorr->Enabled = true;
    }
    // sets.Form is moved away here, so changes to it have to be made above this line.
    DesignForm = StateFileStore::AdoptedDesignState(saved, std::move(sets.Form),
                                                    Device.DeviceInfo.ModelCode);
    const DesignFormState& f = DesignForm;
    DesignStart = BuildDesignPageStart(
        f.AeqTypeParams, f.SmoothMagnRowsState, f.SmoothPhaseRowsState, f.MagnCorrRowsState,
        f.PhaseCorrRowsState, Context.DecimalSeparator(), Context.Texts);
    ApplyDesignStart();
    Plots.InitPlotControls();
    // A saved view outside 0 to 2 is brought into range: 7 becomes 2 and -1 becomes 0.
    PlotViews.LoadnPlot(qint16(std::clamp<int>(f.DeviceView.PlotView, 0, 2)));
    Stacks.RegisterStartPanels(DesignStart);
    // The correction and session panels' heights come from their own layouts (which re-stack).
    PanelLayout.LayoutCorrPanel();
    Stacks.RestackPanelsMeasure();
    Sessions->LayoutSessionPanel();
    CreateDesignPanels();
}

// Creates the design page over the controls that already exist and then puts the page's own boxes
// and grids in place of the start-up ones. Without an engine it returns at once and PageDesign
// stays empty, which is why other methods test it first.
void WizardWindow::CreateDesignPanels() {
    if (!m_services.gAeq) return;
    DesignEnv.GetLangText = [this](const QString& key) {
        return Context.Language.GetLangText(key);
    };
    DesignEnv.Language = Context.Language.Chinese() ? 1 : 0;
    DesignEnv.DecimalComma = Context.DecimalComma;
    DesignHostControls host;
    host.UpDownTaper = Controls.UpDownTaper;
    host.UpDownTargetLevel = Controls.UpDownTargetLevel;
    host.UpDownBoost = Controls.UpDownBoost;
    host.UpDownIirCount = Controls.UpDownIirCount;
    host.LabelAutoIrCutWin = Controls.LabelAutoIrCutWin;
    host.LabelShow = Controls.LabelShow;
    host.LabelAutoFreq = Controls.LabelAutoFreq;
    host.LabelFileList = Controls.LabelFileList;
    host.LabelFileListPPeq = Controls.LabelFileListPPeq;
    host.ComboAEQMode = Controls.ComboAEQMode;
    host.SmothingOctMenu = SmothingOctMenu;
    host.BWCorrMenu = BWCorrMenu;
    host.GenericMenu = GenericMenu;
    host.TextTaper = TextTaper;
    host.TextIrCutWin = TextIrCutWin;
    host.LabelIrCutWin = LabelIrCutWin;
    host.TextLatency = TextLatency;
    host.TextFreqMinMax = TextFreqMinMax;
    // A label that is missing or is not a ClickLabel gives null here, so a misspelt name is not
    // reported at this point.
    const auto clickable = [this](const char* name) {
        return qobject_cast<ClickLabel*>(Label(QString::fromLatin1(name)));
    };
    host.LabelOptionCorr = {clickable("LabelOptionCorr(0)"), clickable("LabelOptionCorr(1)")};
    host.ImgOptionIIR = qobject_cast<ClickLabel*>(PanelLayout.ImgOptionIIR);
    host.LabelOptionIIR = clickable("LabelOptionIIR");
    host.LabelCheckMinPhase = clickable("LabelCheckMinPhase");
    host.LabelCheckLinearPhase = clickable("LabelCheckLinearPhase");
    host.LabelCheckMinLatency = clickable("LabelCheckMinLatency");
    host.LabelCheckMinError = clickable("LabelCheckMinError");
    host.LabelGeo = {clickable("LabelGeo(0)"), clickable("LabelGeo(1)"), clickable("LabelGeo(2)")};
    host.LabelGeometryTitle = Label(QStringLiteral("CaptionGeometry"));
    host.LabelGeoNotes = {Label(QStringLiteral("CaptionGeometryNote(0)")),
                          Label(QStringLiteral("CaptionGeometryNote(1)"))};
    // The old page goes first. Assigning straight away would build the new page while the old one
    // still held the same host controls.
    PageDesign.reset();
    PageDesign = std::make_unique<DesignPage>(DesignForm.AeqTypeParams, *m_services.gAeq, DesignEnv,
                                              Context.Texts, FramePages[2], host, PlotState, Device,
                                              Context.AeqFolder);
    connect(PageDesign.get(), &DesignPage::ModeControlsShown, this,
            [this] { Layout.plotResize(); });
    // The design plots read the page's rows and hand every drag of their handles to the page.
    PageDesign->SetPlots(DesignPlots);
    // After the result intake (connected first) wrote the range boxes, the range lines follow.
    connect(m_services.gAeq, &Platform::AeqEngine::DataAvailable, PageDesign.get(), [this] {
        PageDesign->Ranges.ShowCorrRangeOnPlots(false);
        PageDesign->Ranges.ShowCorrRangeOnPlots(true);
    });
    // The rows, preset choices and flags the state files kept.
    // The smoothing and correction grids start from the start state: the kept rows, or the
    // default row.
    DesignPageState kept = StateFileStore::KeptPageState(DesignForm);
    // These four overwrite the rows that KeptPageState returned, so they have to stand between it
    // and TakeSavedState.
    kept.SmoothMagnRows = DesignStart.SmoothMagn;
    kept.SmoothPhaseRows = DesignStart.SmoothPhase;
    kept.MagnCorrRows = DesignStart.CorrMagn;
    kept.PhaseCorrRows = DesignStart.CorrPhase;
    PageDesign->TakeSavedState(kept);
    PageDesign->ShowAll();
    // A band grid that holds rows offers its markers on the plots.
    for (DesignPlot* p : DesignPlots) {
        // LastRow is an index: a negative value means no rows, and 0 already means one row.
        if (PageDesign->Rows.TargetPeqRows.LastRow >= 0) p->CursorsShown(true);
        if (PageDesign->Rows.PostEqRows.LastRow >= 0) p->PostCursorsShown(true);
    }
    // The result intake writes the design page's own boxes from here on.
    const auto take = [](auto*& mine, auto* theirs) {
        // Deletes the start-up box and keeps a pointer to the page's own. The comparison guards
        // the case where the page uses the very box it was given through host, which must not be
        // deleted.
        if (!theirs || mine == theirs) return;
        delete mine;
        mine = theirs;
    };
    take(TextLatency, PageDesign->Fir.TextLatency);
    take(TextTaper, PageDesign->IrCut.TextTaper);
    take(LabelIrCutWin, PageDesign->IrCut.LabelIrCutWin);
    for (std::size_t i = 0; i < 2; ++i) take(TextIrCutWin[i], PageDesign->IrCut.TextIrCutWin[i]);
    for (std::size_t i = 0; i < 4; ++i)
        take(TextFreqMinMax[i], PageDesign->Ranges.TextFreqMinMax[i]);
    // The page's grids take the places the layout made for them; the wheel and the layout then
    // work on the real grids.
    const auto place = [](QWidget*& slot, QWidget* grid) {
        if (slot && slot != grid) {
            // The new parent comes first because geometry is relative to the parent. setParent()
            // also hides the widget, so show() is needed afterwards. The placeholder is hidden,
            // not deleted.
            grid->setParent(slot->parentWidget());
            grid->setGeometry(slot->geometry());
            slot->hide();
        }
        grid->show();
        slot = grid;
    };
    place(GridTargetSeg, PageDesign->Target.GridTargetSeg);
    place(GridEQTarget, PageDesign->Peq.GridEQTarget);
    place(GridEQpostTarget, PageDesign->Peq.GridEQpostTarget);
    place(GridSmoothMagn, PageDesign->Smoothing.GridSmoothMagn);
    place(GridSmoothPhase, PageDesign->Smoothing.GridSmoothPhase);
    place(PanelLayout.GridAEQMagn, PageDesign->CorrBands.GridAEQMagn);
    place(PanelLayout.GridAEQPhase, PageDesign->CorrBands.GridAEQPhase);
    place(PanelLayout.GridIIRAeq, PageDesign->Iir.GridIIRAeq);
    PanelLayout.PlaceDesignControls(FramePages[0]);
    PresetSave.Connect(Controls.LabelSaveTarget, Controls.LabelSavePost, PageDesign.get());
}

// Brings the built window to its first usable state. InitDesignPage runs before LoadLastIr, so the
// engine already holds the restored parameters when it gets the response; the polling timer starts
// near the end, when the objects its tick works with exist.
void WizardWindow::StartAEQ() {
    // The welcome page from the start: the start-up's layouts and its plot view lay out no plot
    // page.
    Navigation.CurrentPage = 0;
    InitDesignPage();
    // The session shown last stays current while its folder exists; else "Add a Session".
    SessionFolders.CurrentSessionName.clear();
    if (const auto last = StateFileStore::LoadExtraTmp(Context.TmpFolder());
        last && !last->isEmpty() &&
        QDir(SessionStore::SessionsFolder(Context.AeqFolder) + QLatin1Char('/') + *last).exists())
        SessionFolders.CurrentSessionName = *last;
    SessionBox.ListSessionsMenu();
    PageMeasure->InitAsio();
    Pages->SelectPage(0);
    Pages->ConnectPageButtons();
    ListenInfo->ShowChannelLimits(Device.AeqChannel);
    LastIrLoaded = LoadLastIr();
    TimerMouseDisplay.setInterval(kFirstTickMs);
    TimerMouseDisplay.start();
    setTitleCaption();
}

// Makes a response of 6001 points in 4 Hz steps from 0 to 24000 Hz, with both value columns zero.
// It is saved before the engine gets it; if the write fails, the current name and the engine stay
// as they were.
bool WizardWindow::LoadDefaultIR() {
    constexpr int kUpper = 6000;
    std::vector<double> first(kUpper + 1), second(kUpper + 1, 0.0), third(kUpper + 1, 0.0);
    for (int i = 0; i <= kUpper; ++i) first[std::size_t(i)] = 48000.0 / 2 * i / kUpper;
    if (!StateFileStore::SaveIrTmp(Context.TmpFolder(), QStringLiteral("Default"), first, second,
                                   third))
        return false;
    Ir.CurrentIrName = QStringLiteral("Default");
    return !m_services.gAeq ||
           m_services.gAeq->SetIrResponse(first, second, third) == Platform::kAeqOk;
}

// The string why carries the outcome from stage to stage: each check runs only while it is empty,
// and the first reason found ends up in the message. No response and no reason leads to the
// default without a message. A response that was set aside returns false, even though the default
// is loaded in its place.
bool WizardWindow::LoadLastIr() {
    QString why;
    auto ir = StateFileStore::ReadIrTmp(Context.TmpFolder(), why);
    if (!ir && why.isEmpty()) return LoadDefaultIR();
    if (ir) why = Platform::Aeq::CheckResponse(ir->First, ir->Second, ir->Third);
    // An empty reason here implies that ir holds a value, since the case with neither has already
    // returned; that makes the accesses to ir valid.
    if (why.isEmpty()) why = CheckEngineLength({ir->First, ir->Second, ir->Third, {}});
    if (why.isEmpty() && m_services.gAeq &&
        m_services.gAeq->SetIrResponse(ir->First, ir->Second, ir->Third) != Platform::kAeqOk)
        why = m_services.gAeq->LastError();
    if (!why.isEmpty()) {
        // Kept for a look, but never read again: the tool starts with the default response.
        StateFileStore::SetAsideTmp(Context.TmpFolder(), QStringLiteral("Ir.tmp"), why);
        Platform::MsgBox(Context.Language.GetLangText(QStringLiteral("StrIrSetAside")) +
                             QStringLiteral(" Ir.tmp.bad\r\n") + why,
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         Context.Language.GetLangText(QStringLiteral("StrERROR")));
        LoadDefaultIR();
        return false;
    }
    Ir.CurrentIrName = ir->Name;
    if (QLabel* l = Label(QStringLiteral("LabelImportExportIR"))) {
        l->setText(ir->Name);
        l->setToolTip(ir->Name);
    }
    return true;
}

void WizardWindow::setTitleCaption() {
    const DeviceEntry& d = Device.DeviceInfo;
    setWindowTitle(WizardTitle(d.Name, d.Link, d.Address, Device.AeqChannel));
}

void WizardWindow::gAeq_StartProcessing() {
    // A second start signal must not restart the timer, which would put off the next frame. The
    // running timer also marks the engine as busy: the toolbar commands test it before they store
    // or upload.
    if (!TimerProcessing.isActive()) TimerProcessing.start();
}

void WizardWindow::TimerProcessing_Timer() {
    // Frame 0 is the idle picture; while the engine works the frames go from 1 to 8 and then back
    // to 1.
    ProcessingFrame = ProcessingFrame + 1 > 8 ? 1 : ProcessingFrame + 1;
    ImageProcessing->ShowFrame(ProcessingFrame);
}

void WizardWindow::gAeq_EndProcessing() {
    // The timer stops before EngineDone(), so code called from there already finds the engine
    // idle.
    TimerProcessing.stop();
    ProcessingFrame = 0;
    ImageProcessing->ShowFrame(0);
    AutoSave->EngineDone();
}

// This tick polls instead of waiting for events, and it handles at most one device change each
// time.
void WizardWindow::TimerMouseDisplay_Timer() {
    Pointer->TrackPointer();
    if (Navigation.CurrentPage == kListenPage) {
        ++ListenPageTicks;
        // The match is checked on the fifth tick counted on the listen page, which is about every
        // 750 ms.
        if (ListenPageTicks > 4) {
            ListenPageTicks = 0;
            CheckAeqDeviceMatch();
        }
    }
    // While a verification exists, the view button's pointer says whether it takes a click.
    if (Audio.VerifyAvailable != 0 && Controls.BtnAsio[3])
        Controls.BtnAsio[3]->MousePointer(Controls.BtnAsio[3]->ClickEnabled() ? 99 : 0);
    if (m_services.Client)
        if (const std::optional<DeviceChangeNotice> change = m_services.Client->TakeDeviceChange())
            OnDeviceChanged(*change);
    // The first call shortens the 1500 ms start interval; later ones set the same value again.
    TimerMouseDisplay.setInterval(kTickMs);
}

void WizardWindow::ShowListenFileInfo(bool Show) { ListenInfo->ShowListenFileInfo(Show); }

void WizardWindow::CheckAeqDeviceMatch() { ListenInfo->CheckAeqDeviceMatch(); }

// The window updates its own title and panels first and tells the listeners of DeviceChanged after
// that. The Device record itself is replaced elsewhere, by the DeviceRead connection made in the
// constructor.
void WizardWindow::OnDeviceChanged(const DeviceChangeNotice& change) {
    setTitleCaption();
    RefreshDeviceInfo(change.BypassChanged, change.ModeChanged);
    emit DeviceChanged(change.BypassChanged, change.ModeChanged);
}

void WizardWindow::RefreshDeviceInfo(bool bypassChanged, bool modeChanged) {
    // The device panel shows the channel's limits on every page; they follow every change.
    if (ListenInfo) ListenInfo->ShowChannelLimits(Device.AeqChannel);
    // A change met on another page is caught up later: showing the design page runs
    // LoadInfoDevice, and showing the listen page runs ShowBypassButtons.
    if (Navigation.CurrentPage != kDesignPage && Navigation.CurrentPage != kListenPage) return;
    // A pure bypass change passes without a message. A mode change shows it, and so does a notice
    // with neither flag set.
    if (modeChanged || !bypassChanged) {
        const LanguageTable& l = Context.Language;
        Platform::MsgBox(l.GetLangText(QStringLiteral("StrMsgBox_21")) + QStringLiteral("\r\n") +
                             l.GetLangText(QStringLiteral("StrMsgBox_22")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         l.GetLangText(QStringLiteral("StrAEQ")));
    }
    LoadInfoDevice();
    Bypass->ShowBypassButtons();
}

// Fits the correction type to what the channel offers. With IIR only (a = 1), types 0 and 2 lead
// to the choice of type 1; with FIR only (a = 0), types 1 and 2 lead to type 0; with a = 2 the
// type stays. The tap and filter limits are set afterwards in each case.
void WizardWindow::LoadInfoDevice() {
    if (!PageDesign) return;
    // Availability: 0 FIR only, 1 IIR only, 2 both. Type: 0 FIR, 1 IIR, 2 FIR + IIR.
    const qint32 a = PageDesign->GetCorrAvailability();
    const qint32 t = DesignForm.AeqTypeParams.CorrType;
    if ((t == 0 || t == 2) && a == 1)
        PageDesign->CorrType.LabelSelCorr_Click(1);
    else if ((t == 1 || t == 2) && a == 0)
        PageDesign->CorrType.LabelSelCorr_Click(0);
    PageDesign->Fir.SetLimitFIRTap();
    PageDesign->Iir.SetLimitNrIIR();
}

void WizardWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !m_services.WheelHook) return;
    // Unhooking comes first on any activation change, so a repeated activation does not hook twice
    // in a row. The hook stays off while another window, such as a dialog, is active.
    m_services.WheelHook->UnhookWheel();
    if (isActiveWindow()) m_services.WheelHook->HookWheel(this, Pointer.get());
}

bool WizardWindow::eventFilter(QObject* watched, QEvent* event) {
    // The click is handled but not swallowed; the event still goes on to the base class.
    if (watched == Controls.ImageBypBtnLink && event->type() == QEvent::MouseButtonRelease)
        Bypass->ImageBypBtnLink_Click();
    return QMainWindow::eventFilter(watched, event);
}

void WizardWindow::closeEvent(QCloseEvent* event) {
    // The close is accepted in any case, also when saving failed.
    Form_QueryUnload();
    event->accept();
}

void WizardWindow::Form_QueryUnload() {
    // The flag is set before the work begins, so a second close, for instance while the message
    // box below is open, returns at once and nothing is saved or disconnected twice.
    if (m_unloaded) return;
    m_unloaded = true;
    // A measurement still running ends first, while its sweep object and the bridge are there.
    if (PageMeasure) PageMeasure->CloseDialog();
    TimerMouseDisplay.stop();
    if (m_services.WheelHook) m_services.WheelHook->UnhookWheel();
    // Brings the page's live state into DesignForm, which saveDesign writes below; in the other
    // order the files would miss the latest edits.
    if (PageDesign)
        StateFileStore::StageDesignPage(DesignForm, PageDesign->SavedState(),
                                        Intake.LatestResult.AutoCut, PlotState);
    // The exit goes on; the user learns that the next start will not find this design.
    const auto saveDesign = [this] {
        return StateFileStore::SaveDesignTmp(Context.TmpFolder(), DesignForm,
                                             Device.DeviceInfo.ModelCode);
    };
    if (!StateFileStore::SaveAllTmp(Context.TmpFolder(), saveDesign, Audio,
                                    SessionFolders.CurrentSessionName, TracePlotSet()))
        Platform::MsgBox(Context.Language.GetLangText(QStringLiteral("StrStateNotSaved")),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         Context.Language.GetLangText(QStringLiteral("StrERROR")));
    // The bridge and the audio are let go after the saving, and the process end comes last, since
    // nothing after it can be relied on to run.
    if (m_services.Client && m_services.Client->Connected()) m_services.Client->Disconnect();
    if (m_services.CloseAudio) m_services.CloseAudio();
    if (m_services.EndProcess) m_services.EndProcess(0);
}

// The exit and ResetPlotTraces save this same set, the design and listen plots; verify plots are
// not part of it.
StateFileStore::TracePlots WizardWindow::TracePlotSet() const { return {DesignPlots, ListenPlots}; }

void WizardWindow::BuildMenus() {
    MenuPopUp = new QMenu(this);
    SmothingOctMenu = new QMenu(this);
    BWCorrMenu = new QMenu(this);
    GenericMenu = new QMenu(this);
    for (int i = 0; i <= 32; ++i) GenericMenu->addAction(QString());
    for (const QString& t : Context.Texts.PlotKindTexts) MenuPopUp->addAction(t);
    // The position of an entry is its index: 0 is OFF, 3 is 1/3 and 7 is 1/48. A new entry in the
    // middle would shift those after it.
    for (const char* t : {"OFF", "1", "1/2", "1/3", "1/6", "1/12", "1/24", "1/48"})
        SmothingOctMenu->addAction(QString::fromLatin1(t));
    for (const char* t : {"1", "1/2", "1/3", "1/6"})
        BWCorrMenu->addAction(QString::fromLatin1(t) + QStringLiteral(" Oct"));
}

// Writes DesignStart into the controls. The text boxes are used without a null test, so
// BuildResultBoxes has to come first; the controls tested here may be absent.
void WizardWindow::ApplyDesignStart() {
    const DesignPageStart& d = DesignStart;
    if (Controls.ComboAEQMode)
        Controls.ComboAEQMode->cCaption(
            Context.Texts.CorrectionModeTexts.value(DesignForm.AeqTypeParams.AeqMode));
    if (Controls.UpDownBoost) Controls.UpDownBoost->SetValues(d.Boost);
    // The window texts are optional, and within them the taper steps again; without steps the
    // stepper keeps its value while the text is still set.
    if (d.CutWindowTexts) {
        TextIrCutWin[0]->setText((*d.CutWindowTexts)[0]);
        TextIrCutWin[1]->setText((*d.CutWindowTexts)[1]);
        LabelIrCutWin->setText((*d.CutWindowTexts)[2]);
        if (Controls.UpDownTaper && d.TaperSteps) Controls.UpDownTaper->SetValues(*d.TaperSteps);
        TextTaper->setText(d.TaperText);
    }
    if (Controls.UpDownTargetLevel) Controls.UpDownTargetLevel->SetValues(d.TargetLevelIndex);
    TextLatency->setText(d.LatencyText);
    for (std::size_t i = 0; i < 4; ++i) TextFreqMinMax[i]->setText(d.FreqMinMaxTexts[i]);
    for (std::size_t i = 0; i < 2; ++i)
        if (Controls.LabelAutoFreq[i])
            Controls.LabelAutoFreq[i]->eStatus(d.AutoFreqStatus[i], Context.Texts.EnableText);
    if (Controls.UpDownIirCount) Controls.UpDownIirCount->SetValues(d.FilterCount);
}

// These boxes serve from the start until CreateDesignPanels replaces them with the page's own.
// They are children of the panel frames, so the stacks and the correction panel have to be built
// before.
void WizardWindow::BuildResultBoxes() {
    // The boxes the result intake fills: taper and window texts in the IR window panel,
    // latency in the FIR frame, correction ranges in the band frames.
    TextTaper = new QLineEdit(Stacks.FrameParam[1]);
    for (auto& t : TextIrCutWin) t = new QLineEdit(Stacks.FrameParam[1]);
    LabelIrCutWin = new QLabel(Stacks.FrameParam[1]);
    TextLatency = new QLineEdit(PanelLayout.FrameFir);
    // Boxes 0 and 1 belong to the magnitude range, 2 and 3 to the phase range.
    for (int i = 0; i < 4; ++i)
        TextFreqMinMax[std::size_t(i)] =
            new QLineEdit(i < 2 ? PanelLayout.FrameMagn : PanelLayout.FramePhase);
}

void WizardWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (FrameSession) Layout.Form_Resize();
}

}  // namespace eqwizard
