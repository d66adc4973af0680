#pragma once

#include "shell/fixeddialog.h"

#include <QString>

class QPushButton;
class QTreeWidget;

namespace gravitix {

class Session;

// "Gravitix Games": the table's games and the last hundred recordings, newest
// first, with their date, score, pieces, length and place in the table; a game
// is watched, taken over from its start, exported as a moving picture, or
// deleted (not a game of the table, nor one being played, here or in another
// copy, which is marked "playing"). Watching and taking over start another
// copy of the program, so that a game being played here goes on.
class FrmGames : public FixedDialog {
    Q_OBJECT

public:
    FrmGames(Session& session, QWidget* parent = nullptr);

    // Lists the games as they are now.
    void showGames();

private:
    QString chosenFile() const;
    void choiceChanged();
    void watchGame();
    void practiseGame();
    void exportGame();
    void deleteGame();

    Session& session;
    QTreeWidget* list = nullptr;
    QPushButton* watchButton = nullptr;
    QPushButton* practiceButton = nullptr;
    QPushButton* exportButton = nullptr;
    QPushButton* deleteButton = nullptr;
};

} // namespace gravitix
