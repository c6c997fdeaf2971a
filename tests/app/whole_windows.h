// What a user sees of a shown window, checked the way he reads it: the faults of each window opened,
// one line each ("frmX grdList column 3 "Name": "DELA CRUZ, JUAN" needs 131 px, has 90"). The window's
// title and its access keys are checked too: Alt and a letter that two controls shown together
// answer picks neither of them.
#pragma once

#include <QSet>
#include <QStringList>

class QWidget;

namespace wholewindows {

class Inspector {
public:
    // Lays the shown window out, then notes everything of it that is cut, covered or off the screen.
    void inspect(QWidget* window);
    QStringList faults() const { return m_faults; }
    // The class names of the windows inspected, in order.
    QStringList inspected() const { return m_inspected; }

private:
    // Two controls that can show at once with the same access key (Alt and a letter).
    void inspectAccessKeys(QWidget* window);
    void fault(QWidget* window, QWidget* w, const QString& what);
    QStringList m_faults;
    QStringList m_inspected;
};

}  // namespace wholewindows
