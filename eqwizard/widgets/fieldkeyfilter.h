// eqwizard/widgets/fieldkeyfilter.h — the key filter of the kit's numeric text fields: digits,
// signs and editing keys pass; "." and "," become the decimal separator (when decimals are
// allowed); Enter reports the trimmed text; any other key is reported and undone by putting the
// field's stored text back.
#pragma once
#include <QObject>
#include <functional>

#include "common/widgets/numerickeyfilter.h"
#include "eqwizard/widgets/kitenv.h"

class QLineEdit;

namespace eqwizard {

class FieldKeyFilter : public QObject {
    Q_OBJECT
public:
    // stored: the field's last text set by the host; decimals: read at each key.
    FieldKeyFilter(QLineEdit* box, const KitEnv* env, std::function<QString()> stored,
                   const bool* decimals);
    void SetActive(bool on) { m_active = on; }

signals:
    void KeyPress(const QString& Value);  // Enter: the trimmed text; a refused key: that key

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_box;
    const KitEnv* m_env;
    std::function<QString()> m_stored;
    const bool* m_decimals;
    bool m_active = true;
};

}  // namespace eqwizard
