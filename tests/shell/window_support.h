#pragma once

#include "engine/engine.h"
#include "tests/support/probe.h"
#include "shell/frmgravitix.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QString>

#include <gtest/gtest.h>

namespace gravitix::testing_support {

// A main window set up as the start-up leaves it: default preferences applied.
inline void applyDefaults(FrmGravitix& window, int containerSize = 1, int initialBlocks = 0)
{
    Preferences prefs = defaultPreferences();
    prefs[slot::containerSize] = static_cast<std::int16_t>(containerSize);
    prefs[slot::initialBlocks] = static_cast<std::int16_t>(initialBlocks);
    window.engine.startUp(prefs);
}

inline QImage picture(const QString& path)
{
    return QPixmap(path).toImage().convertToFormat(QImage::Format_RGB32);
}

inline QImage tilePicture(int tile)
{
    return picture(QStringLiteral(":/tiles/tile%1.xpm").arg(tile, 2, 10, QLatin1Char('0')));
}

// What the client area (below the menu bar) shows right now.
inline QImage clientShot(FrmGravitix& window)
{
    QApplication::processEvents();
    return window.centralWidget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// True when the 13 x 13 cell at topLeft shows exactly that picture.
inline bool shows(const QImage& shot, QPoint topLeft, const QImage& expected)
{
    return !expected.isNull() && shot.copy(QRect(topLeft, expected.size())) == expected;
}

inline bool showsTile(const QImage& shot, QPoint topLeft, int tile) { return shows(shot, topLeft, tilePicture(tile)); }

// True when the cell at topLeft shows the window's background picture there.
inline bool showsBackground(const QImage& shot, QRect area)
{
    const QImage background = picture(QStringLiteral(":/pictures/background.xpm"));
    return !background.isNull() && shot.copy(area) == background.copy(area);
}

// Grid cell k of the board on the client area.
inline QPoint boardCell(int k) { return {178 + 13 * (k % 12), 18 + 13 * (k / 12)}; }
inline QRect boardCellRect(int k) { return {boardCell(k), QSize(13, 13)}; }

// The tile a falling piece of that kind and special shows.
inline int pieceTile(const ActivePiece& piece) { return piece.special != 0 ? piece.special + 11 : piece.kind % 11; }

} // namespace gravitix::testing_support
