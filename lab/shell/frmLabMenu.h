// The section picker of a station-bound user: the sections the user's station grants, one to pick.
#pragma once

#include <QWidget>

class QTableWidget;

namespace lab {

class frmLabMenu : public QWidget {
    Q_OBJECT
public:
    static frmLabMenu& instance();
    // Shows the picker to a station-bound user: the station becomes gstrUserStation, the grid is
    // filled for it and the picker comes to the front (at start-up and after an unlock).
    static void ShowForStation(const QString& station);

    QTableWidget* grdLabSections;

    // Fills the grid from Lab_GetUserRights with the station in gstrUserStation.
    void Form_Load();
    // A double-click or Enter: the section of the selected row becomes gstrUserSectionID and the
    // main window opens (at start-up it loads).
    void grdLabSections_Pick();
    // Esc: closes without a pick; at start-up no window is left and the program ends.
    void Form_Escape();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    frmLabMenu();
};

}  // namespace lab
