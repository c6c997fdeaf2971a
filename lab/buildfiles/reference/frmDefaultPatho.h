// The days of the week on which a pathologist is the laboratory's default pathologist: the
// pathologist found by name, his stored days ticked and his scanned signature shown when the
// program's Pictures folder holds one; the ticked days saved unless another pathologist holds one.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QListWidget;
class QPushButton;

namespace lab {

class frmDefaultPatho : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmDefaultPatho(QWidget* parent = nullptr);

    void Form_Load() override;

    // The weekdays, Sunday first, with their codes "1" to "7".
    static const QVector<QPair<QString, QString>>& Weekdays();
    // The ticked days, in list order, each preceded by a bar: codes ("|2|4") and names.
    QString CodesText() const;
    QString NamesText() const;
    // The picture file of the chosen doctor: Pictures under the program's folder, then the doctor
    // box's text, the code and ".jpg"; empty when that is not a plain file name (the doctor's name
    // comes from his record and may hold "../").
    QString SignaturePath() const;

    void LoadSchedule(const QString& doctorCode);
    bool IsScheduleTaken(const QString& codes);
    void txtDoctor_Enter();
    void cmdAddPicture_Click();
    void cmdSave_Click();

    bool isTicked(int position) const;
    void setTicked(int position, bool on);
    bool hasPicture() const;

    QLineEdit *txtDoctor, *txtDoctorID;
    QListWidget* lstDate;
    QLabel* imgPhoto;
    QPushButton *cmdAddPicture, *cmdSave, *cmdClose;

private:
    QString m_picturePath;
};

}  // namespace lab
