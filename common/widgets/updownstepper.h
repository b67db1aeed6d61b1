// common/widgets/updownstepper.h — UpDownStepper: two step buttons (left down, right up) that keep
// a 16-bit value in a range; holding a half repeats its step every 200 ms.
#pragma once
#include <QRectF>
#include <QWidget>
#include <array>

#include "common/widgets/repeattimer.h"

class UpDownStepper : public QWidget {
    Q_OBJECT
public:
    explicit UpDownStepper(QWidget* parent = nullptr);

    // Sizes in twips. Raises no event.
    void Initialize(qint16 tUpDownMin, qint16 tUpDownMax, qint16 tUpDownVal, bool tEnabled,
                    float tWidth, float tHeight);
    // Disabling also ends a hold in progress.
    void Enabled(bool tEnabled);
    void SetValues(qint16 tUpDownVal);                                       // no event
    void SetRange(qint16 tUpDownMin, qint16 tUpDownMax, qint16 tUpDownVal);  // unchecked, no event

    qint16 Value() const { return m_value; }
    bool Held() const { return m_held; }
    bool Pressed(int half) const { return m_pressed[half]; }
    QRectF FaceTwips(int half) const { return m_face[half]; }  // empty until laid out
    RepeatTimer& StepTimer() { return m_timer; }

signals:
    void UpDownClick(qint16 DecrIncr, qint16 UpDownValue);  // event 1

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void RefreshLayout();
    void LayoutHalves();
    int HalfAt(QPointF px) const;  // 0, 1, or -1 for the gap
    void EndHold();
    void TimerTick();

    qint16 m_value = 0;
    bool m_layoutPending = false;
    bool m_held = false;
    qint16 m_direction = 0;  // 1 up, 0 down
    qint16 m_min = 0;
    qint16 m_max = 0;
    bool m_enabled = false;
    std::array<QRectF, 2> m_face{};  // twips
    std::array<bool, 2> m_pressed{};
    RepeatTimer m_timer;
};
