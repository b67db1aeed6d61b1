// rackpilot/groups/groupwindow.cpp — the group window itself: its controls built, laid out
// expanded or compact, kept on screen, and closed (asking before the group is removed); and its
// member rows, built and removed with the members and kept showing each member's name, address,
// level, conflict and PEQ sync state.
#include "rackpilot/groups/groupwindow.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "common/widgets/uilayout.h"
#include "platform/color.h"
#include "platform/msgbox.h"
#include "platform/scrolledview.h"
#include "platform/windowplacement.h"
#include "rackpilot/dspmath/plotcurves.h"
#include "rackpilot/groups/groupeditparts.h"
#include "rackpilot/groups/grouping.h"
#include "rackpilot/link/devicelink.h"
#include "rackpilot/link/devicetables.h"
#include "rackpilot/link/languagetable.h"
#include "rackpilot/link/languagetexts.h"
#include "rackpilot/link/starttables.h"
#include "rackpilot/mainwin/liveviews.h"

using UiLayout::Place;
using namespace GroupEditParts;

namespace {
// Geometry, twips.
constexpr double kTitleHeight = 405;
// Compact form: the title bar alone, 405 twips high, with 30 twips of the window's face below it.
constexpr double kCompactWidth = 4800, kCompactHeight = 435;
constexpr double kButton = 300;
constexpr double kWarningWidth = 1200;
constexpr double kFrameTitleHeight = 300;
constexpr double kGainLeft = 90;
constexpr double kMuteHeight = 600;
constexpr double kPlotHeight = 4200;
constexpr double kScrollWidth = 255;

const QColor kBack{24, 24, 26};
const QColor kTitleBack{45, 45, 48};

// Makes a title bar button as a label; the window's event filter takes its clicks. Top 52 centres
// it in the bar, (405 - 300) / 2 rounded down; left 0 holds only until PlaceTitleBar spreads the
// buttons out.
QLabel* MakeButtonImage(QWidget* parent, const QString& glyph) {
    auto* l = new QLabel(glyph, parent);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("color: #C0C0C0; background: transparent;"));
    l->setCursor(UiLayout::PointerCursor(99));
    Place(l, 0, 52, kButton, kButton);
    return l;
}
}  // namespace

namespace GroupEditParts {

QLabel* MakeLabel(QWidget* parent, double left, double top, double width, double height,
                  const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setFont(UiLayout::DesignFont(8, false));
    l->setStyleSheet(QStringLiteral("color: #808080; background: transparent;"));
    Place(l, left, top, width, height);
    return l;
}

// vb is 0xBBGGRR, red in the low byte, so 0x00FFFF is yellow and 0x0000FF red. The call replaces
// the whole style sheet, so the transparent background has to be given again.
void SetTextColor(QLabel* l, qint32 vb) {
    l->setStyleSheet(QStringLiteral("color: %1; background: transparent;")
                         .arg(Platform::ColorFromVb(vb).name()));
}

}  // namespace GroupEditParts

// ---- ColorShape

ColorShape::ColorShape(QWidget* parent) : QWidget(parent) {
    // The shape is only a picture: mouse events pass through it to the widget it lies in.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

// Calls that change nothing end here, so callers may set the colours on every refresh without
// causing a repaint.
void ColorShape::SetColors(qint32 fill, qint32 border) {
    if (fill == m_fill && border == m_border) return;
    m_fill = fill;
    m_border = border;
    update();
}

void ColorShape::SetHatched(bool hatched) {
    if (hatched == m_hatched) return;
    m_hatched = hatched;
    update();
}

// The hatch takes precedence over the solid fill, and between its lines the background stays
// visible. The rectangle is one pixel short each way because a one-pixel pen draws its right and
// bottom edges just outside it: in a 10-pixel-wide widget r is 9 wide and the border falls on the
// last pixel.
void ColorShape::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (m_hatched)
        p.fillRect(r, QBrush(Platform::ColorFromVb(m_fill), Qt::BDiagPattern));
    else if (m_filled)
        p.fillRect(r, Platform::ColorFromVb(m_fill));
    p.setPen(Platform::ColorFromVb(m_border));
    p.drawRect(r);
}
// ---- Construction and loading

