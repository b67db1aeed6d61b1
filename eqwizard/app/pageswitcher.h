// eqwizard/app/pageswitcher.h — PageSwitcher: the four page buttons and what showing a page
// brings (the toolbar's buttons for it, its plot view laid out, the channel's limits on the
// design page, the auto-save and session on the listen page) and the keyboard focus on it.
#pragma once
#include <QObject>

namespace eqwizard {

class WizardWindow;

class PageSwitcher : public QObject {
    Q_OBJECT
public:
    // Switches the window's pages.
    explicit PageSwitcher(WizardWindow& window);

    // A page button shows its page (a click on the page shown does nothing).
    void ConnectPageButtons();
    void BtnSelPage_Click(int Index);
    void SelectPage(int page);
    // The keyboard focus on the shown page itself: never in a number box (a plot's limit box,
    // where Qt's own choice of the next focus would put it, or a panel's), where stray keys
    // would change a value.
    void FocusPage();

private:
    WizardWindow& m_w;
};

}  // namespace eqwizard
