/*
 * Routes mouse releases on the toolbar, unit and language labels, and choices in the shared popup
 * menu, to the main window's actions. QLabel has no click signal, so one event filter object keeps
 * a function for each label. The popup serves several owners: ShowGenericMenu stores owner and arg
 * in the window before popping up, and the triggered handler passes them on with the item index.
 */
#include "rackpilot/mainwin/mainactionswiring.h"

#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <functional>
#include <map>

#include "rackpilot/link/languagetable.h"
#include "rackpilot/mainwin/dialogstate.h"
#include "rackpilot/mainwin/mainmenus.h"
#include "rackpilot/mainwin/mainstate.h"
#include "rackpilot/mainwin/rackmainwindow.h"

namespace {

// Runs the action of a label when the left button is released over it.
class LabelClicks : public QObject {
public:
    explicit LabelClicks(QObject* parent) : QObject(parent) {}
    void Add(QLabel* label, std::function<void()> action) {
        label->installEventFilter(this);
        // Keyed by the label's address, so adding the same label again replaces its action.
        m_actions[label] = std::move(action);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonRelease) return false;
        const auto* e = dynamic_cast<QMouseEvent*>(event);
        auto it = m_actions.find(watched);
        if (e->button() != Qt::LeftButton || it == m_actions.end()) return false;
        it->second();
        // True ends the event here; the false returns above let the label handle it as usual.
        return true;
    }

private:
    std::map<QObject*, std::function<void()>> m_actions;
};

// Toolbar order of the main window's ImageButton labels.
enum ToolbarLabel { kLoad, kSave, kNew, kFind, kAdd, kConnect, kDisconnect, kGroup, kOn, kStandby };

}  // namespace

void InstallMainActions(RackMainWindow& w) {
    // The window is the parent and deletes the filter object, so the references to w held in its
    // actions do not outlive the window.
    auto* clicks = new LabelClicks(&w);
    using namespace MainActions;
    // The order must match ToolbarLabel, because the loop below pairs actions[i] with
    // ImageButton[i]. The numbers given to ImageButton_Click are its own command codes, not
    // toolbar positions: 1 load, 2 save, 7 new project, 0 add group.
    const std::array<std::function<void()>, 10> actions = {
        [&w] {
            ImageButton_Click(w.Folders().AppPath, 1, w.Groups, w.GroupServices, w.Dialogs,
                              w.Curves.DeviceHooks, w.Language.Table());
        },
        [&w] {
            ImageButton_Click(w.Folders().AppPath, 2, w.Groups, w.GroupServices, w.Dialogs,
                              w.Curves.DeviceHooks, w.Language.Table());
        },
        [&w] {
            ImageButton_Click(w.Folders().AppPath, 7, w.Groups, w.GroupServices, w.Dialogs,
                              w.Curves.DeviceHooks, w.Language.Table());
        },
        [&w] { ImgSearchDev_Click(w.Dialogs, w.Curves.DeviceHooks, w.Language.Table()); },
        [&w] { ImageAdd_Click(w.AddDevice, w.Dialogs, w.Curves.DeviceHooks, w.Language.Table()); },
        [&w] {
            ImageConnect_Click(w.Shared(), w.Discovery, w.Groups, w.GroupServices, w.Dialogs,
                               w.Curves, w.Language.Table());
        },
        [&w] { ImageDisconnect_Click(w.Discovery, w.Groups, w.GroupServices, w.Language.Texts); },
        [&w] {
            ImageButton_Click(w.Folders().AppPath, 0, w.Groups, w.GroupServices, w.Dialogs,
                              w.Curves.DeviceHooks, w.Language.Table());
        },
        [] { ImagePowerOn_Click(); },
        [] { ImageStandby_Click(); }};
    for (int i = kLoad; i <= kStandby; ++i)
        if (w.ImageButton[i]) clicks->Add(w.ImageButton[i], actions[i]);
    for (QLabel* unit : {w.ImageBtnUnit, w.LabelOutUnit[0], w.LabelOutUnit[1], w.LabelOutUnit[2]})
        if (unit) clicks->Add(unit, [&w] { w.ShowUnitMenu(); });
    QLabel* language = w.LabelButtonLanguage;
    if (language)
        clicks->Add(language, [language, &w] {
            // The label's lower left corner in screen coordinates, which QMenu::popup expects.
            const QPoint below = language->mapToGlobal(QPoint(0, language->height()));
            LabelButtonLanguage_Click(below.x(), below.y(), w.Dialogs, w.Language.Table());
        });

    for (std::size_t i = 0; i < w.GenericMenuItem.size(); ++i)
        QObject::connect(w.GenericMenuItem[i], &QAction::triggered, &w, [&w, i] {
            // Remembered because the item may belong to any owner; the captions are renewed only
            // when the call really changed the language.
            const qint16 language = w.Language.Table().Language;
            GenericMenuItem_Click(w.GenericMenuOwner, w.GenericMenuArg, qint16(i), w.Groups,
                                  w.GroupServices, w.Dialogs, w.Language);
            if (w.Language.Table().Language != language) w.ShowCaptions();
        });
}

void ShowGenericMenu(RackMainWindow& w, int x, int y, qint16 owner, qint16 arg,
                     const MainWindowState::GenericMenuItems& items) {
    // Runs over the menu's actions, not the items, so that leftovers of the previous owner are
    // reset too: an action without an item is hidden and loses its caption.
    for (std::size_t i = 0; i < w.GenericMenuItem.size(); ++i) {
        QAction* a = w.GenericMenuItem[i];
        const bool known = i < items.size();
        const auto& item = known ? items[i] : MainWindowState::GenericMenuItem{};
        a->setText(item.Caption);
        a->setVisible(known && item.Visible);
        a->setCheckable(true);
        a->setChecked(item.Checked);
        a->setEnabled(!known || item.Enabled);
    }
    // popup does not wait for a choice, so owner and arg are kept in the window for the triggered
    // handler to read later.
    w.GenericMenuOwner = owner;
    w.GenericMenuArg = arg;
    w.GenericMenu->popup(QPoint(x, y));
}