GroupWindow::GroupWindow(Grouping::GroupWindowState& state, Grouping::GroupState& groups,
                         PlotCurves::CurveStore& curves,
                         const BlockCommands::ServiceHooks& blockServices,
                         Grouping::GroupViews& views, const MainWindowState::DialogHooks& dialogs,
                         AutoUpdates::LiveViews& live, const LanguageTexts& texts,
                         GroupWindowActions actions, qint32 handle, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      m_state(state),
      m_groups(groups),
      m_curves(curves),
      m_blockServices(blockServices),
      m_views(views),
      m_dialogs(dialogs),
      m_live(live),
      m_texts(texts),
      m_actions(std::move(actions)),
      m_handle(handle) {
    // Closing only hides the window. The object lives on after closeEvent, which tells the owner
    // through Unloaded.
    setAttribute(Qt::WA_DeleteOnClose, false);
    m_area = new QScrollArea(this);
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->viewport()->setAutoFillBackground(false);  // the window's own face shows through
    m_body = new QWidget;
    m_area->setWidget(m_body);
    m_body->setAutoFillBackground(false);  // setWidget turns it on
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSizeConstraint(
        QLayout::SetNoConstraint);  // the compact form is lower than a scroll area
    layout->addWidget(m_area);
    // The title bar is a child of the window and not of m_body, so it stays in place when a body
    // wider than the screen is scrolled sideways. The layout does not manage it; PlaceTitleBar
    // sets its size.
    m_titleBar = new QWidget(this);
    m_titleBar->setAutoFillBackground(true);
    QPalette pal = m_titleBar->palette();
    pal.setColor(QPalette::Window, kTitleBack);
    m_titleBar->setPalette(pal);
    m_title = MakeLabel(m_titleBar, 120, 90, 3000, 240);
    SetTextColor(m_title, 0xC0C0C0);
    m_syncWarning = MakeLabel(m_titleBar, 0, 105, kWarningWidth, 240);
    SetTextColor(m_syncWarning, 0x00FFFF);
    // Hidden until refreshSyncToGroup finds a member whose PEQ is out of step.
    m_syncWarning->hide();
    m_moveWindow = new QWidget(m_titleBar);
    // The captions lie over the move area and act as part of it.
    m_title->installEventFilter(this);
    m_syncWarning->installEventFilter(this);
    m_moveWindow->installEventFilter(this);
    m_imgWinMute = MakeButtonImage(m_titleBar, QStringLiteral("M"));
    m_settings = MakeButtonImage(m_titleBar, QStringLiteral("\u2699"));
    m_winBtn[1] = MakeButtonImage(m_titleBar, QStringLiteral("\u25AD"));
    m_winBtn[0] = MakeButtonImage(m_titleBar, QStringLiteral("\u2715"));
    // The buttons must lie above the move area, or it would take their clicks.
    for (QLabel* b : {m_imgWinMute, m_settings, m_winBtn[1], m_winBtn[0]}) {
        b->installEventFilter(this);
        b->raise();
    }
    m_imgWinMute->hide();

    m_frameTitle = new QWidget(m_body);
    // The indexes do not run from left to right: the columns are 2, 1, 0 and 3, and
    // InitGroupWindow fills in the texts by the same indexes.
    m_columnTitles[2] = MakeLabel(m_frameTitle, 60, 60, 1800, 195);
    m_columnTitles[1] = MakeLabel(m_frameTitle, 1950, 60, 1200, 195);
    m_columnTitles[0] = MakeLabel(m_frameTitle, 3375, 60, 1100, 195);
    m_columnTitles[3] = MakeLabel(m_frameTitle, 4500, 60, 645, 195);
    // m_fix is the fixed opening of the list and clips its child m_movable, which carries all the
    // member rows and may be much taller.
    m_fix = new QWidget(m_body);
    m_movable = new QWidget(m_fix);
    m_scroll = new PaintedScrollBar(PaintedScrollBar::FilledLook(), m_body);
    Platform::MarkScrolledView(m_fix, m_scroll);
    m_scroll->hide();
    connect(m_scroll, &PaintedScrollBar::ValueChanged, this,
            [this](qint32 v) { VScroll_ValueChanged(v); });
    connect(m_scroll, &PaintedScrollBar::ValueScrollChanged, this,
            [this] { VScroll_ValueScrollChanged(); });

    // The fader has to exist before the mute frame is built, since the mute's shape, click area
    // and caption all take their width from it.
    m_gain = new GroupGainFader(m_body);
    connect(m_gain, &GroupGainFader::GainChanged, this,
            [this](quint8 g) { GroupGainSlider_Change(g); });
    m_frameParMute = new QWidget(m_body);
    m_shapeMute = new ColorShape(m_frameParMute);
    Place(m_shapeMute, 60, 60, UiLayout::Width(m_gain) - 120, kMuteHeight - 120);
    m_labelMute = new QWidget(m_frameParMute);
    m_labelMute->setCursor(UiLayout::PointerCursor(99));
    Place(m_labelMute, 60, 60, UiLayout::Width(m_gain) - 120, kMuteHeight - 120);
    m_labelMute->installEventFilter(this);
    // The caption lies inside the click area (60, 200 in the frame), which takes the clicks.
    m_labelMuteFix = MakeLabel(m_labelMute, 0, 140, UiLayout::Width(m_gain) - 120, 240);
    m_labelMuteFix->setAlignment(Qt::AlignCenter);
    m_labelMuteFix->setAttribute(Qt::WA_TransparentForMouseEvents);
    SetTextColor(m_labelMuteFix, 0xE0E0E0);

    m_peq = new InputPeqEditor(m_texts.Table, m_body);
    // Edits made in the PEQ editor leave it only through these three signals: one band's values,
    // the bypass, and all bands set flat at once.
    connect(m_peq, &InputPeqEditor::PEQValueChanged, this,
            [this](qint16 b, qint16 t, qint16 fh, qint16 fl, qint16 q, qint16 gain) {
                GroupPeq_Band(b, t, fh, fl, q, gain);
            });
    connect(m_peq, &InputPeqEditor::PEQBypValueChanged, this,
            [this](qint16 byp) { GroupPeq_Bypass(byp); });
    connect(m_peq, &InputPeqEditor::PEQFlat, this,
            [this](const std::vector<quint8>& bands) { GroupPeq_Flat(bands); });
    m_plot = new GroupEqPlot(m_state, m_groups, m_curves, m_views, m_dialogs, m_texts, m_body);
    m_plot->hide();
    m_titleBar->raise();  // over the body's top, which it hides
    connect(m_plot, &GroupEqPlot::BandCursorMoved, this,
            [this](qint16 b, qint32 f, qint16 gain, qint16 flag) {
                BandCursorMoved(b, f, gain, flag);
            });
    connect(m_plot, &GroupEqPlot::QCursorMoved, this,
            [this](qint16 b, qint16 q, qint16 flag) { QCursorMoved(b, q, flag); });
}

GroupWindow::~GroupWindow() = default;

// Puts the controls into a defined start state for group g, builds the rows of its members and
// ends in InitGroupWindow, which lays the window out and shows the group's own values in place of
// the start values. The window starts expanded (mode 0).
void GroupWindow::Form_Load(qint16 g) {
    m_group = g;
    m_groups.GroupTable[g].WindowHandle = m_handle;
    m_state.GroupWindowMode[g] = 0;
    m_peq->Initialize(0, 0, 1);
    // Start values for the editor, five bytes a band for all kBands bands, so it holds a full set
    // before the group's real bands are shown.
    std::vector<quint8> placeholder;
    for (int b = 0; b < InputPeqEditor::kBands; ++b)
        placeholder.insert(placeholder.end(), {0, 1, 223, 21, 30});
    m_peq->Upload(0, placeholder);
    m_gain->Initialize(0, 0);
    m_gain->Upload(120);
    m_scroll->Initialize(10, 0, 0, true, 1);
    m_plot->Initialize(g);
    m_state.GroupCursorFlags[g] = 0;
    const GroupRecord& r = m_groups.GroupTable[g];
    // Channel i is 4 x device + input, so i = 9 is input 1 of device 2. The loop starts at 4
    // because device 0 has no member rows; -1 marks a member.
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i)
        if (r.Members[i] == -1) CreateMemberRow(i);
    InitGroupWindow(g);
}

