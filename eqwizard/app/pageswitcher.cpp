/*
 * Turns a page number into the state of the whole window. SelectPage records the page first, then
 * sets the toolbar, has the plots laid out, signals the pages that need more work, and finally
 * switches the buttons, the frames and the focus. Work belonging to other parts leaves through
 * signals, so the window must have connected them before the first page is selected.
 */
#include "eqwizard/app/pageswitcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <algorithm>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/fixedlabels.h"
#include "eqwizard/app/plotviewbuttons.h"
#include "eqwizard/app/wizardcontrols.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/plotengine/plotshared.h"
#include "eqwizard/shell/wizardlanguagetable.h"
#include "eqwizard/shell/wizardnavigation.h"
#include "eqwizard/store/aequpload.h"
#include "eqwizard/store/sessionstore.h"
#include "eqwizard/widgets/wizardflatpushbutton.h"
#include "eqwizard/engine/aeqengine.h"

namespace eqwizard {
namespace {

constexpr int kDesignPage = 2;
constexpr int kListenPage = 3;

// Page 1 has a fixed caption in every language; the others are looked up in the language table.
// The default branch serves page 3.
QString PageCaption(const LanguageTable& language, int page) {
    switch (page) {
        case 0:
            return language.GetLangText(QStringLiteral("StrMainBtn_0"));
        case 1:
            return QStringLiteral("IR");
        case 2:
            return language.GetLangText(QStringLiteral("StrAEQ"));
        default:
            return language.GetLangText(QStringLiteral("StrIRTitleFrame_3"));
    }
}

}  // namespace

PageSwitcher::PageSwitcher(WizardControls& controls, FixedLabels& labels,
                           PlotViewButtons& plotViews, const std::array<QWidget*, 4>& frames,
                           ProcessingImage*& processing, QWidget*& frameSession,
                           WizardNavigation& navigation, const LanguageTable& language)
    : m_controls(controls),
      m_labels(labels),
      m_language(language),
      m_plotViews(plotViews),
      m_frames(frames),
      m_processing(processing),
      m_frameSession(frameSession),
      m_navigation(navigation) {}

void PageSwitcher::ConnectPageButtons() {
    // The index is captured by value, so each button keeps its own page number after the loop has
    // ended.
    for (int i = 0; i < 4; ++i)
        if (FlatPushButton* b = m_controls.BtnSelPage[std::size_t(i)])
            connect(b, &FlatPushButton::Click, this, [this, i] { BtnSelPage_Click(i); });
}

// The test for the page already shown is made here and not in SelectPage, so code can call
// SelectPage to set up the current page again.
void PageSwitcher::BtnSelPage_Click(int Index) {
    if (Index != m_navigation.CurrentPage) SelectPage(Index);
}

void PageSwitcher::SelectPage(int page) {
    if (page < 0 || page > 3) return;
    // Must come before everything below: loading the plot view and moving the focus both read the
    // page from here, not from the argument.
    m_navigation.CurrentPage = qint16(page);
    const auto show = [this](const char* name, bool shown) {
        if (QLabel* image = m_labels.Image(QString::fromLatin1(name))) image->setVisible(shown);
    };
    if (m_processing) m_processing->setVisible(page != 0);
    // The plot-view buttons and the busy picture belong to the plot pages, so the welcome page
    // hides them.
    for (const char* name : {"ImagePlotView(0)", "ImagePlotView(1)", "ImagePlotView(2)"})
        show(name, page != 0);
    show("ToolbarLoadProject", true);
    // The plot pages are laid out for the view shown.
    if (page == 0)
        emit PlotLayoutNeeded();
    else
        m_plotViews.LoadCurrentView();
    // Uploading and the session frame are offered on the design page alone.
    show("ToolbarUpload", page == kDesignPage);
    if (m_frameSession) m_frameSession->setVisible(page == kDesignPage);

    // Emitted after the plot view was loaded but before the frames switch, so directly connected
    // slots run while the previous page's frame may still be visible.
    if (page == kDesignPage) emit DesignPageShown();
    if (page == kListenPage) emit ListenPageShown();
    // Every button is written, not just the two that change, so the captions are also fetched
    // afresh from the language table.
    for (int i = 0; i < 4; ++i)
        if (FlatPushButton* b = m_controls.BtnSelPage[std::size_t(i)])
            b->eStatus(i == page ? 1 : 0, PageCaption(m_language, i));
    for (std::size_t i = 0; i < m_frames.size(); ++i)
        m_frames[i]->setVisible(int(i) == page);
    // Comes last, when the page's frame has been made visible and can take the focus.
    FocusPage();
}

void PageSwitcher::FocusPage() {
    const int page = m_navigation.CurrentPage;
    if (page < 0 || page > 3 || !m_frames[std::size_t(page)]) return;
    // The page itself takes stray keys and does nothing with them; Tab leads on to its controls.
    m_frames[std::size_t(page)]->setFocus(Qt::OtherFocusReason);
}

}  // namespace eqwizard
