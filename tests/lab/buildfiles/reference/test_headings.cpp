// Every build file window against the demo hospital: each grid and list it shows, the lists filled
// by the window's opening and by an exam looked up, reads its column headings whole. A shown column
// is at least as wide as its heading; a hidden one stays hidden.
#include "lab/buildfiles/catalogue/frmBuildInstrumentValues.h"
#include "lab/buildfiles/catalogue/frmBuildLabExams.h"
#include "lab/buildfiles/catalogue/frmBuildLabForms.h"
#include "lab/buildfiles/catalogue/frmBuildLabProfile.h"
#include "lab/buildfiles/catalogue/frmBuildLabSection.h"
#include "lab/buildfiles/catalogue/frmBuildSpecimenExam.h"
#include "lab/buildfiles/catalogue/frmBuildTAT.h"
#include "lab/buildfiles/catalogue/frmLaboratoryProfile.h"
#include "lab/buildfiles/reference/frmBuildAgeValues.h"
#include "lab/buildfiles/reference/frmBuildAntibiotic.h"
#include "lab/buildfiles/reference/frmDefaultPatho.h"
#include "lab/buildfiles/reference/frmBuildInterpretation.h"
#include "lab/buildfiles/reference/frmBuildLabExamReagents.h"
#include "lab/buildfiles/reference/frmBuildMedTech.h"
#include "lab/buildfiles/reference/frmBuildNormalValues.h"
#include "lab/buildfiles/reference/frmBuildReagentValues.h"
#include "lab/buildfiles/reference/frmBuildReagents.h"
#include "lab/buildfiles/reference/frmInterpretBuild.h"
#include "tests/lab/buildfiles/catalogue/catalogue_fixture.h"
#include "tests/support/menu_window.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

#include <functional>
#include <memory>

namespace {

// Fixture for the heading checks, with the shared catalogue fixture switched to the demo hospital
// data.
class BuildFileHeadings : public cataloguetest::CatalogueTest {
protected:
    // The flag is set before CatalogueTest::SetUp runs, so the base set-up already sees it; set
    // afterwards, the base set-up would have run with the flag's earlier value.
    void SetUp() override {
        demoHospital = true;
        CatalogueTest::SetUp();
    }