// ---- Building

void GroupWindow::InitGroupWindow(qint16 group) {
    // May be called again whenever the group, its name, the language or the window's mode has
    // changed: it reads all texts afresh and rebuilds the layout. A group number out of range
    // leaves the window untouched.
    const LanguageTable::TextOf Text{m_texts.Table};
    if (group < 0 || group >= Grouping::kGroupCount) return;
    m_group = group;
    GroupRecord& r = m_groups.GroupTable[group];
    r.WindowHandle = m_handle;
    m_settings->setToolTip(Text("StrSettingsLC"));
    m_winBtn[0]->setToolTip(Text("StrCLOSE"));
    m_columnTitles[2]->setText(Text("StrDEVICE"));
    m_columnTitles[1]->setText(Text("StrMODE"));
    m_columnTitles[0]->setText(Text("StrCHANNELS"));
    m_labelMuteFix->setText(m_texts.Mute);
    m_title->setText(QStringLiteral("Group: ") + r.Name);
    m_gain->ChangeLanguage(m_texts.Table.Language);
    m_syncText = Text("StrSYNC");
    // There is no message 1 in this set. Message 4 becomes the tool tip of a row marked NO in
    // refreshSyncToGroup.
    for (int k : {0, 2, 3, 4}) m_groupMessages[k] = Text(QStringLiteral("StrGroupMsg_%1").arg(k));
    m_syncWarning->setText(m_syncText + QStringLiteral(" PEQ"));
    m_columnTitles[3]->setText(m_syncText);
    setWindowTitle(QStringLiteral("GROUP: ") + r.Name);

    // Mode 1 is the compact form; any other value gives the expanded one.
    const bool compact = m_state.GroupWindowMode[group] == 1;
    // The plot and the scroll bar are missing from this list because their visibility also depends
    // on the band count and the number of rows; LayoutExpanded decides it.
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_frameTitle, m_fix, m_gain, m_frameParMute, m_peq})
        w->setVisible(!compact);
    if (compact) {
        m_plot->hide();
        m_scroll->hide();
        // Gain and mute are brought up to date in the compact form too, where the mute image in
        // the title bar stands in for the hidden mute button.
        Grouping::ShowGroupGain(m_groups, m_views, group);
        RefreshMuteIndicator(group);
        ShowBodyAt(kCompactWidth, kCompactHeight);
        m_imgWinMute->show();
        // Comes after the resize, since the place on screen has to be checked with the new size.
        KeepOnScreen();
        return;
    }
    LayoutExpanded(group);
    m_imgWinMute->hide();
    KeepOnScreen();
}
void GroupWindow::LayoutExpanded(qint16 group) {
    using namespace UiLayout;
    const GroupRecord& r = m_groups.GroupTable[group];
    // Has to come first: it creates and deletes rows to match the members, and the count below
    // relies on m_rows being up to date.
    LayoutRows(group);
    int rows = 0;
    for (const auto& row : m_rows) rows += row ? 1 : 0;
    const qint16 n = r.PeqCount;
    const double listHeight = kVisibleRows * kRowHeight;
    // Top of the lower part, where fader, PEQ editor and list stand side by side. Without EQ bands
    // it is 405 + 30 = 435; with the plot above it, 435 + 4200 + 30 = 4665.
    double frameTitleTop = kTitleHeight + 30;
    if (n >= 1) {
        // The editor gets n - 1, so 6 for a group of 7 bands. This comes before the placing below,
        // which reads the editor's width and height.
        m_peq->NewSize(qint16(n - 1));
        m_plot->show();
        frameTitleTop = kTitleHeight + 30 + kPlotHeight + 30;
    } else {
        m_plot->hide();
    }
    Place(m_gain, kGainLeft, frameTitleTop, Width(m_gain), Height(m_gain));
    Place(m_frameParMute, kGainLeft, frameTitleTop + Height(m_gain) + 30, Width(m_gain),
          kMuteHeight);
    Place(m_peq, Left(m_gain) + Width(m_gain) + 30, frameTitleTop, Width(m_peq), Height(m_peq));
    m_peq->setVisible(n >= 1);
    // Without EQ bands the list moves left into the hidden editor's place, next to the fader.
    const double listLeft =
        n >= 1 ? Left(m_peq) + Width(m_peq) + 30 : kGainLeft + Width(m_gain) + 30;
    Place(m_frameTitle, listLeft, frameTitleTop, kListWidth, kFrameTitleHeight);
    Place(m_fix, listLeft, frameTitleTop + kFrameTitleHeight, kListWidth, listHeight);
    double right = listLeft + kListWidth;
    const bool scroll = rows > kVisibleRows;
    m_scroll->setVisible(scroll);
    if (scroll) {
        Place(m_scroll, right, frameTitleTop, kScrollWidth, kFrameTitleHeight + listHeight);
        // The range is the number of rows that do not fit: with three more rows than kVisibleRows
        // it is 3.
        m_scroll->Initialize(rows - kVisibleRows, 0, 0, true, 1);
        right += kScrollWidth;
    }
    // Bar and rows go back to the top together. A list that was scrolled down and has since lost
    // members could otherwise stand beyond its last row.
    m_scroll->ScrollValue(0);
    SetTop(m_movable, 0);
    if (n >= 1) {
        // On a screen narrower than the window the plot keeps to the width in sight.
        double plotWidth = right - kGainLeft;
        if (const QRect area = Platform::FreeScreenArea(this); !area.isEmpty())
            plotWidth = std::min(plotWidth, Twips(area.width()) - 2 * kGainLeft);
        Place(m_plot, kGainLeft, kTitleHeight + 30, plotWidth, kPlotHeight);
    }
    // Adding kGainLeft to the right edge gives the same margin on both sides. The height follows
    // the PEQ editor even when it is hidden.
    ShowBodyAt(kGainLeft + right, frameTitleTop + Height(m_peq) + 60);

    Grouping::ShowGroupGain(m_groups, m_views, group);
    RefreshMuteIndicator(group);
    if (n > 0) {
        // Bounded by the record's kBands as well as by n, so a larger count in PeqCount asks for
        // no band outside the record.
        for (qint16 b = 0; b < n && b < GroupRecord::kBands; ++b)
            Grouping::ShowGroupPeqBand(m_groups, m_curves, m_views, group, b);
        Grouping::ShowGroupPeqEnable(m_groups, m_views, group);
        PlotCurves::RefreshGroupPlot(m_curves, group);
        m_plot->SetLabelCursor(m_state.GroupCursorFlags[group]);
    }
}

