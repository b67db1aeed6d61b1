// eqwizard/widgets/wizardroutingcell.h — RoutingCell: a routing cell with a gain: an on/off picture
// and a level box showing -30..0 dB in 1 dB steps, changed by dragging over the box or by a typed
// level.
#pragma once
#include <QWidget>

#include "eqwizard/widgets/kitenv.h"

class QLineEdit;

namespace eqwizard {

class RoutingCell : public QWidget {
    Q_OBJECT
public:
    explicit RoutingCell(const KitEnv* env, QWidget* parent = nullptr);
    // Neither raises an event nor checks the range.
    void Initialize(qint16 tLevelStep, qint16 tOnStatus);
    void SetValues(qint16 tLevelStep, qint16 tOnStatus);
    // The step index 0..30 nearest to level (dB); exactly halfway goes to the upper step.
    static qint16 FindLevelIndex(double level);

    qint16 LevelStep = 0;  // step index; the level shown is LevelStep - 30 dB
    qint16 OnStatus = 0;   // 0 off, 1 on

    QLineEdit* ValueBox() const { return m_text; }
    QWidget* SwitchImage() const { return m_image; }

signals:
    void Click(qint16 Value);    // event 1: the new OnStatus
    void Changed(qint16 Value);  // event 2: the new LevelStep

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowLevel();
    void Refuse();
    void EnterLevel();

    const KitEnv* m_env;
    QLineEdit* m_text = nullptr;
    QWidget* m_image = nullptr;
    bool m_dragging = false;
    double m_lastY = 0;
};

}  // namespace eqwizard
