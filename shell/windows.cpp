#include "shell/windows.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

namespace gravitix {

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    window.move(area.x() + area.width() / 2 - window.width() / 2, area.y() + area.height() / 2 - window.height() / 2);
}

bool askQuestion(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(questionTitle), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace gravitix