// Gives the body its full design size and the window as much of it as the screen allows. On a
// screen area 1366 pixels wide a body of 1500 keeps its 1500, the window becomes 1366 wide, and
// the rest is reached by the horizontal scroll bar.
void GroupWindow::ShowBodyAt(double width, double height) {
    const QSize design(UiLayout::Px(width), UiLayout::Px(height));
    m_body->resize(design);
    m_area->horizontalScrollBar()->setValue(0);
    QSize size = design;
    const QRect area = Platform::FreeScreenArea(this);
    // An empty area means the free space is not known, and the design size is kept. The added
    // height makes room for the scroll bar, which would otherwise cover the bottom of the body.
    if (!area.isEmpty() && size.width() > area.width()) {
        size.setWidth(area.width());
        size.rheight() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    }
    // Uses the window's width and not the body's, so that the close button stays in sight on a
    // narrow screen.
    PlaceTitleBar(UiLayout::Twips(size.width()));
    resize(size);
}

// Places the buttons from the right edge leftwards, each from the one before it, so the order of
// these lines matters. For the compact width of 4800: close 4410, mode 4050, settings 3630, mute
// 3210, warning 1890, which leaves the title 1890 - 120 - 120 = 1650.
void GroupWindow::PlaceTitleBar(double width) {
    using namespace UiLayout;
    Place(m_titleBar, 0, 0, width, kTitleHeight);
    Place(m_moveWindow, 0, 0, width, kTitleHeight);
    // Created after the captions, the move area would lie over them; lowering it keeps them
    // visible.
    m_moveWindow->lower();
    SetLeft(m_winBtn[0], width - kButton - 90);
    SetLeft(m_winBtn[1], Left(m_winBtn[0]) - kButton - 60);
    SetLeft(m_settings, Left(m_winBtn[1]) - kButton - 120);
    SetLeft(m_imgWinMute, Left(m_settings) - kButton - 120);
    SetLeft(m_syncWarning, Left(m_imgWinMute) - kWarningWidth - 120);
    // The title ends before the warning, so a long name never runs under it.
    SetWidth(m_title, std::max(0.0, Left(m_syncWarning) - Left(m_title) - 120));
}

