/*
 * Shows each loaded desktop-agent character as a frameless, always-on-top tool window near the
 * bottom of the primary screen. BalloonAgent::Load checks that the character file opens, wraps a
 * new NoticeBalloon in the private Balloon character and keys it by id, and Character hands back
 * that wrapper. Speak and setLeft place the balloon again, because its size follows its text. A
 * double click on a balloon reaches the agent's handler through platform::runInSession.
 */
#include "backends/components/desktop_agent.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include <stdexcept>

namespace components {

NoticeBalloon::NoticeBalloon(const QString& characterId)
    : QFrame(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_id(characterId) {
    setObjectName(QStringLiteral("agent:") + characterId);
    // Showing a balloon leaves keyboard focus with whatever window the user is typing in.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFrameShape(QFrame::Box);
    setStyleSheet(QStringLiteral("QFrame { background-color: #ffffe1; border: 1px solid #808080; border-radius: 6px; }"
                                 "QLabel { border: none; }"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 6, 10, 8);
    m_name = new QLabel(characterId, this);
    QFont bold = m_name->font();
    bold.setBold(true);
    m_name->setFont(bold);
    m_text = new QLabel(this);
    m_text->setObjectName(QStringLiteral("spokenText"));
    m_text->setWordWrap(true);
    m_text->setMinimumWidth(220);
    layout->addWidget(m_name);
    layout->addWidget(m_text);
}

QString NoticeBalloon::spokenText() const { return m_text->text(); }

void NoticeBalloon::say(const QString& text) {
    m_text->setText(text);
    adjustSize();
}

void NoticeBalloon::mouseDoubleClickEvent(QMouseEvent* event) {
    QFrame::mouseDoubleClickEvent(event);
    // What the double click does is a user action of its own (the program opens a window from it).
    if (onDoubleClick) platform::runInSession(onDoubleClick);
}

class BalloonAgent::Balloon : public platform::AgentCharacter {
public:
    explicit Balloon(const QString& id) : balloon(new NoticeBalloon(id)) {}
    // The frame has no parent, so the Balloon deletes it; if the widget is already gone, the
    // QPointer gives null and the delete does nothing.
    ~Balloon() override { delete balloon.data(); }
    void Show() override {
        place();
        balloon->show();
        balloon->raise();
    }
    void Hide() override { balloon->hide(); }
    void setLeft(int x) override {
        left = x;
        place();
    }
    void setSoundEffectsOn(bool) override {}
    void Play(const QString& animation) override { balloon->setAnimation(animation); }
    void Speak(const QString& text) override {
        balloon->say(text);
        place();
    }
    void MoveTo(int x, int y) override { balloon->move(x, y); }
    void setIdleOn(bool) override {}

    QPointer<NoticeBalloon> balloon;
    int left = 0;

private:
    // Above the bottom edge of the screen, at the character's left position.
    void place() {
        const QScreen* screen = QApplication::primaryScreen();
        const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
        // Resized first so that the height below is that of the current text.
        balloon->adjustSize();
        // Example: with the fallback area (bottom 1023) and an 80-pixel balloon, the top lands at
        // 1023 - 80 - 60 = 883.
        balloon->move(area.left() + left, area.bottom() - balloon->height() - 60);
    }
};

BalloonAgent::~BalloonAgent() = default;

void BalloonAgent::Load(const QString& characterId, const QString& filePath) {
    QFile file(filePath);
    // The file is only opened here; nothing in it is read.
    if (!file.open(QIODevice::ReadOnly)) throw std::runtime_error(("cannot read the character file " + filePath).toStdString());
    auto character = std::make_shared<Balloon>(characterId);
    // The handler is read when the click comes, so one set after Load still applies.
    character->balloon->onDoubleClick = [this, characterId] {
        if (m_handler) m_handler(characterId, 1, 0, 0, 0);
    };
    // Loading an id again replaces its entry, and dropping the old Balloon deletes its window.
    m_characters.insert(characterId, character);
}

platform::AgentCharacter* BalloonAgent::Character(const QString& characterId) {
    auto it = m_characters.find(characterId);
    // Null for an id that was never loaded.
    return it == m_characters.end() ? nullptr : it->get();
}

}  // namespace components
