// eqwizard/app/processingimage.h — ImageProcessing, the wizard's busy picture: frame 0 is the idle
// picture, frames 1..8 turn a mark around a ring while the engine computes.
#pragma once
#include <QWidget>

namespace eqwizard {

class ProcessingImage : public QWidget {
    Q_OBJECT
public:
    explicit ProcessingImage(QWidget* parent = nullptr);
    // 0..8; others are ignored.
    void ShowFrame(int frame);
    int Frame() const { return m_frame; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int m_frame = 0;
};

}  // namespace eqwizard
