#pragma once

class QString;
class QWidget;

namespace gravitix {

// Places a window at the middle of its screen, by its size at that moment.
void centreOnScreen(QWidget& window);

// A question with Yes (the default) and No and the game's title; true only for Yes.
bool askQuestion(QWidget* parent, const QString& question);

// The title of every question and message box.
inline constexpr char questionTitle[] = "GRAVITIX";

} // namespace gravitix
