#include "platform/textlines.h"

namespace Platform {
namespace {

template <typename Text, typename List>
List Split(const Text& text) {
    List lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n') continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
        start = i + 1;
    }
    if (start < text.size()) lines.append(text.mid(start));
    return lines;
}

}  // namespace

QList<QByteArray> SplitLines(const QByteArray& text) {
    return Split<QByteArray, QList<QByteArray>>(text);
}

QStringList SplitLines(const QString& text) { return Split<QString, QStringList>(text); }

bool ForEachLine(QByteArrayView text, const std::function<bool(QByteArrayView)>& line) {
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        if (!line(text.sliced(start, i - start))) return false;
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    return start >= text.size() || line(text.sliced(start));
}

}  // namespace Platform
