// "Form1": a person's urinalysis results as the tabular query gives them, and the same cells turned
// on their side. Nothing in the program opens it.
#pragma once

#include <QDialog>

class QTableWidget;

namespace lab {

class frmTabularResult : public QDialog {
    Q_OBJECT
public:
    frmTabularResult();
    // Runs the tabular query and fills both grids. Errors reach the caller.
    void Form_Load();

    // Both grids in the laboratory's counting: row 0 and column 0 are the fixed ones.
    QTableWidget* MSHFlexGrid1 = nullptr;
    QTableWidget* MSHFlexGrid2 = nullptr;

    // The hospital number and exam code the query is run for: a demo patient's urinalysis.
    static constexpr const char* kHospitalNumber = "0010009";
    static constexpr const char* kExamCode = "URI";
};

}  // namespace lab
