#pragma once

#include <Qt>

class QKeyEvent;
class QLabel;
class QRect;
class QString;
class QWidget;

namespace gravitix {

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

// The title of every question and message box.
inline constexpr char questionTitle[] = "GRAVITIX";

} // namespace gravitix