void GroupWindow::KeepOnScreen() {
    // Wayland gives a window no say over its place.
    if (!isVisible() || QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        return;
    // The window is placed again at its present corner, which moves it only if it does not fit
    // there. The stored place is rewritten only after such a move.
    const QPoint before = pos();
    Platform::PlaceAt(this, frameGeometry().topLeft(), parentWidget());
    if (pos() == before) return;
    m_groups.Places.WindowTop[m_group] = qint32(UiLayout::Twips(y()));
    m_groups.Places.WindowLeft[m_group] = qint32(UiLayout::Twips(x()));
}
// ---- Closing

void GroupWindow::UnloadByProgram() { close(); }

// Closes in one of two ways. With ClosingByProgram at -1 the record is merely marked unused and
// nothing is asked; otherwise the user must agree, and RemoveGroup takes the group apart. A
// refusal ignores the event and leaves window and group as they were.
void GroupWindow::closeEvent(QCloseEvent* e) {
    const LanguageTable::TextOf Text{m_texts.Table};
    // The group has already been given up, so a further close neither asks again nor emits
    // Unloaded twice.
    if (m_unloaded) {
        e->accept();
        return;
    }
    if (m_state.ClosingByProgram == -1) {
        m_groups.GroupTable[m_group].InUse = 0;
    } else {
        IdentifyGroup();
        const auto answer = Platform::MsgBox(Text("StrAreyuoSure"), Platform::MsgButtons::YesNo,
                                             Platform::MsgIcon::None, Text("StrRemoveGrouplc"));
        if (answer != Platform::MsgResult::Yes) {
            e->ignore();
            return;
        }
        Grouping::RemoveGroup(m_groups, m_blockServices, m_live.EditWindow(), m_group);
    }
    // Set before the signal, so that a receiver that closes the window again gets the short way
    // out above.
    m_unloaded = true;
    e->accept();
    emit Unloaded(m_group);
}
// ---- Activation and painting

void GroupWindow::changeEvent(QEvent* e) {
    // The event comes both when the window gains and when it loses activation; only gaining it
    // identifies the group.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) IdentifyGroup();
    QWidget::changeEvent(e);
}

// This face is also the background of the body, whose own filling and that of the scroll area's
// viewport are switched off in the constructor.
void GroupWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), kBack);
    p.setPen(QColor(90, 90, 90));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

