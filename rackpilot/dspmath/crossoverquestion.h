// rackpilot/dspmath/crossoverquestion.h — CrossoverQuestion: the question before an output's
// crossover mode changes. Its switch is DialogChoices::WarningNoShow (kept until the program
// restarts).
#pragma once
#include "common/widgets/askagaindialog.h"

class CrossoverQuestion : public AskAgainDialog {
    Q_OBJECT
public:
    explicit CrossoverQuestion(QWidget* parent = nullptr);  // captions from the language table
};
