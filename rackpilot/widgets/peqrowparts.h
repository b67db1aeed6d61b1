// rackpilot/widgets/peqrowparts.h — the painted parts of a PEQ band row: the band frame with
// its gain track, the gain column (the unpainted gain slider that carries the thumb), the gain
// thumb, the Q step buttons, the file icons and the focus watcher of the gain slider. They
// report to the editor through callbacks.
#pragma once
#include <QObject>
#include <QSlider>
#include <QWidget>
#include <functional>

#include "common/widgets/uilayout.h"

namespace PeqRow {

enum ThumbPicture { kThumbNormal = 0, kThumbHighlighted = 4, kThumbGreyed = 5 };
enum StepPicture { kStepRest = 0, kStepDownPressed = 1, kStepUpPressed = 2 };

// Band frame: dark column with the gain track (twips, frame coordinates) behind the thumb.
class BandFrame : public QWidget {
public:
    BandFrame(QWidget* parent, double trackTop, double trackBottom);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double m_trackTop;
    double m_trackBottom;
};

// Gain thumb; reports the mouse y in twips, in its own coordinates.
class Thumb : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(double)> OnPress, OnMove;
    std::function<void()> OnRelease, OnDoubleClick;
    int Picture = kThumbNormal;
    void Silence();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
};

// Q step buttons: the left half steps down, the right half up. A hold ends on release, and also
// when the buttons are disabled or hidden mid-press (no release would reach them then).
class QStep : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void(bool up)> OnPress;
    std::function<void()> OnRelease;
    int Picture = kStepRest;
    void Silence();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent*) override;

private:
    void EndHold();
    bool m_held = false;
};

// Load or save icon: a small painted folder or disk that reports clicks.
class FileIcon : public QWidget {
public:
    FileIcon(QWidget* parent, bool save, std::function<void()> onClick);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    UiLayout::LeftClick m_click;
    bool m_save;
    std::function<void()> m_onClick;
};

// Gain column: the band's vertical gain slider, laid over the whole band frame beneath the
// other row controls and holding the thumb as its child. It paints nothing and leaves the mouse
// to the frame (the thumb is the pointer's way to the gain); it takes the keyboard focus from
// the thumb or the Tab key and steps the gain with the arrow and page keys.
class GainColumn : public QSlider {
public:
    explicit GainColumn(QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override {}
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
};

// Focus-in and focus-out notifications of a widget it filters.
class FocusWatcher : public QObject {
public:
    FocusWatcher(QObject* parent, std::function<void()> gotFocus, std::function<void()> lostFocus);
    void Silence();

protected:
    bool eventFilter(QObject*, QEvent* e) override;

private:
    std::function<void()> m_got, m_lost;
};

}  // namespace PeqRow
