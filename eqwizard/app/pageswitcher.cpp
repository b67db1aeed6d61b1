#include "eqwizard/app/pageswitcher.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <algorithm>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/processingimage.h"
#include "eqwizard/app/sessionpanel.h"
#include "eqwizard/app/statefilestore.h"
#include "eqwizard/app/wizardwindow.h"
#include "eqwizard/design/designpage.h"
#include "eqwizard/measure/measurepage.h"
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

QString PageCaption(int page) {
    switch (page) {
        case 0:
            return LanguageTable::GetLangText(QStringLiteral("StrMainBtn_0"));
        case 1:
            return QStringLiteral("IR");
        case 2:
            return LanguageTable::GetLangText(QStringLiteral("StrAEQ"));
        default:
            return LanguageTable::GetLangText(QStringLiteral("StrIRTitleFrame_3"));
    }
}

}  // namespace

PageSwitcher::PageSwitcher(WizardWindow& window) : m_w(window) {}

void PageSwitcher::ConnectPageButtons() {
    for (int i = 0; i < 4; ++i)
        if (FlatPushButton* b = m_w.Controls.BtnSelPage[std::size_t(i)])
            connect(b, &FlatPushButton::Click, this, [this, i] { BtnSelPage_Click(i); });
}

void PageSwitcher::BtnSelPage_Click(int Index) {
    if (Index != WizardNavigation::CurrentPage) SelectPage(Index);
}

void PageSwitcher::SelectPage(int page) {
    if (page < 0 || page > 3) return;
    WizardNavigation::CurrentPage = qint16(page);
    const auto show = [this](const char* name, bool shown) {
        if (QLabel* image = m_w.Image(QString::fromLatin1(name))) image->setVisible(shown);
    };
    if (m_w.ImageProcessing) m_w.ImageProcessing->setVisible(page != 0);
    for (const char* name : {"ImagePlotView(0)", "ImagePlotView(1)", "ImagePlotView(2)"})
        show(name, page != 0);
    show("ToolbarLoadProject", true);
    // The plot pages are laid out for the view shown.
    if (page == 0)
        m_w.plotResize();
    else
        m_w.PlotViews.LoadnPlot(PlotShared::PlotViewIndex);
    show("ToolbarUpload", page == kDesignPage);
    if (m_w.FrameSession) m_w.FrameSession->setVisible(page == kDesignPage);

    if (page == kDesignPage) {
        // The channel may have changed since the start.
        m_w.LoadInfoDevice();
        if (m_w.PageMeasure) m_w.PageMeasure->ShowPageButtons();
    }
    if (page == kListenPage) {
        m_w.Bypass->ShowBypassButtons();
        m_w.AutoSave->EnterListenPage();
        m_w.Sessions->InitListenSession();
    }
    for (int i = 0; i < 4; ++i)
        if (FlatPushButton* b = m_w.Controls.BtnSelPage[std::size_t(i)])
            b->eStatus(i == page ? 1 : 0, PageCaption(i));
    for (std::size_t i = 0; i < m_w.FramePages.size(); ++i)
        m_w.FramePages[i]->setVisible(int(i) == page);
    FocusPage();
}

void PageSwitcher::FocusPage() {
    const int page = WizardNavigation::CurrentPage;
    if (page < 0 || page > 3 || !m_w.FramePages[std::size_t(page)]) return;
    // The page itself takes stray keys and does nothing with them; Tab leads on to its controls.
    m_w.FramePages[std::size_t(page)]->setFocus(Qt::OtherFocusReason);
}

}  // namespace eqwizard