// ---- member rows ---------------------------------------------------------------------------

namespace {
constexpr qint32 kRowGrey = 0x808080;  // &HBBGGRR
constexpr qint32 kHatch = 0xFF00FF;
constexpr qint32 kSyncRed = 0x0000FF;
}  // namespace

// Does nothing if the row exists, so it can be called for every member. Widgets made later lie
// above earlier ones: shapes first, then captions, then LabelDev, which covers the row up to the
// sync column and takes its clicks.
void GroupWindow::CreateMemberRow(qint16 i) {
    if (m_rows[i]) return;
    auto row = std::make_unique<Row>();
    row->Frame = new QWidget(m_movable);
    Place(row->Frame, 0, 0, kListWidth, kRowHeight);
    auto shape = [&](double left, double width) {
        auto* s = new ColorShape(row->Frame);
        s->SetColors(0x202020, kRowGrey);
        Place(s, left, 0, width, kRowHeight);
        return s;
    };
    // The three fields overlap by 15 twips, one pixel at 96 dpi, so neighbours share a border
    // line: the first ends at 3225 and the second starts at 3210.
    row->ShapeDev = shape(0, 3225);
    row->ShapeVuMeter = shape(3210, 1305);
    row->ShapeVuMeter->SetColors(0x141414, kRowGrey);
    row->ShapeSync = shape(4500, 645);
    row->LabelIP = MakeLabel(row->Frame, 1920, 45, 1245, 195);
    row->LabelName = MakeLabel(row->Frame, 60, 45, 1785, 195);
    row->LabelCh = MakeLabel(row->Frame, 3240, 38, 390, 210);  // "CH A" whole at the design font
    // The dash is neither OK nor NO, so the first refreshSyncToGroup for a group with EQ bands is
    // sure to set text, colour and cursor.
    row->LabelSync = MakeLabel(row->Frame, 4500, 45, 645, 195, QStringLiteral("-"));
    row->LabelSync->setAlignment(Qt::AlignCenter);
    row->LabelSync->installEventFilter(this);
    row->ImageVuMeter = new QWidget(row->Frame);
    row->ImageVuMeter->setAutoFillBackground(true);
    QPalette pal = row->ImageVuMeter->palette();
    pal.setColor(QPalette::Window, QColor(40, 200, 60));
    row->ImageVuMeter->setPalette(pal);
    Place(row->ImageVuMeter, 3600, 90, 0, 105);
    row->ImageVuMeter->hide();
    row->ImageLed = new ColorShape(row->Frame);
    row->ImageLed->SetColors(0x204020, kRowGrey);
    Place(row->ImageLed, 4200, 75, 150, 135);
    row->LabelDev = new QWidget(row->Frame);
    row->LabelDev->setCursor(UiLayout::PointerCursor(99));
    Place(row->LabelDev, 0, 0, 4500, kRowHeight);
    row->LabelDev->installEventFilter(this);
    row->LabelSync->raise();
    // Qt does not show a child added to a parent that is already visible, so the frame needs its
    // own call.
    row->Frame->show();
    m_rows[i] = std::move(row);
}