    // Each shown column with a heading, of every grid and list of the window, as "grid: heading";
    // those narrower than their heading's text go to `cut`.
    static void readHeadings(QWidget* window, QStringList& read, QStringList& cut) {
        // Headers are gathered from both kinds of view: every table view's horizontal header, but
        // a tree view's header only when it is not hidden. A tree that hides its header therefore
        // adds no columns.
        QList<QHeaderView*> headers;
        for (QTableView* t : window->findChildren<QTableView*>()) headers << t->horizontalHeader();
        for (QTreeView* t : window->findChildren<QTreeView*>())
            if (!t->isHeaderHidden()) headers << t->header();
        for (QHeaderView* h : headers) {
            // Each header is measured in its own font, because a header's font may differ from the
            // window's.
            const QFontMetrics metrics(h->font());
            for (int c = 0; c < h->count(); ++c) {
                const QString text = h->model()->headerData(c, Qt::Horizontal).toString();
                // Columns with no heading text, hidden columns and columns collapsed to width zero
                // are skipped. This keeps the rule that a hidden column stays hidden and is never
                // checked for width.
                if (text.isEmpty() || h->isSectionHidden(c) || h->sectionSize(c) == 0) continue;
                // Each entry is labelled with the view's object name (the header's parent), so a
                // failure names the grid, for example "grid: LabExamID".
                const QString name = h->parentWidget()->objectName() + QStringLiteral(": ") + text;
                read << name;
                // A column counts as cut only when its width is strictly below the heading's
                // horizontal advance. A 60-pixel column under a heading 72 pixels wide is recorded
                // as "grid: heading (60 < 72)", while equal widths pass.
                if (h->sectionSize(c) < metrics.horizontalAdvance(text))
                    cut << name + QStringLiteral(" (%1 < %2)").arg(h->sectionSize(c)).arg(metrics.horizontalAdvance(text));
            }
        }
    }

};

using Make = std::function<buildfile::BuildFileWindow*()>;
// One row of the window table: a label for failure traces, a factory for a new window, and an
// optional heading that must appear whole.
struct Case {
    const char* window;
    // The factory returns a new raw window, which each test hands at once to a unique_ptr that
    // deletes it.
    Make make;
    const char* heading;  // one heading the window must show whole ("" when none is fixed)
};

// Every build file window.
const std::vector<Case>& buildFileWindows() {
    // This function-local static is built on the first call and shared by both tests. Each factory
    // in it still builds a new window on every call.
    static const std::vector<Case> cases = {
        {"profiles", [] { return new lab::frmBuildLabProfile; }, "LabExamID"},
        {"instrument values", [] { return new lab::frmBuildInstrumentValues; }, "LabExamID"},
        {"sections", [] { return new lab::frmBuildLabSection; }, ""},
        {"age normal values", [] { return new lab::frmBuildAgeValues; }, "MaxValue"},
        {"normal values", [] { return new lab::frmBuildNormalValues; }, "Minimum Value"},
        {"reagent normal values", [] { return new lab::frmBuildReagentValues; }, "FemaleMaxValue"},
        {"interpretations", [] { return new lab::frmBuildInterpretation; }, ""},
        {"exam reagents", [] { return new lab::frmBuildLabExamReagents; }, ""},
        {"machine reagents", [] { return new lab::frmBuildReagents; }, ""},
        {"medical technologists", [] { return new lab::frmBuildMedTech; }, ""},
        {"antibiotics", [] { return new lab::frmBuildAntibiotic; }, ""},
        {"bacteria", [] { return new lab::frmBuildBacteria; }, ""},
        {"interpretation tables", [] { return new lab::frmInterpretBuild; }, ""},
        {"exam profile entry", [] { return new lab::frmLaboratoryProfile; }, ""},
        {"specimens", [] { return new lab::frmBuildSpecimenExam; }, ""},
        {"result forms", [] { return new lab::frmBuildLabForms; }, ""},
        {"exams", [] { return new lab::frmBuildLabExams; }, ""},
        {"turnaround times", [] { return new lab::frmBuildTAT; }, ""},
        {"default pathologist", [] { return new lab::frmDefaultPatho; }, ""},
    };
    return cases;
}

// For each window, the test opens it with build-file access and reads its headings. If the window
// has an enabled exam box, it then looks up an exam and reads again, so lists that fill only after
// a look-up are checked too.
TEST_F(BuildFileHeadings, EveryShownColumnIsAtLeastAsWideAsItsHeading) {
    const std::vector<Case>& cases = buildFileWindows();
    for (const Case& c : cases) {
        // One test walks every window, so the trace labels each failure with the window it came
        // from.
        SCOPED_TRACE(c.window);
        // Queued look-up answers are cleared so that one left unused by the previous window is not
        // taken by this one.
        labSearch->answers.clear();
        std::unique_ptr<buildfile::BuildFileWindow> w(c.make());
        // Access is granted before the window is shown, so the window opens with the grant already
        // in place.
        lab::GrantWindow(w.get(), {QStringLiteral("3"), QStringLiteral("6"), QStringLiteral("Build File Access Check"),
                                   user->employeeCode, user->employeeCode});
        support::showAsMenuWindow(*w);
        // Work queued by showing the window runs here, before the headings are read.
        QCoreApplication::processEvents();
        QStringList read, cut;
        readHeadings(w.get(), read, cut);

        // An exam looked up as a user does it fills the exam's lists.
        if (auto* examId = w->findChild<QLineEdit*>(QStringLiteral("txtExamID")); examId && examId->isEnabled()) {
            // Two answers are queued for the look-up that Return sets off: the exam record first,
            // then a record with its value type, form type and description.
            labSearch->answers.push_back(sharedtest::record({{"LabExamID", "2001"}, {"LabExam", "FASTING BLOOD SUGAR"}}));
            labSearch->answers.push_back(sharedtest::record(
                {{"Code", "1"}, {"ValueType", "N"}, {"FormType", "S"}, {"Description", "NUMERIC, SINGLE RESULT"}}));
            examId->setText(QStringLiteral("2001"));
            cataloguetest::pressKey(examId, Qt::Key_Return);
            QCoreApplication::processEvents();
            // Headings are read again into the same lists. A heading shown both before and after
            // the look-up appears twice in `read`, and a column cut at either time is reported.
            readHeadings(w.get(), read, cut);
        }
        // On failure, the message lists every cut column with its width and its heading's width.
        EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral("; ")).toStdString();
        // An empty heading means none is required; `*c.heading` is false for "".
        if (*c.heading) {
            // The match is on the ": heading" suffix, so any grid may show it; "grid: MaxValue"
            // satisfies "MaxValue".
            EXPECT_TRUE(std::any_of(read.begin(), read.end(),
                                    [&](const QString& r) { return r.endsWith(QStringLiteral(": ") + c.heading); }))
                << c.heading << " is not among " << read.join(QStringLiteral(", ")).toStdString();
        }
        // The window is hidden before the unique_ptr deletes it at the end of the iteration.
        w->hide();
    }
}

