// The laboratory's medical technologists: the active ones listed, one looked up by name, added by
// employee code (the names come from the employee master), edited, given a scanned signature that
// is stored in the database as bytes and shown from them, and deactivated (the row and signature
// stay for the results the technologist signed; the list no longer shows him).
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

#include <QByteArray>

class QFrame;
class QGroupBox;
class QPushButton;

namespace lab {

class frmBuildMedTech : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildMedTech(QWidget* parent = nullptr);

    void Form_Load() override;

    // The stored signature of the technologist of that code: its bytes, empty when there is none.
    static QByteArray ViewFromDB(const QString& code);

    void LoadMedTechList();
    bool IsNewMedTechID(const QString& code);
    void ShowSignatureImage();
    void FindMedTech(const QString& text);
    void CancelAction();
    void grdMedtech_Click();
    void txtMedID_Enter();
    void txtInitial_Validate();
    void txtSearch_Change();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdSave_Click();
    void cmdDelete_Click();
    void cmdGetSignature_Click();

    const QString& mode() const { return m_mode; }
    bool pictureChosen() const { return m_pictureChosen; }
    // The picture on screen (null when none).
    bool hasPicture() const;

    QLineEdit* txtSearch;
    QGroupBox *fraProfileList, *fraFormat;
    QTableWidget* grdMedtech;
    QLineEdit *txtMedID, *txtLastName, *txtFirstName, *txtMiddleName, *txtLicenseNum, *txtInitial;
    QPushButton* cmdGetSignature;
    QFrame* Lumivard1;
    QLabel* imgPhoto;
    QPushButton *cmdAdd, *cmdEdit, *cmdDelete, *cmdSave, *cmdCancel, *cmdExit;

private:
    QVector<QLineEdit*> boxes() const;
    void emptyBoxes();
    void clearPicture();
    void storeWithSignature(const QString& mode, const QString& code, const QByteArray& signature);

    QString m_mode;
    bool m_pictureChosen = false;
    QString m_chosenFile;   // what the file dialog returned last
    QString m_picturePath;  // the remembered picture path
};

}  // namespace lab
