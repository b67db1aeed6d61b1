// eqwizard/plotengine/bandlinehandles.h — BandLineHandles: the vertical line pairs on the design
// plot's frequency kinds that mark the smoothing band of the magnitude and of the phase and the
// correction range of each: kept on their frequencies through zooms and scale switches, shown
// from the rows, and their press, drag and release, which report the band's new edges.
#pragma once
#include <QObject>
#include <array>
#include <cmath>

class DesignHandleHost;
class VerticalDragLine;

class BandLineHandles : public QObject {
    Q_OBJECT
public:
    // The four pairs.
    enum Family { kSmoothMagn = 0, kSmoothPhase = 1, kCorrMagn = 2, kCorrPhase = 3 };
    using Pair = std::array<VerticalDragLine*, 2>;
    // Frequency of each line (Hz) by family; NaN where none is known.
    using Freqs = std::array<std::array<double, 2>, 4>;

    // host and the lines (children of its picture) are not owned and outlive this object.
    BandLineHandles(DesignHandleHost& host, std::array<Pair, 4> lines);

    VerticalDragLine* Line(int family, int i) const {
        return m_lines[std::size_t(family)][std::size_t(i)];
    }
    // Hidden at the top of the picture, half the lines' widths taken (the plot is initialised).
    void Reset();
    // Each line from its own top to the picture's bottom.
    void Layout(int picHeight);
    void ShowFamily(int family, bool shown);

    // What each line stands for at the current scale, the frequencies the placing members gave
    // (NaN once a line moved otherwise), and each line put back on its frequency.
    Freqs Frequencies() const;
    const Freqs& Given() const { return m_given; }
    void Place(const Freqs& freqs);

    // Smoothing (mode 0 magnitude, 1 phase) and correction range lines at their edges, on a kind
    // that shows them.
    void SetSmooth(qint16 mode, double start, double stop);
    void SetCorr(qint16 mode, double start, double stop);
    // The smoothing pairs shown on the kind of the grid they belong to (gridType 0 magnitude,
    // 1 phase) while a row of that grid is current.
    void ShowSmooth(bool fmode, qint16 gridType);
    void SetFocusSmooth(bool phase, qint16 Index);
    void LostFocusSmooth(bool phase);
    // The correction range of the kind shown, from the range boxes.
    void SetFocusCorr(bool phase);

    void Down(int family, qint16 Index, float mX);
    void Drag(int family, qint16 Index, float mX);
    void Up(int family);
    // A smoothing line of the magnitude or phase family is pressed and not yet released.
    bool SmoothHeld(bool phase) const { return m_smoothHeld[phase ? 1 : 0]; }

signals:
    void Moved(int family, double low, double high);  // Hz, whole
    void Released(int family);

private:
    float HalfWidth(int family) const { return family < 2 ? m_halfSmooth : m_halfCorr; }
    // Both lines of the magnitude family or of the phase one after it (mode 0, 1), on a kind
    // that shows that family.
    void SetEdges(int magnFamily, qint16 mode, double start, double stop);
    double Edge(int family, int i) const;
    void Move(int family, int i, double left);
    float HeldTwips(int family, qint16 Index) const;

    DesignHandleHost& m_host;
    std::array<Pair, 4> m_lines{};
    float m_halfSmooth = 8, m_halfCorr = 8;
    std::array<std::array<double, 2>, 4> m_left{};  // Left of each line, unrounded
    // How far each line stands left of where its line column would put it (pixels).
    std::array<std::array<int, 2>, 4> m_held{};
    Freqs m_given{{{NAN, NAN}, {NAN, NAN}, {NAN, NAN}, {NAN, NAN}}};
    // drag in progress
    float m_lastX = 0, m_linePos = 0;
    double m_low = 0, m_high = 0;
    std::array<bool, 2> m_smoothHeld{};
};