// A workstation may give the header's font any width: the title of each window's header band stands
// whole inside its window, uncovered by what stands beside it (the close button), also in a font a
// quarter wider than this machine's.
TEST_F(BuildFileHeadings, EveryHeaderTitleStandsWholeInItsWindowWhateverItsFont) {
    // Each window is built twice: once with normal letter spacing and once with spacing at 125
    // percent, which widens the title text.
    for (const Case& c : buildFileWindows()) {
        for (const int spacing : {100, 125}) {
            SCOPED_TRACE(std::string(c.window) + ", letters at " + std::to_string(spacing) + "%");
            std::unique_ptr<buildfile::BuildFileWindow> w(c.make());
            // Only windows whose label lblHeader(0) sits in a widget named fraHeader are checked;
            // any other window skips both spacings.
            QLabel* title = w->findChild<QLabel*>(QStringLiteral("lblHeader(0)"));
            if (!title || title->parentWidget()->objectName() != QLatin1String("fraHeader")) continue;
            QFont wider = title->font();
            // The spacing is set before the window is shown, so the layout that runs when the
            // window is shown works with the wider text.
            wider.setLetterSpacing(QFont::PercentageSpacing, spacing);
            title->setFont(wider);
            support::showAsMenuWindow(*w);
            QCoreApplication::processEvents();
            const QFontMetrics metrics(title->font());
            // `need` is the title's width in its current font. `text` is the rectangle the title
            // would fill, starting at the label's content corner, in window coordinates.
            const int need = metrics.horizontalAdvance(title->text());
            const QRect text(title->mapTo(w.get(), title->contentsRect().topLeft()), QSize(need, metrics.height()));
            // The label's own content area must hold the whole text.
            EXPECT_LE(need, title->contentsRect().width()) << title->text().toStdString();
            EXPECT_TRUE(w->rect().contains(text)) << "the title " << text.x() << ".." << text.right() << " in a window "
                                                  << w->width() << " wide";
            const QWidget* band = title->parentWidget();
            // The band's rectangle is mapped into window coordinates before the check, so it is
            // compared in the same frame as `text`.
            EXPECT_TRUE(QRect(band->mapTo(w.get(), QPoint(0, 0)), band->size()).contains(text));
            // Only direct children of the band are checked. The title itself, hidden widgets and
            // other lblHeader labels are exempt from the overlap check.
            for (const QWidget* beside : band->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (beside == title || beside->isHidden() || beside->objectName().startsWith(QLatin1String("lblHeader"))) continue;
                EXPECT_FALSE(QRect(beside->mapTo(w.get(), QPoint(0, 0)), beside->size()).intersects(text))
                    << beside->objectName().toStdString() << " covers the title";
            }
            w->hide();
        }
    }
}

}  // namespace
