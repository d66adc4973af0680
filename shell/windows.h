#pragma once

#include <Qt>

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QRect;
class QString;
class QWidget;

namespace gravitix {

// Only the close box destroys a window (the program's own buttons hide it), so
// that its next use creates it again, centred.
void destroyIfClosedByItsBox(QWidget& window, const QCloseEvent& event);

// For a window without a cancel button: Escape does nothing there. True when the
// key was Escape and has been let go.
bool letEscapeGo(QKeyEvent& event);

// Places a window at the middle of its screen, by its size at that moment.
void centreOnScreen(QWidget& window);

// A question with Yes (the default) and No and the game's title; true only for Yes.
bool askQuestion(QWidget* parent, const QString& question);

// An error message with only OK and the game's title.
void showError(QWidget* parent, const QString& message);

// A label with its text centred, named as the window's control.
QLabel* centredLabel(QWidget* parent, const char* name, const QString& text, const QRect& geometry);

// A small fixed window with a title and a close box, but no minimise or maximise button.
inline constexpr Qt::WindowFlags fixedDialogFlags =
    Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The title of every question and message box.
inline constexpr char questionTitle[] = "GRAVITIX";

} // namespace gravitix
