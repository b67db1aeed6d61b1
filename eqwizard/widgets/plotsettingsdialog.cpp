/*
 * Builds a modal dialog with eleven trace colours and runs its edits on a private copy, m_work.
 * Picking or resetting a colour changes that copy and its box. A repeating timer calls Blink,
 * which compares the copy with the host's colours and records the result in m_pageChanged. Apply
 * and Cancel do nothing unless that flag is set; after a Yes, one writes the copy to the host and
 * the other reloads it from there. Resetting the traces bypasses the copy and goes straight to the
 * host.
 */
#include "eqwizard/widgets/plotsettingsdialog.h"

#include <QEvent>
#include <QLabel>
#include <QMouseEvent>

#include "common/widgets/uilayout.h"
#include "eqwizard/widgets/colorpicker.h"
#include "platform/color.h"
#include "platform/msgbox.h"

namespace eqwizard {
namespace {
// Keys of the dialog's thirteen texts, by text index.
const char* const kTextKeys[13] = {"StrAeqSet_0", "StrPLOT",     "StrAeqSet_1", "StrAeqSet_2",
                                   "StrAeqSet_3", "StrCLOSE",    "StrRESET",    "StrAPPLY",
                                   "StrCANCEL",   "StrAeqSet_4", "StrAeqSet_5", "StrAeqSet_6",
                                   "StrAeqSet_7"};
// The position in this list is the colour index shared by m_work, the boxes, the labels and both
// tables of tops, so a reordering must cover them all.
const char* const kTraceNames[11] = {
    "IR",   "IR-C",  "IR-C WIN", "AEQ",    "IR-C Equalized", "IR-CS Equalized",
    "IR-S", "IR-CS", "Target",   "PostEQ", "Target + PostEQ"};
// Colour rows: box tops; row 6 ("IR-S") lies outside the visible area.
constexpr double kBoxTop[11] = {2460, 2910, 3360, 3810, 4260, 4710, 1500, 5190, 5640, 6090, 6540};
// Labels sit 30 twips below their box tops, except in rows 0 and 6, where the two are level.
constexpr double kLabelTop[11] = {2460, 2940, 3390, 3840, 4290, 4740, 1500, 5220, 5670, 6120, 6570};
// The same grey as kPanel, 0x20 being 32, in the packed form that the buttons take.
constexpr quint32 kPanelBack = 0x202020;
const QColor kPanel{32, 32, 32};

QWidget* Panel(QWidget* parent, double l, double t, double w, double h) {
    auto* f = new QWidget(parent);
    // A plain child widget does not paint its palette's window colour unless this is on.
    f->setAutoFillBackground(true);
    QPalette pal = f->palette();
    pal.setColor(QPalette::Window, kPanel);
    f->setPalette(pal);
    UiLayout::Place(f, l, t, w, h);
    return f;
}

QLabel* Label(QWidget* parent, double pt, const QColor& color) {
    auto* l = new QLabel(parent);
    l->setFont(UiLayout::DesignFont(pt, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, color);
    l->setPalette(pal);
    return l;
}
}  // namespace

// Env may be null, which leaves the texts empty. The order matters: LoadColors touches every box,
// and Blink uses m_apply, so the widgets must exist before the colours load and the timer starts.
PlotSettingsDialog::PlotSettingsDialog(const KitEnv* env, AeqSettingsHost host, QWidget* parent)
    : QDialog(parent), m_env(env), m_host(std::move(host)) {
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setFixedSize(UiLayout::Px(8850), UiLayout::Px(8700));

    Panel(this, 90, 90, 2025, 8415);
    QLabel* menuTitle = Label(this, 13.5, QColor(128, 128, 128));
    menuTitle->setAlignment(Qt::AlignCenter);
    // Centred over the menu column: the design box (660, 915 wide) cuts the title in our font.
    UiLayout::Place(menuTitle, 90, 150, 2025, 360);
    QWidget* frame = Panel(this, 2250, 90, 6465, 8415);
    QLabel* pageTitle = Label(frame, 13.5, QColor(192, 192, 192));
    pageTitle->setAlignment(Qt::AlignCenter);
    UiLayout::Place(pageTitle, 0, 150, 6465, 360);
    QLabel* layoutHeading = Label(frame, 9.75, QColor(128, 128, 128));
    UiLayout::Place(layoutHeading, 300, 690, 3000, 240);
    QLabel* colourHeading = Label(frame, 9.75, QColor(128, 128, 128));
    UiLayout::Place(colourHeading, 300, 1980, 3000, 240);

    // Text and tip are indexes into kTextKeys; a tip of -1 means no tooltip.
    auto button = [this](QWidget* parent, int text, int tip, qint16 status, double l, double t,
                         double w) {
        auto* b = new FlatPushButton(parent);
        b->Initialize(SettingsText(text), 10, tip < 0 ? QString() : SettingsText(tip), status,
                      kPanelBack, 0, true, 420, float(w));
        UiLayout::Place(b, l, t, w, 420);
        return b;
    };
    // Load: the six buttons, the working copy, the blink timer, the captions.
    // The selector of the only page, the one shown: nothing to switch to, so it takes no click.
    m_settings = button(this, 1, 9, 1, 180, 840, 1845);
    m_settings->eEnabled(false);
    m_exit = button(this, 5, 10, 0, 180, 7860, 1845);
    m_resetTraces = button(frame, 6, 12, 0, 300, 1050, 1605);
    m_resetColor = button(frame, 6, 11, 0, 270, 6990, 1605);
    m_cancel = button(frame, 8, -1, 0, 2940, 7860, 1605);
    m_apply = button(frame, 7, -1, 0, 4710, 7860, 1605);
    // Leaves without a question. Pending edits live in m_work, so the host's colours stay as they
    // were.
    connect(m_exit, &FlatPushButton::Click, this, &QDialog::reject);
    connect(m_resetTraces, &FlatPushButton::Click, this, &PlotSettingsDialog::ResetTraces);
    connect(m_resetColor, &FlatPushButton::Click, this, &PlotSettingsDialog::ResetColors);
    connect(m_cancel, &FlatPushButton::Click, this, &PlotSettingsDialog::Cancel);
    connect(m_apply, &FlatPushButton::Click, this, &PlotSettingsDialog::Apply);

    for (int i = 0; i < 11; ++i) {
        // Row 6 is a child of the dialog itself, and its left edge of 17940 twips is far beyond
        // the dialog's width of 8850.
        QWidget* holder = i == 6 ? static_cast<QWidget*>(this) : frame;
        m_boxes[i] = new QLabel(holder);
        m_boxes[i]->setAutoFillBackground(true);
        m_boxes[i]->setCursor(UiLayout::PointerCursor(99));
        m_boxes[i]->installEventFilter(this);
        UiLayout::Place(m_boxes[i], i == 6 ? 17940 : i == 0 ? 330 : 300, kBoxTop[i], 465, 240);
        m_traceLabels[i] = Label(holder, 9.75, QColor(192, 192, 192));
        m_traceLabels[i]->setText(QString::fromLatin1(kTraceNames[i]));
        m_traceLabels[i]->setCursor(UiLayout::PointerCursor(99));
        m_traceLabels[i]->installEventFilter(this);
        UiLayout::Place(m_traceLabels[i], i == 6 ? 18600 : 960, kLabelTop[i], 2500, 240);
    }
    // Row 6 ("IR-S") lies beyond the window's edge: no user sees or reaches it, so it is not
    // shown; its colour still takes part in reset, apply, cancel and the file.
    m_boxes[6]->hide();
    m_traceLabels[6]->hide();

    m_currentPage = 0;
    LoadColors();
    connect(&m_timer, &RepeatTimer::Tick, this, &PlotSettingsDialog::Blink);
    m_timer.Start(1000);

    menuTitle->setText(SettingsText(0));
    pageTitle->setText(SettingsText(1));
    layoutHeading->setText(SettingsText(2));
    colourHeading->setText(SettingsText(3));
    setWindowTitle(SettingsText(4));
}

// The index is not checked: it must be 0 to 12.
QString PlotSettingsDialog::SettingsText(int i) const {
    return m_env ? m_env->Text(QString::fromLatin1(kTextKeys[i])) : QString();
}

// Without host colours the working copy stays as it is, which is all zeros, shown as black, when
// the dialog opens.
void PlotSettingsDialog::LoadColors() {
    if (m_host.TraceColors) m_work = *m_host.TraceColors;
    for (int i = 0; i < 11; ++i) ShowBox(i);
}

void PlotSettingsDialog::ShowBox(int i) {
    QPalette pal = m_boxes[i]->palette();
    pal.setColor(QPalette::Window, Platform::ColorFromVb(m_work[i]));
    m_boxes[i]->setPalette(pal);
}

// Reads the colour back from the widget, so it tells what is shown and not what m_work holds.
QColor PlotSettingsDialog::BoxColor(int i) const {
    return m_boxes[i]->palette().color(QPalette::Window);
}

bool PlotSettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on both the box and its label, so a left click on either opens the
    // picker. Returning true ends the event there; everything else takes the normal path.
    if (event->type() == QEvent::MouseButtonRelease &&
        dynamic_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int i = 0; i < 11; ++i)
            if (watched == m_boxes[i] || watched == m_traceLabels[i]) {
                PickColor(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

void PlotSettingsDialog::PickColor(int i) {
    if (i < 0 || i > 10) return;
    if (!m_host.Picker) {
        qWarning("eqwizard: settings dialog without a colour picker");
        return;
    }
    const auto chosen = m_host.Picker->PickColor(this);
    if (!chosen) return;  // cancelled: nothing changes
    // Keeps the 24 colour bits and drops the top byte: 0xFF0000FF becomes 0x0000FF. Blink compares
    // whole values, so a stray top byte would count as an edit.
    m_work[i] = *chosen & 0xFFFFFF;
    ShowBox(i);
}

// Changes the working copy without asking, since nothing reaches the host until Apply, and Cancel
// can still bring the old colours back.
void PlotSettingsDialog::ResetColors() {
    m_work = kDefaultTraceColors;
    for (int i = 0; i < 11; ++i) ShowBox(i);
}

// Takes effect at once after a Yes. It is no part of the pending edits, so Cancel does not undo
// it.
void PlotSettingsDialog::ResetTraces() {
    const auto answer =
        Platform::MsgBox(m_env ? m_env->Text(QStringLiteral("StrAreyuoSure")) : QString(),
                         Platform::MsgButtons::YesNo, Platform::MsgIcon::None, SettingsText(12));
    if (answer != Platform::MsgResult::Yes) return;
    if (m_host.ResetTraces)
        m_host.ResetTraces();
    else
        qWarning("eqwizard: settings dialog without a trace reset");
}

void PlotSettingsDialog::Blink() {
    // This is the one place that sets the flag, so Apply and Cancel notice an edit from the next
    // tick on. Because the sets are compared by value, picking the original colour again clears
    // it. Without host colours nothing counts as pending.
    if (m_currentPage == 0) m_pageChanged[0] = m_host.TraceColors && m_work != *m_host.TraceColors;
    if (m_pageChanged[m_currentPage]) {
        // Each tick flips the light: the first one after opening that finds an edit turns it on,
        // the second turns it off.
        m_blinkOn = !m_blinkOn;
        m_apply->eStatus(m_blinkOn ? 1 : 0, SettingsText(7));
    } else if (m_apply->Status() == 1) {
        // The edits may end while the button is lit, so it is switched off once here.
        m_apply->eStatus(0, SettingsText(7));
    }
}

void PlotSettingsDialog::Apply() {
    if (!m_pageChanged[m_currentPage]) return;
    // The button is lit before the question opens and goes dark after either answer.
    m_apply->eStatus(1, SettingsText(7));
    if (m_currentPage == 0) {
        const auto answer =
            Platform::MsgBox(m_env ? m_env->Text(QStringLiteral("StrAreyuoSure")) : QString(),
                             Platform::MsgButtons::YesNo, Platform::MsgIcon::None, SettingsText(3));
        if (answer == Platform::MsgResult::Yes) CommitColors();
    }
    m_apply->eStatus(0, SettingsText(7));
}

// The host's colours are replaced before the callback runs, because the plots re-read them from
// there. Saving comes last and a failure rolls nothing back. The pending flag drops at the next
// Blink, when both sets are equal.
void PlotSettingsDialog::CommitColors() {
    if (!m_host.TraceColors) return;
    *m_host.TraceColors = m_work;
    if (m_host.ApplyTraceColors)
        m_host.ApplyTraceColors();
    else
        qWarning("eqwizard: settings dialog without the plots' colour refresh");
    // The plots keep the new colours; the user learns that the next start will not find them.
    if (!SaveTraceColors(m_host.ColorFile, m_work))
        Platform::MsgBox(m_env ? m_env->Text(QStringLiteral("StrColorsNotSaved")) : QString(),
                         Platform::MsgButtons::Ok, Platform::MsgIcon::Exclamation,
                         m_env ? m_env->Text(QStringLiteral("StrERROR")) : QString());
}

// Discards edits but does not close the dialog. After a No the working copy is kept and Apply goes
// on blinking.
void PlotSettingsDialog::Cancel() {
    if (!m_pageChanged[m_currentPage]) return;
    m_cancel->eStatus(1, SettingsText(8));
    if (m_currentPage == 0) {
        const auto answer =
            Platform::MsgBox(m_env ? m_env->Text(QStringLiteral("StrAreyuoSure")) : QString(),
                             Platform::MsgButtons::YesNo, Platform::MsgIcon::None, SettingsText(8));
        // Reloading also repaints every box, so the display and the working copy match the host's
        // colours again.
        if (answer == Platform::MsgResult::Yes) LoadColors();
    }
    m_cancel->eStatus(0, SettingsText(8));
}

}  // namespace eqwizard
