/*
 * Shows the help as an index dialog whose buttons each open a page in a second dialog, with text
 * drawn straight onto that window. Both dialogs work on the caller's page number through a
 * reference: the index writes it when a page is chosen, and the page window moves it back and
 * forth. A change of number shows only after showHelpPage has run, since that copies it into
 * shownPage, which the title, buttons and painting follow. The page dialog runs modally inside the
 * index's own modal loop, so closing it leads back to the index.
 */
#include "shell/frmhelp.h"

#include "shell/windows.h"
#include "view/picture.h"
#include "view/twips.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>

#include <array>
#include <utility>

namespace gravitix {

namespace {

// Page numbers count from 1, in the index buttons' table as in the caller's variable; only
// helpPageAt turns them into array positions.
constexpr std::int16_t firstPage = 1;
// Also the size of the page array, so a new page needs this raised along with its text and its
// index button.
constexpr std::int16_t lastPage = 5;

// The caption becomes the window title; the lines are drawn one below the other, an empty string
// leaving a blank row.
struct HelpPage {
    QString caption;
    QStringList lines;
};

// The five pages; the spaces at both ends of a line are part of the text, since
// the columns of the key and menu lists line up only with them.
const std::array<HelpPage, lastPage>& helpPages()
{
    // Built at the first call and kept until the program ends, so references into it stay valid.
    // The order is the page order: the first entry is page 1.
    static const std::array<HelpPage, lastPage> pages{{
        {QStringLiteral("Gravitix : Introduction"),
         {
             QString(),
             QStringLiteral("   Gravitix is a game with falling polyomino blocks, 1 to 5 connected"),
             QStringLiteral(" square blocks. The objective is to stay in the game by removing rows."),
             QStringLiteral(" Rows will be removed when they are filled without holes."),
             QStringLiteral("   Gravitix is more challenging because it has 29 kinds of blocks,"),
             QStringLiteral(" bombs, weights and water bags. You can adjust the difficulty of the"),
             QStringLiteral(" game by setting preferences."),
             QString(),
             QStringLiteral(" Key Control   4, J = left             6, L = right"),
             QStringLiteral("               5, K = rotate CCW       8, I = rotate CW "),
             QStringLiteral("               -, P = flip horizontal  +, ; = flip vertical"),
             QStringLiteral("               7, U = zoom left        9, O = zoom right "),
             QStringLiteral("               2, M = down         space, 0 = drop"),
             QStringLiteral("               F2 = settings          F3 = your games"),
         }},
        {QStringLiteral("Gravitix : Blocks, Scores"),
         {
             QString(),
             QStringLiteral("  Blocks"),
             QStringLiteral("   Mono - block with single square"),
             QStringLiteral("   Di - blocks with 2 squares"),
             QStringLiteral("   Tri - blocks with 3 squares"),
             QStringLiteral("   Tetra - blocks with 4 squares"),
             QStringLiteral("   Penta - blocks with 5 squares"),
             QString(),
             QStringLiteral("   Bomb - blast out adjacent squares"),
             QStringLiteral("   Water Bag - fill 3 squares"),
             QStringLiteral("   Weight - wipe out columns to the bottom"),
             QString(),
             QStringLiteral("  Scores"),
             QStringLiteral("   You get more points for placing complex pieces. Your score"),
             QStringLiteral("   decreases when blocks are removed by bombs or weights. You"),
             QStringLiteral("   get a bonus when a row is removed. This bonus is larger the"),
             QStringLiteral("   higher up on the screen the removed row was, and you get even"),
             QStringLiteral("   more bonus points if you remove more than two rows at once."),
         }},
        {QStringLiteral("Gravitix : Menu"),
         {
             QString(),
             QStringLiteral("  File"),
             QStringLiteral("   New             To start a new game"),
             QStringLiteral("   Pause           To pause/resume current game"),
             QStringLiteral("   Help            To show help screens"),
             QStringLiteral("   Exit            To exit Gravitix"),
             QString(),
             QStringLiteral("  Options"),
             QStringLiteral("   Sound           To turn the sound on/off"),
             QStringLiteral("   Preferences...  To set preferences"),
             QStringLiteral("   Show Hi Scores  To display hall of fame"),
             QStringLiteral("   Erase Hi Scores To clear high scores "),
             QStringLiteral("   About Gravitix  Gravitix information"),
             QStringLiteral("   Settings...     Your keys, pad and look (F2)"),
             QStringLiteral("   Your Games...   Replays of your games (F3)"),
         }},
        {QStringLiteral("Gravitix : Preferences"),
         {
             QString(),
             QStringLiteral("  Block - select kind of blocks to use"),
             QStringLiteral("  Special - select special kind of blocks to use"),
             QStringLiteral("  Enable Flip - enable or disable flip"),
             QStringLiteral("  Show Statistics - show or hide statistics"),
             QStringLiteral("  Size - select size of container"),
             QStringLiteral("       small - 8 x 18"),
             QStringLiteral("       medium - 10 x 20"),
             QStringLiteral("       large - 12 x 22"),
             QStringLiteral("  Speed - select initial speed"),
             QStringLiteral("  Initial Block - select height of initial blocks"),
             QStringLiteral("  Show Next - select number of blocks to preview"),
         }},
        {QStringLiteral("Gravitix : Copyright Notice"),
         {
             QString(),
             QStringLiteral("  Gravitix"),
             QStringLiteral("   Copyright (c) 2026 Gravitix contributors"),
             QString(),
             QStringLiteral("   Gravitix is free software: you may use, copy, change and share"),
             QStringLiteral("   it under the terms of the MIT licence. The full text of the"),
             QStringLiteral("   licence is in the file LICENSE that comes with the program."),
             QString(),
             QStringLiteral("   It comes with ABSOLUTELY NO WARRANTY, to the extent permitted"),
             QStringLiteral("   by law. See the licence for the details."),
         }},
    }};
    return pages;
}

// Page 1 is at index 0 and page 5 at index 4. The range is not checked here, so callers must keep
// the page between firstPage and lastPage.
const HelpPage& helpPageAt(std::int16_t page) { return helpPages()[static_cast<std::size_t>(page - firstPage)]; }

// The parent owns the button and deletes it, so callers keep the pointer only if they need the
// button later.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setGeometry(geometry);
    return button;
}

} // namespace

