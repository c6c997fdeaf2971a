// One stored picture of a printed result form under a heading, to show what a result format looks
// like on paper. The caller sets Title and Code, then shows the window; both take effect when it
// loads. The pictures are the program's own resources, numbered 5, 12, 25, 32 and 45.
#pragma once

#include "lab/buildfiles/catalogue/BuildFileWindow.h"

class QLabel;
class QPushButton;

namespace lab {

class frmBuildLabForms_View : public buildfile::BuildFileWindow {
    Q_OBJECT
public:
    explicit frmBuildLabForms_View(QWidget* parent = nullptr);

    void setTitle(const QString& title) { m_title = title; }
    void setCode(qint16 code) { m_code = code; }
    // The resource path of a picture number ("" for 0).
    static QString picturePath(int code);

    void Form_Load() override;

    QLabel* lblHeader;
    QLabel* imgFormat;
    QPushButton* cmdClose;

private:
    QString m_title;
    qint16 m_code = 0;
    bool m_shadowed = false;
};

}  // namespace lab
