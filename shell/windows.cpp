#include "shell/windows.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QWindow>
#include <QWidget>

namespace gravitix {

namespace {

// The frame that the window manager put around the last window of the program
// it framed: a window not yet framed is centred as if it were to get the same.
QMargins lastFrame;

// Places the window so that its outer box, frame included, is at the middle of its screen.
void placeCentred(QWidget& window, const QMargins& frame)
{
    const QScreen* screen = window.screen();
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    const QRect area = screen->geometry();
    const QSize outer = window.size().grownBy(frame);
    const QPoint outerTopLeft(area.x() + area.width() / 2 - outer.width() / 2, area.y() + area.height() / 2 - outer.height() / 2);
    // The geometry is the inside of the frame, whatever Qt believes the frame to be so far.
    window.setGeometry(QRect(outerTopLeft + QPoint(frame.left(), frame.top()), window.size()));
}

// Qt learns the frame only once the window manager has framed the shown window:
// this watches a freshly centred window until then and centres it once more
// if its frame is not the one it was centred with. A window that has been
// shown and hidden again keeps its place, even where its frame never showed.
class FrameWatch final : public QObject {
public:
    FrameWatch(QWidget& window, const QMargins& assumed) : QObject(&window), window(window), assumed(assumed)
    {
        window.installEventFilter(this);
        if (window.isVisible())
            watchShown();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == &window && !shown) {
                // Another window may have shown its frame since this one was centred.
                if (lastFrame != assumed) {
                    assumed = lastFrame;
                    placeCentred(window, assumed);
                }
                watchShown();
            }
            break;
        case QEvent::Expose:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate:
            if (shown)
                checkFrame();
            break;
        case QEvent::Hide:
            if (watched == &window && shown)
                finish();
            break;
        default: break;
        }
        return false;
    }

private:
    void watchShown()
    {
        shown = true;
        // Expose reaches the native window, not the widget.
        if (QWindow* handle = window.windowHandle())
            handle->installEventFilter(this);
    }

    void checkFrame()
    {
        // The window manager maps the window once it has framed it; before that, Qt may
        // measure the frame from a frame window not yet grown to size.
        const QWindow* handle = window.windowHandle();
        if (handle == nullptr || !handle->isExposed())
            return;
        const QMargins frame = handle->frameMargins();
        // Without a window manager there is no frame, and the window stays where it was put.
        if (frame.isNull() || frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0)
            return;
        lastFrame = frame;
        if (frame != assumed)
            placeCentred(window, frame);
        finish();
    }

    void finish()
    {
        shown = false;
        window.removeEventFilter(this);
        if (QWindow* handle = window.windowHandle())
            handle->removeEventFilter(this);
        deleteLater();
    }

    QWidget& window;
    QMargins assumed;
    bool shown = false;
};

} // namespace

void centreOnScreen(QWidget& window)
{
    // Centred afresh, the window forgets an earlier watch (findChild would need a meta-object).
    for (QObject* child : window.children()) {
        if (auto* watch = dynamic_cast<FrameWatch*>(child)) {
            delete watch;
            break;
        }
    }
    const QWindow* handle = window.windowHandle();
    const QMargins shownFrame = window.isVisible() && handle != nullptr ? handle->frameMargins() : QMargins();
    if (!shownFrame.isNull()) {
        placeCentred(window, shownFrame);
        return;
    }
    placeCentred(window, lastFrame);
    new FrameWatch(window, lastFrame);
}

bool letEscapeGo(QKeyEvent& event)
{
    if (event.key() != Qt::Key_Escape)
        return false;
    event.ignore();
    return true;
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
