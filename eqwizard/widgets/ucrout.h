// eqwizard/widgets/ucrout.h — UCRout: a routing cell with a gain: an on/off picture and a level
// box showing -30..0 dB in 1 dB steps, changed by dragging over the box or by a typed level.
#pragma once
#include <QWidget>

#include "eqwizard/widgets/kitenv.h"

class QLineEdit;

namespace eqwizard {

class UCRout : public QWidget {
    Q_OBJECT
public:
    explicit UCRout(const KitEnv* env, QWidget* parent = nullptr);
    // Neither raises an event nor checks the range.
    void Inizialize(qint16 tucValue, qint16 tucStatus);
    void SetValues(qint16 tucValue, qint16 tucStatus);
    // The step index 0..30 nearest to level (dB); exactly halfway goes to the upper step.
    static qint16 FindLevelIndex(double level);

    qint16 ucValue = 0;   // step index; the level shown is ucValue - 30 dB
    qint16 ucStatus = 0;  // 0 off, 1 on

    QLineEdit* Text1() const { return m_text; }
    QWidget* Image1() const { return m_image; }

signals:
    void Click(qint16 Value);    // event 1: the new ucStatus
    void Changed(qint16 Value);  // event 2: the new ucValue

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
