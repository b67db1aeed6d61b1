// eqwizard/widgets/stepnumberfield.h — StepNumberField: a numeric field over two step buttons
// (left down, right up) with auto-repeat, painted in the kit's palette. The stepped integer and
// the shown number are kept apart; typed text goes to the host.
#pragma once
#include <QRect>
#include <QWidget>
#include <array>

#include "common/widgets/repeattimer.h"
#include "eqwizard/widgets/kitenv.h"
#include "eqwizard/widgets/paintkit.h"

class QLineEdit;

namespace eqwizard {

class FieldKeyFilter;

class StepNumberField : public QWidget {
    Q_OBJECT
public:
    explicit StepNumberField(const KitEnv* env, QWidget* parent = nullptr);
    // Sizes in twips.
    void Initialize(qint16 tFontSize, double tText, bool tDecimal, float tHeight, float tWidth,
                    qint16 tUpDownMin, qint16 tUpDownMax, qint16 tUpDownVal, bool tEnabled);
    // Enabled: valText := tText read as a number (false, nothing changed, when it is none) and
    // the field shows tText. Disabled: the field shows "--".
    bool Text(const QString& tText);
    void Enabled(bool tEnabled);
    // No event; false (nothing changed) when tText is no number.
    bool SetValues(qint16 tUpDownVal, const QString& tText);

    double valText = 0;
    qint16 UpDownVal = 0;

    QLineEdit* Field() const { return m_text; }
    QRect ButtonRect(int i) const { return m_labels[i]; }  // px: 0 down, 1 up
    bool Pressed(int i) const { return m_pressedState[i] == 1; }
    int FieldHeight() const { return m_fieldHeight; }
    const PaintKit::DibSurface& Surface() const { return m_surface; }
    RepeatTimer& StepTimer() { return m_timer; }

signals:
    void KeyPress(const QString& Value);                    // event 1
    void UpDownClick(qint16 DecrIncr, qint16 UpDownValue);  // event 2

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;

private:
    QString ShownText() const;
    void RequestLayout();
    void LayoutField();
    void DrawButtons(int w, int h);
    void Repaint();
    void TimerTick();

    const KitEnv* m_env;
    qint16 m_fontSize = 8;
    bool m_decimal = false;
    qint16 m_min = 0;
    qint16 m_max = 0;
    bool m_enabled = false;
    bool m_redraw = false;
    bool m_pressing = false;
    std::array<qint16, 2> m_pressedState{};  // 0 down, 1 up
    int m_fieldHeight = 13;
    std::array<QRect, 2> m_labels{};
    QLineEdit* m_text = nullptr;
    FieldKeyFilter* m_filter = nullptr;
    PaintKit::DibSurface m_surface;
    RepeatTimer m_timer;
};

}  // namespace eqwizard
