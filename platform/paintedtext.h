// platform/paintedtext.h — a control that paints its own texts tells what it paints: each text
// with its font, the rectangle and flags it is drawn with, and the space it must stay inside. The
// control draws from the same list, so what a reader (the tests' sweep) measures is what it draws.
#pragma once
#include <QFont>
#include <QRect>
#include <QString>
#include <vector>

namespace Platform {

struct PaintedText {
    QString Text;
    QFont Font;
    QRect Drawn;    // px in the control (a turned text: in the frame it reads in); the
                    // rectangle given to QPainter::drawText
    int Flags = 0;  // the alignment and text flags given with it
    QRect Space;    // px in the control; where the text must lie whole to be read
};

class PaintedTexts {
public:
    virtual ~PaintedTexts();
    // The texts the control paints now, shown or not.
    virtual std::vector<PaintedText> Texts() const = 0;
};

// Where the text's ink lies when drawn into t.Drawn with t.Flags, unclipped (outside t.Drawn when
// it does not fit); empty for an empty text. A pixel counts from minAlpha of coverage (1: the
// anti-aliased fringe too).
QRect InkRect(const PaintedText& t, int minAlpha = 128);
// The text lies whole inside its space (a pixel of rounding allowed).
bool Fits(const PaintedText& t);

}  // namespace Platform
