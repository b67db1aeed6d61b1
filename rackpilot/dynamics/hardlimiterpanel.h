// rackpilot/dynamics/hardlimiterpanel.h — HardLimiterPanel: the hard limiter of one output:
// level 32.0 .. 43.0 dBu in 0.5 dB steps (index 0..22), attack 10, 5 or 0 ms from a popup menu, and
// an LED.
#pragma once
#include <array>

#include "rackpilot/dynamics/levelfader.h"

class QAction;
class QMenu;
class FlatPushButton;
namespace Dynamics {
class LedPicture;
}

class HardLimiterPanel : public Dynamics::LevelFader {
    Q_OBJECT
public:
    explicit HardLimiterPanel(QWidget* parent = nullptr);

    void Initialize(qint16 tIDCode, qint16 idlang);
    // Level index 0..22 and attack index 0..2 (0 = 10 ms, 1 = 5 ms, 2 = 0 ms); values beyond
    // them show the nearest end.
    void Upload(quint8 tThr, quint8 tAtk);
    void ChangeLanguage(qint16 idlang);
    // LED picture 0 off, 1 magenta, 2 green, 3 red, 4 yellow; other values show the nearest.
    void VuMeter(int nLed);
    void Locked(bool tvisible, bool tEnabled);

    qint16 AttackIndex() const { return m_attack; }
    FlatPushButton* AttackBox() const { return m_attackBox; }
    QMenu* HLimMenu() const { return m_menu; }
    QAction* HLimMenuItem(int i) const { return m_items[i]; }
    int LedPicture() const;
    int LedPaints() const;  // times the LED picture was replaced

signals:
    void UpdateHardLimiter(qint16 tThr, qint16 tAtk);  // event 1

protected:
    double LevelValue(int index) const override { return index / 2.0 + 32; }
    void RaiseStep() override { RaiseLimiterChanged(); }

private:
    void RaiseLimiterChanged();
    void ShowAttack();
    void RefreshCaptions();
    void AttackBox_Click();
    void HLimMenuItem_Click(int Index);

    qint16 m_attack = 0;
    std::array<QString, 3> m_attackTexts;
    FlatPushButton* m_attackBox = nullptr;
    QMenu* m_menu = nullptr;
    std::array<QAction*, 3> m_items{};
    Dynamics::LedPicture* m_led = nullptr;
};
