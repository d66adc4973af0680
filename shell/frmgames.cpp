/*
 * Lists the recorded games and acts on the row that is chosen. showGames fills the list and keeps
 * each game's file, place and playing state in its row; choiceChanged and the button methods read
 * them back from the current row. Watching, taking over and exporting are done by another copy of
 * the program, started with the matching option. Deleting is done here through the session, after
 * which the list is filled again.
 */
#include "shell/frmgames.h"

#include "session/session.h"
#include "session/tape.h"
#include "shell/windows.h"
#include "view/twips.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QTreeWidget>

namespace gravitix {

namespace {

// These values are stored in column 0 beside its text, so the actions work on the file itself and
// not on what the row shows.
constexpr int fileRole = Qt::UserRole;
constexpr int placeRole = Qt::UserRole + 1;
constexpr int playingRole = Qt::UserRole + 2;

// Part seconds are dropped and minutes run on past 59: 125999 ms gives "2:05" and an hour gives
// "60:00".
QString lengthText(std::int64_t ms)
{
    const std::int64_t seconds = ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, int leftTwips)
{
    auto* pushButton = new QPushButton(caption, parent);
    pushButton->setObjectName(QString::fromLatin1(name));
    pushButton->setGeometry(twipRect(leftTwips, 4560, 1335, 375));
    return pushButton;
}

// Another copy of the program, with these options.
void startCopy(const QStringList& options) { QProcess::startDetached(QCoreApplication::applicationFilePath(), options); }

} // namespace

FrmGames::FrmGames(Session& session, QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Gravitix Games"), 7200, 5340, Background::white), session(session)
{
    setObjectName(QStringLiteral("FrmGames"));
    list = new QTreeWidget(this);
    list->setObjectName(QStringLiteral("GamesList"));
    list->setAccessibleName(QStringLiteral("Your games"));
    list->setGeometry(twipRect(120, 120, 6960, 4320));
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    // The order must match the column numbers that showGames fills.
    list->setHeaderLabels({QStringLiteral("Started"), QStringLiteral("Score"), QStringLiteral("Pieces"), QStringLiteral("Length"),
                           QStringLiteral("Table")});
    list->setColumnWidth(0, pixels(1950));
    for (int column = 1; column <= 3; ++column)
        list->setColumnWidth(column, pixels(1050));
    // Buttons are 1335 wide and start about 1410 apart, which leaves a gap of some 75 twips.
    watchButton = button(this, "GWatch", QStringLiteral("&Watch"), 120);
    practiceButton = button(this, "GPractice", QStringLiteral("&Take over"), 1530);
    exportButton = button(this, "GExport", QStringLiteral("&Export..."), 2940);
    deleteButton = button(this, "GDelete", QStringLiteral("&Delete"), 4350);
    QPushButton* closeButton = button(this, "GClose", QStringLiteral("Close"), 5745);
    connect(list, &QTreeWidget::currentItemChanged, this, [this] { choiceChanged(); });
    // Activating a row, by double click or Enter as the system has it, does the same as Watch.
    connect(list, &QTreeWidget::itemActivated, this, [this] { watchGame(); });
    connect(watchButton, &QPushButton::clicked, this, [this] { watchGame(); });
    connect(practiceButton, &QPushButton::clicked, this, [this] { practiseGame(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { exportGame(); });
    connect(deleteButton, &QPushButton::clicked, this, [this] { deleteGame(); });
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmGames::showGames()
{
    list->clear();
    for (const GameSummary& game : listGames(session)) {
        auto* item = new QTreeWidgetItem(list);
        item->setText(0, game.started.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
        item->setText(1, QString::number(game.score));
        item->setText(2, QString::number(game.pieces));
        item->setText(3, lengthText(game.lengthMs));
        QString table;
        // The first case that fits wins: a game in play shows "playing" whatever its place, and
        // one in third place shows "3, verified" or "3, differs". A place of 0 means none, and a
        // finished game outside the table that was no practice leaves the column empty.
        if (game.playing)
            table = QStringLiteral("playing");
        else if (game.place != 0)
            table = QStringLiteral("%1, %2").arg(game.place).arg(game.verified ? QStringLiteral("verified") : QStringLiteral("differs"));
        else if (game.practice)
            table = QStringLiteral("practice");
        item->setText(4, table);
        for (int column = 1; column <= 3; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
        item->setData(0, fileRole, game.file);
        item->setData(0, placeRole, game.place);
        item->setData(0, playingRole, game.playing);
    }
    // With no games this sets no current row. The call after it sets the buttons even when the
    // current row did not change and so no signal came.
    list->setCurrentItem(list->topLevelItem(0));
    choiceChanged();
}

// Empty when no row is chosen, which the button methods take as a reason to do nothing.
QString FrmGames::chosenFile() const
{
    const QTreeWidgetItem* item = list->currentItem();
    return item != nullptr ? item->data(0, fileRole).toString() : QString();
}

void FrmGames::choiceChanged()
{
    const QTreeWidgetItem* item = list->currentItem();
    for (QPushButton* pushButton : {watchButton, practiceButton, exportButton})
        pushButton->setEnabled(item != nullptr);
    // A game of the table stays: its score is checked against it. A game in
    // play stays too, in whichever copy of the game it is played.
    deleteButton->setEnabled(item != nullptr && item->data(0, placeRole).toInt() == 0 && !item->data(0, playingRole).toBool());
}

void FrmGames::watchGame()
{
    // The copy is detached: this window does not wait for it, and it runs on when this program
    // ends.
    if (!chosenFile().isEmpty())
        startCopy({QStringLiteral("--replay"), chosenFile()});
}

void FrmGames::practiseGame()
{
    if (!chosenFile().isEmpty())
        startCopy({QStringLiteral("--practice"), chosenFile()});
}

void FrmGames::exportGame()
{
    const QString file = chosenFile();
    if (file.isEmpty())
        return;
    // Drops only the last suffix: "a.b.c" is suggested as "a.b.gif" in the home directory.
    const QString suggested = QDir::home().filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".gif"));
    const QString out = QFileDialog::getSaveFileName(this, QStringLiteral("Export"), suggested, QStringLiteral("GIF pictures (*.gif)"),
                                                     nullptr, QFileDialog::DontUseNativeDialog);
    if (out.isEmpty())
        return;
    // The dialog has asked whether a file already there is to be replaced.
    QStringList options = {QStringLiteral("--export"), file, out};
    // The copy does not ask again and writes over an existing file only with --force.
    if (QFileInfo::exists(out))
        options.append(QStringLiteral("--force"));
    QProcess copy;
    copy.start(QCoreApplication::applicationFilePath(), options);
    // -1 waits without a limit, where the default would give up after 30 seconds. A copy that does
    // not start or ends with a status other than 0 is reported with the text it wrote to standard
    // error.
    if (!copy.waitForFinished(-1) || copy.exitCode() != 0)
        showError(this, QStringLiteral("Can't export: %1").arg(QString::fromLocal8Bit(copy.readAllStandardError()).trimmed()));
}

void FrmGames::deleteGame()
{
    const QString file = chosenFile();
    if (file.isEmpty() || !askQuestion(this, QStringLiteral("Do you want to delete this game?")))
        return;
    // The namespace is needed: a plain deleteGame would find this method and not the function that
    // deletes the file.
    if (const std::string problem = gravitix::deleteGame(session, file); !problem.empty())
        showError(this, QStringLiteral("Can't delete: %1.").arg(QString::fromStdString(problem)));
    // Filled again even after a failure, so that the list shows what is there now.
    showGames();
}

} // namespace gravitix
