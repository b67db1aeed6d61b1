// eqwizard/app/pageswitcher.h — PageSwitcher: the four page buttons and what showing a page
// brings (the toolbar's buttons for it, its plot view laid out, the channel's limits on the
// design page, the auto-save and session on the listen page) and the keyboard focus on it.
#pragma once
#include <QObject>
#include <array>

class QWidget;

namespace eqwizard {

struct LanguageTable;

struct WizardNavigation;
class FixedLabels;
class PlotViewButtons;
class ProcessingImage;
struct WizardControls;

class PageSwitcher : public QObject {
    Q_OBJECT
public:
    // Switches the window's pages (frames), with the page buttons of controls, the toolbar
    // images of labels, the plot view of plotViews, the busy picture and the session frame (made
    // after this part: hence references to the pointers); the page shown is kept in navigation.
    // The page buttons' captions come from language.
    PageSwitcher(WizardControls& controls, FixedLabels& labels, PlotViewButtons& plotViews,
                 const std::array<QWidget*, 4>& frames, ProcessingImage*& processing,
                 QWidget*& frameSession, WizardNavigation& navigation,
                 const LanguageTable& language);

    // A page button shows its page (a click on the page shown does nothing).
    void ConnectPageButtons();
    void BtnSelPage_Click(int Index);
    void SelectPage(int page);
    // The keyboard focus on the shown page itself: never in a number box (a plot's limit box,
    // where Qt's own choice of the next focus would put it, or a panel's), where stray keys
    // would change a value.
    void FocusPage();

signals:
    // The welcome page is shown: the window lays out its plots.
    void PlotLayoutNeeded();
    // The design page is shown: the window applies the channel's limits.
    void DesignPageShown();
    // The listen page is shown: the window brings its bypass buttons, auto-save and session.
    void ListenPageShown();

private:
    WizardControls& m_controls;
    FixedLabels& m_labels;
    const LanguageTable& m_language;
    PlotViewButtons& m_plotViews;
    const std::array<QWidget*, 4>& m_frames;
    ProcessingImage*& m_processing;
    QWidget*& m_frameSession;
    WizardNavigation& m_navigation;
};

}  // namespace eqwizard
