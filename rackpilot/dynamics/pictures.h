// rackpilot/dynamics/pictures.h — small pictures of the blocks: the padlock of a visible but
// locked block and the 6 × 6 px lamp of the limiter meters.
#pragma once
#include <QWidget>

namespace Dynamics {

// A hidden padlock of 255 × 285 twips at left, top of parent.
QWidget* MakeLockPicture(QWidget* parent, double left, double top);

// Lamp pictures 0 dark grey (off), 1 magenta, 2 green, 3 red, 4 yellow.
class LedPicture : public QWidget {
public:
    // At left, top of parent, 90 twips square.
    LedPicture(QWidget* parent, double left, double top);
    // Replaces the picture only when it differs; a value outside 0..4 shows the nearest end.
    void Show(int picture);
    int Picture() const { return m_picture; }
    int Changes() const { return m_changes; }  // pictures replaced so far

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_picture = 0;
    int m_changes = 0;
};

}  // namespace Dynamics
