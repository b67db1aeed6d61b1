// eqwizard/widgets/levelbar.h — LevelBar: a 7-pixel level bar filling upwards,
// green up to -8 dB, orange up to -2 dB, red above; linear within 2 or 3 dB bands down to -35 dB
// and one 15 dB band down to -50 dB.
#pragma once
#include <QWidget>
#include <array>

#include "eqwizard/widgets/paintkit.h"

namespace eqwizard {

class LevelBar : public QWidget {
    Q_OBJECT
public:
    explicit LevelBar(QWidget* parent = nullptr);
    // Shows valdB (held to -60..0); the bar is drawn anew at every call.
    void printMeter(double valdB);

    // The buffer row a level reaches (row 0 at the bottom).
    int LevelToRow(double v) const;
    int BarHeight() const { return m_h; }
    int Bottom() const { return m_bottom; }
    int LevelRow(int k) const { return m_rows[k]; }  // R0 (0 dB) .. R12 (-35 dB)
    const PaintKit::DibSurface& Surface() const { return m_surface; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void RequestLayout();
    void InitMeter();
    void DrawBar(double v);

    bool m_geometryNeeded = false;
    int m_w = 7;
    int m_h = 0;
    int m_bottom = 0;
    double m_step = 0;
    std::array<int, 13> m_rows{};
    PaintKit::DibSurface m_surface;
};

}  // namespace eqwizard