void GroupWindow::DeleteMemberRow(qint16 i) {
    if (!m_rows[i]) return;
    // The frame owns every widget of the row, so deleting it removes them all; Row holds only
    // pointers to them. Pointers handed out earlier by LabelSync, LabelName and the like are
    // invalid from here on.
    delete m_rows[i]->Frame;
    m_rows[i].reset();
}

// This and the following accessors return null for a channel without a row. The index itself is
// not checked, so the caller must keep it within m_rows.
QLabel* GroupWindow::LabelSync(qint16 i) const {
    return m_rows[i] ? m_rows[i]->LabelSync : nullptr;
}
QLabel* GroupWindow::LabelName(qint16 i) const {
    return m_rows[i] ? m_rows[i]->LabelName : nullptr;
}
QLabel* GroupWindow::LabelCh(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelCh : nullptr; }
QLabel* GroupWindow::LabelIP(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelIP : nullptr; }
QWidget* GroupWindow::LabelDev(qint16 i) const { return m_rows[i] ? m_rows[i]->LabelDev : nullptr; }
QWidget* GroupWindow::FrameDev(qint16 i) const { return m_rows[i] ? m_rows[i]->Frame : nullptr; }
ColorShape* GroupWindow::ShapeDev(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ShapeDev : nullptr;
}
QWidget* GroupWindow::ImageVuMeter(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ImageVuMeter : nullptr;
}
ColorShape* GroupWindow::ImageLed(qint16 i) const {
    return m_rows[i] ? m_rows[i]->ImageLed : nullptr;
}
void GroupWindow::LayoutRows(qint16 group) {
    const GroupRecord& r = m_groups.GroupTable[group];
    // First pass: make the set of rows equal to the set of members. Existing rows are kept, with
    // their sync text and lamp.
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i) {
        if (r.Members[i] == -1)
            CreateMemberRow(i);
        else
            DeleteMemberRow(i);
    }
    // Second pass: stack the rows without gaps in channel order. Members 5, 6 and 12 come to stand
    // at 0, 1 and 2 times kRowHeight.
    int k = 0;
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i) {
        Row* row = m_rows[i].get();
        if (!row) continue;
        const DeviceEntry& e = DeviceTables::DeviceTable[i / 4];
        UiLayout::SetTop(row->Frame, k * kRowHeight);
        row->Frame->show();
        row->Frame->raise();
        row->LabelName->setText(e.Name);
        row->LabelIP->setText(e.Address);
        row->LabelCh->setText(QStringLiteral("CH ") +
                              QString::fromLatin1(ChannelMarks::ChannelLetters[i & 3].data(), 1));
        row->ImageVuMeter->hide();
        // With the bar hidden, the remembered width must match no real one, or ShowMeter would
        // take an unchanged level for already shown and leave the bar hidden.
        row->MeterWidth = -2;
        ++k;
    }
    // An empty group still gets the height of one row.
    Place(m_movable, 0, 0, kListWidth, std::max(1, k) * kRowHeight);
}
// Shows the group's name and values again, then the name and conflict marks of the given device's
// member rows. A device of 0 or out of range refreshes the group part only.
void GroupWindow::RefreshGroupList(qint16 device) {
    const GroupRecord& r = m_groups.GroupTable[m_group];
    m_title->setText(QStringLiteral("Group: ") + r.Name);
    if (r.InUse == -1) {
        Grouping::ShowGroupGain(m_groups, m_views, m_group);
        if (r.PeqCount > 0) {
            for (qint16 b = 0; b < r.PeqCount && b < GroupRecord::kBands; ++b)
                Grouping::ShowGroupPeqBand(m_groups, m_curves, m_views, m_group, b);
            Grouping::ShowGroupPeqEnable(m_groups, m_views, m_group);
            PlotCurves::RefreshGroupPlot(m_curves, m_group);
        }
    }
    if (device < 1 || device >= DeviceTables::kSlotCount) return;
    for (qint16 c = 0; c < DeviceTables::kChannelCount; ++c) {
        const qint16 i = qint16(device * 4 + c);
        if (r.Members[i] != -1) continue;
        if (Row* row = m_rows[i].get())
            row->LabelName->setText(DeviceTables::DeviceTable[device].Name);
        RefreshMuteIndicator(m_group);
        // A conflict counts only while the device is connected; otherwise the row goes back to its
        // plain colours.
        const bool conflict =
            DeviceTables::DeviceTable[device].Connected == -1 && m_groups.ChannelConflict[i] == -1;
        if (Row* row = m_rows[i].get()) {
            row->ShapeDev->SetColors(conflict ? kHatch : 0x202020, kRowGrey);
            row->ShapeDev->SetHatched(conflict);
            row->ShapeVuMeter->SetColors(conflict ? kHatch : 0x141414, kRowGrey);
            row->ShapeVuMeter->SetHatched(conflict);
        }
    }
}

