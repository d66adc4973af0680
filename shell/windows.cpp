#include "shell/windows.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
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

void destroyIfClosedByItsBox(QWidget& window, const QCloseEvent& event)
{
    if (event.spontaneous() && event.isAccepted())
        window.deleteLater();
}

QLabel* centredLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // A text wider than its box, in a wider font than the window was drawn for,
    // widens the box about its centre instead of being cut off.
    QRect box = geometry;
    const int textWidth = label->fontMetrics().horizontalAdvance(text) + 2;
    if (textWidth > box.width())
        box = QRect(box.center().x() - textWidth / 2, box.top(), textWidth, box.height());
    label->setGeometry(box);
    return label;
}

void showError(QWidget* parent, const QString& message)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(questionTitle), message, QMessageBox::Ok, parent);
    box.exec();
}

bool askQuestion(QWidget* parent, const QString& question)
{
    QMessageBox box(QMessageBox::NoIcon, QString::fromLatin1(questionTitle), question, QMessageBox::Yes | QMessageBox::No, parent);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

} // namespace gravitix
