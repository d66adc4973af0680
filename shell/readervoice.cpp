#include "shell/readervoice.h"

#include "engine/engine.h"
#include "view/board.h"
#include "view/preview.h"
#include "view/stats.h"

#include <QAccessible>

namespace gravitix {

ReaderVoice::ReaderVoice(const Engine& engine, BoardView& board, std::array<PreviewPanel*, 2> previews, StatsPanel& stats,
                         QObject* parent)
    : QObject(parent), engine(engine), board(board), previews(previews), stats(stats)
{
}

void ReaderVoice::soon()
{
    if (!QAccessible::isActive())
        return;
    trace.changed();
    if (due)
        return;
    due = true;
    QMetaObject::invokeMethod(this, [this] { now(); }, Qt::QueuedConnection);
}

void ReaderVoice::now(std::optional<int> place)
{
    due = false;
    if (!QAccessible::isActive())
        return;
    const GameMoment moment = momentOf(engine.state());
    const std::string said = spokenChange(heard, moment, place);
    heard = moment;
    const NextQueue& next = engine.state().nextQueue;
    const QueuedPiece* queued[2] = {&next.first, &next.second};
    for (std::size_t group = 0; group < 2; ++group) {
        const std::string name = moment.running ? pieceName(queued[group]->kind, queued[group]->special) : std::string();
        previews[group]->setAccessibleName(QString::fromStdString((group == 0 ? "Next: " : "After next: ")
                                                                  + (name.empty() ? std::string("none") : name)));
    }
    stats.setAccessibleDescription(QStringLiteral("%1 pieces dealt").arg(moment.dealt));
    trace.told(said);
    if (said.empty())
        return;
    // Qt 6.4 has no announcement, and its description and name changes carry
    // the changed object instead of the new text, which readers cannot speak:
    // the sentence goes out as text inserted into the focused board, which
    // carries the sentence itself. The same words twice are news again.
    board.tell(QString::fromStdString(said));
}

} // namespace gravitix
