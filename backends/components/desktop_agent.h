// The desktop agent's stand-in: each character is a small notice balloon at the bottom of the
// screen that shows the character's name and what it last said. Animations are named, not drawn.
#pragma once

#include "platform/components.h"

#include <QFrame>
#include <QMap>
#include <QPointer>

#include <memory>

class QLabel;

namespace components {

class NoticeBalloon : public QFrame {
    Q_OBJECT
public:
    explicit NoticeBalloon(const QString& characterId);
    QString characterId() const { return m_id; }
    QString spokenText() const;
    QString lastAnimation() const { return m_animation; }
    void setAnimation(const QString& name) { m_animation = name; }
    void say(const QString& text);
    std::function<void()> onDoubleClick;

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QString m_id;
    QString m_animation;
    QLabel* m_name;
    QLabel* m_text;
};

class BalloonAgent : public platform::DesktopAgent {
public:
    ~BalloonAgent() override;
    // The character file must exist and be readable; its first line names the character.
    void Load(const QString& characterId, const QString& filePath) override;
    platform::AgentCharacter* Character(const QString& characterId) override;
    void setDblClickHandler(DblClickHandler handler) override { m_handler = std::move(handler); }

private:
    class Balloon;
    QMap<QString, std::shared_ptr<Balloon>> m_characters;
    DblClickHandler m_handler;
};

}  // namespace components
