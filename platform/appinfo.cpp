/*
 * Gives the programs their version string, their answer to the help and version options, and a
 * window icon drawn in code. HandleInfoOptions parses the raw command line and sends its text
 * through Print, using AppVersion for the version line. AppIcon collects one PaintIcon picture per
 * size.
 */
#include "platform/appinfo.h"

#include <QCommandLineParser>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <cstdio>

#ifndef RACKLINE_VERSION
#error "RACKLINE_VERSION comes from the root CMakeLists.txt"
#endif

namespace Platform {
namespace {

void Print(const QString& text) {
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

// The picture of packaging/rackpilot.svg on its 64 x 64 grid: a dark rounded square holding
// three rack units, each with an amber lamp and a level bar.
QPixmap PaintIcon(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // From here on coordinates are grid units: at size 16 the factor is 0.25, so the 60-unit
    // square becomes 15 pixels wide.
    p.scale(size / 64.0, size / 64.0);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x18, 0x18, 0x1a));
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 10, 10);
    const double bars[3] = {24, 18, 12};
    for (int i = 0; i < 3; ++i) {
        // Units start at 12, 27 and 42; each is 11 high, which leaves gaps of 4.
        const double y = 12 + 15 * i;
        p.setBrush(QColor(0x3a, 0x3a, 0x3e));
        p.drawRoundedRect(QRectF(10, y, 44, 11), 2, 2);
        p.setBrush(QColor(0xfa, 0xa0, 0x1c));
        p.drawEllipse(QPointF(16, y + 5.5), 2.5, 2.5);
        p.setBrush(QColor(0xc0, 0xc0, 0xc0));
        p.drawRect(QRectF(24, y + 4, bars[i], 3));
    }
    return pixmap;
}

}  // namespace

QString AppVersion() { return QStringLiteral(RACKLINE_VERSION); }

std::optional<int> HandleInfoOptions(int argc, char** argv, const QString& program,
                                     const QString& description) {
    QStringList args;
    // The parser expects the program name as the first entry, so argv[0] is kept.
    for (int i = 0; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    QCommandLineParser parser;
    parser.setApplicationDescription(description);
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Displays the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    // An unknown option makes the parse fail, even next to --help; plain positional arguments pass
    // and reach the last return.
    if (!parser.parse(args)) return std::nullopt;  // not ours: the program's own arguments
    if (parser.isSet(help)) {
        QString text = parser.helpText();
        const qsizetype firstLineEnd = text.indexOf(QLatin1Char('\n'));
        // Replaces the parser's own usage line but keeps its line break. Help is tested first, so
        // it wins when both options are given.
        text.replace(0, firstLineEnd, QStringLiteral("Usage: %1 [options]").arg(program));
        Print(text);
        return 0;
    }
    if (parser.isSet(version)) {
        Print(program + QLatin1Char(' ') + AppVersion() + QLatin1Char('\n'));
        return 0;
    }
    return std::nullopt;
}

QIcon AppIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128, 256}) icon.addPixmap(PaintIcon(size));
    return icon;
}

}  // namespace Platform
