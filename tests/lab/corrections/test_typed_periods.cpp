// The request status browser's period typed key by key, as a clerk types it: the search runs over
// the dates typed, or the date is refused with a message that names what the box shows and nothing
// is searched.
#include "lab/corrections/frmRequestStatus.h"
#include "tests/lab/corrections/results_fixture.h"
#include "tests/support/typed_dates.h"
#include "tests/support/menu_window.h"

#include <QPushButton>

namespace correctionstest {
namespace {

using lab::frmRequestStatus;

TEST_F(ResultCorrectionsTest, TheRequestStatusSearchesThePeriodTypedOrNamesTheDateAndSearchesNothing) {
    frmRequestStatus& w = frmRequestStatus::instance();
    support::showAsMenuWindow(w);
    const QString today = conn->now().date().toString(QStringLiteral("MM/dd/yyyy"));
    for (int end = 0; end < 2; ++end) {
        lab::DateBox* box = end ? w.DTEndDate : w.dtStartDate;
        for (const auto& c : typeddates::table()) {
            SCOPED_TRACE(std::string(end ? "end: " : "start: ") + c.name);
            w.cmdToday_Click();  // both boxes on today
            conn->clearCommandLog();
            platform.dialogs().clearMessages();
            typeddates::type(box, c);
            EXPECT_EQ(box->text(), c.keys);
            w.cmdSearch->click();
            const auto searches = support::loggedCalls(conn, "Laboratory..Lab_RequestStatus");
            if (c.date) {
                EXPECT_TRUE(platform.dialogs().messages().empty());
                ASSERT_EQ(searches.size(), 1);
                const QString typed = c.date->toString(QStringLiteral("MM/dd/yyyy"));
                EXPECT_EQ(searches[0].params.value(0).toString(), end ? today : typed);
                EXPECT_EQ(searches[0].params.value(1).toString(), end ? typed : today);
            } else {
                EXPECT_TRUE(searches.isEmpty());
                ASSERT_EQ(platform.dialogs().messages().size(), 1u);
                EXPECT_EQ(platform.dialogs().lastMessage().prompt, typeddates::refusal(c));
                EXPECT_EQ(box->selectedText(), c.keys);
            }
        }
    }
    w.close();
}

}  // namespace
}  // namespace correctionstest
