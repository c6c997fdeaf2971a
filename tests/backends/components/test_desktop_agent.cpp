// The desktop agent's stand-in: a character is a notice balloon that shows what it last said.
#include "backends/components/desktop_agent.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>

namespace {

TEST(BalloonAgent, CharactersShowWhatTheySayAndAnswerADoubleClick) {
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("Bonzi.acs"));
    // The file is written before Load, since Load needs a file at that path; Merlin's file is
    // never created.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Bonzi\n");
    f.close();

    components::BalloonAgent agent;
    // Loading from a path with no file throws std::runtime_error and leaves no character under
    // that id, as the next check confirms.
    EXPECT_THROW(agent.Load(QStringLiteral("Merlin"), folder.filePath(QStringLiteral("Merlin.acs"))), std::runtime_error);
    EXPECT_EQ(agent.Character(QStringLiteral("Merlin")), nullptr);
    agent.Load(QStringLiteral("Bonzi"), file);
    platform::AgentCharacter* bonzi = agent.Character(QStringLiteral("Bonzi"));
    ASSERT_NE(bonzi, nullptr);
    QStringList clicked;
    // The handler keeps only the character's id and ignores the four int arguments.
    agent.setDblClickHandler([&](const QString& id, int, int, int, int) { clicked << id; });

    bonzi->Show();
    bonzi->setLeft(600);
    bonzi->Play(QStringLiteral("Greet"));
    bonzi->Speak(QStringLiteral("You have pending inpatient requests!"));
    // The balloon is found by the object name "agent:" plus the id; if none matches, the lambda
    // returns null and the ASSERT below stops the test.
    auto* balloon = qobject_cast<components::NoticeBalloon*>(
        [&]() -> QWidget* {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == QLatin1String("agent:Bonzi")) return w;
            return nullptr;
        }());
    ASSERT_NE(balloon, nullptr);
    EXPECT_TRUE(balloon->isVisible());
    EXPECT_EQ(balloon->spokenText(), QStringLiteral("You have pending inpatient requests!"));
    EXPECT_EQ(balloon->lastAnimation(), QStringLiteral("Greet"));

    // A double click inside the balloon should call the handler exactly once, with the id "Bonzi".
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(balloon, &dbl);
    EXPECT_EQ(clicked, QStringList{QStringLiteral("Bonzi")});
    bonzi->Hide();
    EXPECT_FALSE(balloon->isVisible());
}

}  // namespace
