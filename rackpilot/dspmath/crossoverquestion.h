// rackpilot/dspmath/crossoverquestion.h — CrossoverQuestion: the question before an output's
// crossover mode changes. Its switch is the edit window's DialogChoices::WarningNoShow (kept until
// the program restarts).
#pragma once
#include "common/widgets/askagaindialog.h"
#include "rackpilot/link/languagetable.h"

class CrossoverQuestion : public AskAgainDialog {
    Q_OBJECT
public:
    // Captions from table; the check box shows and sets warningNoShow.
    CrossoverQuestion(qint16& warningNoShow, const LanguageTable::Table& table,
                      QWidget* parent = nullptr);
};
