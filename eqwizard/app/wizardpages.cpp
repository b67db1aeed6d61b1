// eqwizard/app/wizardpages.cpp — WizardWindow's page switching: the four page buttons, what the
// toolbar shows on each page, the device limits on entering the design page, the listen page's
// auto-saved correction and the keyboard focus on the page's first control.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <algorithm>

#include "eqwizard/app/designparams.h"
#include "eqwizard/app/processingimage.h"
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
#include "platform/aeq/aeqengine.h"

namespace eqwizard {
namespace {

constexpr int kDesignPage = 2;
constexpr int kListenPage = 3;
const QString kAutoSavedName = QStringLiteral("0_AutoSavedAeq");
const QString kFirstSession = QStringLiteral("Session1");

QString PageCaption(int page) {
    switch (page) {
        case 0:
            return LanguageTable::GetLangText(QStringLiteral("StrMainBtn_0"));
        case 1: return QStringLiteral("IR");
        case 2:
            return LanguageTable::GetLangText(QStringLiteral("StrAEQ"));
        default:
            return LanguageTable::GetLangText(QStringLiteral("StrIRTitleFrame_3"));
    }
}

QString AutoSavedPath(const QString& session) {
    return SessionStore::SessionsFolder() + QLatin1Char('/') + session + QLatin1Char('/') +
           kAutoSavedName + QStringLiteral(".aeq");
}

}  // namespace

void WizardWindow::ConnectPageButtons() {
    for (int i = 0; i < 4; ++i)
        if (FlatPushButton* b = BtnSelPage[std::size_t(i)])
            connect(b, &FlatPushButton::Click, this, [this, i] { BtnSelPage_Click(i); });
}

void WizardWindow::BtnSelPage_Click(int Index) {
    if (Index != WizardNavigation::CurrentPage) SelectPage(Index);
}

void WizardWindow::SelectPage(int page) {
    if (page < 0 || page > 3) return;
    WizardNavigation::CurrentPage = qint16(page);
    const auto show = [this](const char* name, bool shown) {
        if (QLabel* image = Image(QString::fromLatin1(name))) image->setVisible(shown);
    };
    if (ImageProcessing) ImageProcessing->setVisible(page != 0);
    for (const char* name : {"ImagePlotView(0)", "ImagePlotView(1)", "ImagePlotView(2)"})
        show(name, page != 0);
    show("ToolbarLoadProject", true);
    // The plot pages are laid out for the view shown.
    if (page == 0) plotResize();
    else
        LoadnPlot(PlotShared::PlotViewIndex);
    show("ToolbarUpload", page == kDesignPage);
    if (FrameSession) FrameSession->setVisible(page == kDesignPage);

    if (page == kDesignPage) {
        // The channel may have changed since the start.
        LoadInfoDevice();
        if (PageMeasure) PageMeasure->ShowPageButtons();
    }
    if (page == kListenPage) {
        ShowBypassButtons();
        EnterListenPage();
        InitListenSession();
    }
    for (int i = 0; i < 4; ++i)
        if (FlatPushButton* b = BtnSelPage[std::size_t(i)])
            b->eStatus(i == page ? 1 : 0, PageCaption(i));
    for (std::size_t i = 0; i < FramePages.size(); ++i) FramePages[i]->setVisible(int(i) == page);
    FocusPage();
}

void WizardWindow::FocusPage() {
    const int page = WizardNavigation::CurrentPage;
    if (page < 0 || page > 3 || !FramePages[std::size_t(page)]) return;
    // The page itself takes stray keys and does nothing with them; Tab leads on to its controls.
    FramePages[std::size_t(page)]->setFocus(Qt::OtherFocusReason);
}

// One auto-saved correction at a time: every session's old one goes, then the current design is
// stored in the current session (created as "Session1" when there is none). A session that cannot
// be made or found skips the store. While the engine computes, its last correction belongs to
// settings already changed: the store waits for the new one (gAeq_EndProcessing).
void WizardWindow::EnterListenPage() {
    AutoSavePending = false;
    for (const QString& name : SessionStore::SessionNames)
        if (!name.isEmpty()) QFile::remove(AutoSavedPath(name));
    if (SessionStore::LastSessionIndex < 0) {
        QDir().mkpath(SessionStore::SessionsFolder() + QLatin1Char('/') + kFirstSession);
        SessionStore::CurrentSessionName = kFirstSession;
        ListSessionsMenu();
        if (SessionStore::LastSessionIndex < 0 ||
            SessionStore::SessionNames.value(SessionStore::CurrentSession) != kFirstSession)
            return;
    }
    if (m_services.gAeq && m_services.gAeq->Busy()) {
        AutoSavePending = true;
        return;
    }
    StoreAutoSaved();
}

bool WizardWindow::StoreAutoSaved() {
    const QString session = SessionStore::SessionNames.value(SessionStore::CurrentSession);
    if (SessionStore::LastSessionIndex < 0 || session.isEmpty()) return false;
    // Only a correction the engine delivered for the chosen type is kept.
    const Platform::AeqEngineResults* r = m_services.gAeq ? &m_services.gAeq->Results() : nullptr;
    HandoverDevice::UploadData data;
    if (r && r->AeqReady) data = {r->AeqFirTaps, r->AeqIirFreq, r->AeqIirGainCode, r->AeqIirQCode};
    if (!HandoverDevice::UploadDataValid(StateFileStore::AeqTypeParams.CorrType, data))
        return false;
    return SessionStore::StoreAeq(AutoSavedPath(session).chopped(4), CurrentStoreInputs());
}

}  // namespace eqwizard