// The page number is held by reference, not copied, so the caller's variable must last as long as
// the help windows use it.
FrmHelp::FrmHelp(std::int16_t& helpPage, QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Gravitix Help"), 6720, 4230, Background::white), helpPage(helpPage)
{

    const QPixmap icon = picture(QStringLiteral(":/pictures/icon.xpm"));
    const std::pair<const char*, int> images[] = {{"Image1", 1200}, {"Image2", 5280}};
    for (const auto& [name, left] : images) {
        auto* image = new PictureView(icon, this);
        image->setObjectName(QString::fromLatin1(name));
        image->setGeometry(twipRect(left, 240, 480, 480));
        image->setAccessibleName(QStringLiteral("Gravitix icon"));
    }
    centredLabel(this, "Label1", QStringLiteral("Gravitix Help"), twipRect(2400, 360, 2055, 480));

    struct PageButton {
        const char* name;
        const char* caption;
        int top;
        std::int16_t page;
    };
    // The last number is the page a button opens and must match the order in helpPages. The tops
    // are 480 apart and the buttons 375 high, leaving gaps of 105; the exit button continues the
    // column at 3000 + 480 = 3480.
    const PageButton pageButtons[] = {
        {"CHintro", "&Introduction", 1080, 1},
        {"Chblsc", "&Blocks, Scores", 1560, 2},
        {"Chmenu", "&Menu", 2040, 3},
        {"Chpref", "&Preferences", 2520, 4},
        {"Chabo", "&Copyright Notice", 3000, 5},
    };
    for (const PageButton& b : pageButtons) {
        QPushButton* button = makeButton(this, b.name, QString::fromLatin1(b.caption), twipRect(2280, b.top, 2295, 375));
        // The page number is copied into the handler, because the table it comes from is gone once
        // the constructor returns.
        connect(button, &QPushButton::clicked, this, [this, page = b.page] { openPage(page); });
    }
    // Escape rejects the dialog, which hides it just as the button does.
    QPushButton* Chclose = makeButton(this, "Chclose", QStringLiteral("E&xit Help"), twipRect(2280, 3480, 2295, 375));
    connect(Chclose, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns only when the dialog is closed, which keeps the main window's hold on the game in force
// for as long as help is open.
void FrmHelp::showHelpIndex() { exec(); }

void FrmHelp::openPage(std::int16_t page)
{
    // Set before the page window is built or refreshed, as both read the page through this same
    // variable.
    helpPage = page;
    if (pageWindow == nullptr)
        pageWindow = new FrmHelp1(helpPage, this);
    // Must come before exec: the constructor sets neither page title nor button states, and a
    // reused window would still show the page it had before.
    pageWindow->showHelpPage();
    pageWindow->exec();
}

FrmHelp1::FrmHelp1(std::int16_t& helpPage, QWidget* parent)
    : FixedDialog(parent, QStringLiteral("Gravitix Help"), 8460, 5475, Background::white), helpPage(helpPage)
{

    // Previous and Next are kept as members because showHelpPage switches them on and off; Index
    // is always available and needs no member.
    CHPrev = makeButton(this, "CHPrev", QStringLiteral("&Prev"), twipRect(4080, 4920, 1095, 375));
    CHNext = makeButton(this, "CHNext", QStringLiteral("&Next"), twipRect(5520, 4920, 1095, 375));
    QPushButton* CHIndex = makeButton(this, "CHIndex", QStringLiteral("Inde&x"), twipRect(6960, 4920, 1095, 375));
    // Enter presses Next while no other button has the focus.
    CHNext->setDefault(true);

    connect(CHPrev, &QPushButton::clicked, this, &FrmHelp1::showPreviousPage);
    connect(CHNext, &QPushButton::clicked, this, &FrmHelp1::showNextPage);
    // Escape rejects the dialog, which hides it just as the button does.
    connect(CHIndex, &QPushButton::clicked, this, &QDialog::reject);
}

void FrmHelp1::showPreviousPage()
{
    // On page 1 nothing happens, so the number cannot drop below the range helpPageAt accepts.
    if (helpPage > firstPage) {
        --helpPage;
        showHelpPage();
    }
}

void FrmHelp1::showNextPage()
{
    // From page 4 this moves to page 5; on page 5 it does nothing, so the array is not overrun.
    if (helpPage < lastPage) {
        ++helpPage;
        showHelpPage();
    }
}

QFont FrmHelp1::textFont()
{
    // A fixed-width font is needed because the columns in the page texts are made with spaces.
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    // At 96 dots per inch this is 9.75 x 96 / 72 = 13 pixels.
    font.setPointSizeF(9.75);
    // Set outright: what a font leaves unset, a painter takes from the window's
    // font, which is bold.
    font.setWeight(QFont::Normal);
    font.setStyle(QFont::StyleNormal);
    return font;
}

// Goes by shownPage rather than helpPage, so that a repaint matches the title and buttons last
// set.
const QStringList& FrmHelp1::lines() const { return helpPageAt(shownPage).lines; }

// Brings title, description, buttons and picture into step with helpPage. In the description,
// simplified() turns line breaks and runs of spaces into single spaces, so the column padding is
// not passed on.
void FrmHelp1::showHelpPage()
{
    shownPage = helpPage;
    setWindowTitle(helpPageAt(shownPage).caption);
    // The page is painted on the window itself: a screen reader reads it as the window's description.
    setAccessibleDescription(lines().join(QLatin1Char('\n')).simplified());
    // Page 1 gives false for Previous and true for Next, page 5 the reverse, and the pages between
    // give true for both.
    for (auto [button, enabled] : {std::pair{CHPrev, shownPage > firstPage}, std::pair{CHNext, shownPage < lastPage}}) {
        // A button disabled while it has the focus would hand it on to the next one
        // (Index, after Next), which the next Enter would press; the window keeps the
        // focus instead, so that Enter goes to Next, which does nothing on the last page.
        if (!enabled && focusWidget() == button)
            setFocus();
        button->setEnabled(enabled);
    }
    // Nothing else here redraws the text; this queues a paint event, which draws the new page.
    update();
}

void FrmHelp1::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFont font = textFont();
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::WindowText));
    // Measured for this window, so that line heights fit the resolution it is painted at.
    const QFontMetrics metrics(font, this);
    int top = 0;
    for (const QString& line : lines()) {
        // drawText takes the baseline, not the top, hence the added ascent; without it the first
        // line would lie mostly above the window's edge. The left margin comes from the spaces in
        // the text itself.
        painter.drawText(0, top + metrics.ascent(), line);
        top += metrics.lineSpacing();
    }
}

} // namespace gravitix