// The label's text doubles as the remembered state: a row already showing the right word is
// skipped. OK and NO are therefore fixed words and must stay the same in the comparisons and the
// setText calls.
void GroupWindow::refreshSyncToGroup() {
    const GroupRecord& r = m_groups.GroupTable[m_group];
    if (r.PeqCount == 0) return;
    bool any = false;
    for (qint16 i = 4; i < 4 * DeviceTables::kSlotCount; ++i) {
        if (r.Members[i] != -1 || !m_rows[i]) continue;
        QLabel* l = m_rows[i]->LabelSync;
        if (m_groups.ChannelPeqOutOfStep[i] == -1) {
            // Must be set before the skip below, or the title warning would go out while rows
            // still show NO.
            any = true;
            if (l->text() == QLatin1String("NO")) continue;
            l->setText(QStringLiteral("NO"));
            l->setToolTip(m_groupMessages[4]);
            SetTextColor(l, kSyncRed);
            l->setCursor(UiLayout::PointerCursor(99));
        } else if (l->text() != QLatin1String("OK")) {
            l->setText(QStringLiteral("OK"));
            l->setToolTip(QString());
            SetTextColor(l, kRowGrey);
            l->setCursor(UiLayout::PointerCursor(0));
        }
    }
    // isVisibleTo asks for the label's own state even while the window is hidden; isVisible would
    // then be false whatever that state is.
    if (m_syncWarning->isVisibleTo(this) != any) m_syncWarning->setVisible(any);
}

// Takes a level for one member: lamp 3 turns the lamp red, width is the bar's length in twips, and
// a negative width hides the bar. Lamp and width are each compared with the last value shown, so
// repeated equal levels cost no drawing.
void GroupWindow::ShowMeter(qint16 member, qint16 lamp, qint32 width) {
    if (member < 0 || member >= 256 || !m_rows[member]) return;
    Row& row = *m_rows[member];
    if (row.Lamp != lamp) {
        row.Lamp = lamp;
        row.ImageLed->SetColors(lamp == 3 ? 0x0000FF : 0x204020, kRowGrey);
    }
    if (row.MeterWidth == width) return;
    row.MeterWidth = width;
    if (width < 0) {
        row.ImageVuMeter->hide();
        return;
    }
    UiLayout::SetWidth(row.ImageVuMeter, width);
    row.ImageVuMeter->show();
}

void GroupWindow::SetMemberAddress(qint16 member, const QString& address) {
    if (member >= 0 && member < 256 && m_rows[member]) m_rows[member]->LabelIP->setText(address);
}

// All rows of a device carry its name; for device 3 they start at channel 12. Inputs that are not
// members have no row and are passed over.
void GroupWindow::SetMemberName(qint16 device, const QString& name) {
    for (qint16 c = 0; c < DeviceTables::kChannelCount; ++c) {
        const int i = device * 4 + c;
        if (i >= 0 && i < 256 && m_rows[i]) m_rows[i]->LabelName->setText(name);
    }
}
