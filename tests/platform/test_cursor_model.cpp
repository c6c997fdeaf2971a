// A list's model whose read fails while its owner lets go of it: the failure's handler (a box, in
// the program, under which another user's unlock ends the window's work) runs with the model still
// there, and it is freed once that read is over, however it was owned.
#include "platform/cursor_model.h"
#include "tests/support/scripted_connection.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QPointer>

#include <memory>

namespace {

using support::BreaksAfter;

TEST(CursorModel, AModelLetGoOfUnderItsFailuresHandlerOutlivesTheRead) {
    for (const bool ownedByParent : {false, true}) {
        SCOPED_TRACE(ownedByParent ? "a parent" : "its own pointer");
        auto parent = std::make_unique<QObject>();
        std::unique_ptr<platform::CursorModel> owned;
        auto* model = new platform::CursorModel(std::make_unique<BreaksAfter>(3), {"Code"}, {"Code"},
                                                ownedByParent ? parent.get() : nullptr);
        if (!ownedByParent) owned.reset(model);
        const QPointer<platform::CursorModel> watched(model);
        bool thereUnderTheHandler = false;
        QString told;
        model->setFailureHandler([&, said = QStringLiteral("told: ")](const QString& description) {
            // The owner lets go of the model, as a window's does when its work ends under the box.
            if (ownedByParent) parent.reset();
            else owned.reset();
            thereUnderTheHandler = !watched.isNull();
            // The handler goes on with what it holds.
            told = said + description;
        });
        EXPECT_EQ(model->fetch(10), 3);
        EXPECT_TRUE(thereUnderTheHandler);
        EXPECT_EQ(told, QStringLiteral("told: connection lost"));
        // Freed once the read was over.
        EXPECT_TRUE(watched.isNull());
    }
}

}  // namespace
