// The list of laboratory exams ("ItemsExamsList.RPT"): the active exams only, or all of them,
// previewed in the report viewer as often as the user asks.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace lab {

class frmItemsExams : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmItemsExams(QWidget* parent = nullptr);

    void Form_Load() override;
    bool Form_QueryUnload() override;

    // "A" for the active exams only, "B" for all.
    QString StatusLetter() const;
    void cmdLabExams_Click(int index);
    void optItem_Click(int index);

    QRadioButton* optItem[2];
    QLabel* lblLabExams[2];
    QPushButton* cmdLabExams[2];
};

}  // namespace lab
