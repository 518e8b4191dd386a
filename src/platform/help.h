// The help page: the help command of the help menus, F1, and the program's own
// help window for a desktop without a browser.
#pragma once

#include <QByteArray>
#include <QString>

#include <filesystem>
#include <functional>

class QWidget;

namespace plat {

// The help command of the help menus: makes the help page the program's help
// file (from then on F1 in any window opens it) and opens it.
void HelpCommand();
// F1: opens the help file once a help command has set it; before that, nothing.
void PressF1();
bool HelpFileSet();
// Opens the help page in the desktop's browser, or, where the desktop has none,
// in a window of the program. A page that is missing, is no plain file or is
// larger than kLargestHelpPage is refused with a box naming the file.
void ShowHelp();
std::filesystem::path HelpFile();
// The program's own page is about 6 KB. A larger one, shown in the program's
// own window, could hold it up: text laid out in one line takes time growing
// with the square of its length.
constexpr qint64 kLargestHelpPage = qint64(64) << 10;
// The page as the program's own help window is given it. Qt's rich text takes
// time exponential in how deeply tables nest and quadratic in how deeply any
// elements do, and never finishes over some lengths (a cell padding of 10^8
// pixels), so a page of a few hundred bytes could hold the window up for good.
// The window is given only what a help page needs: headings, paragraphs,
// lists, preformatted text, emphasis, code, line breaks and links within the
// page, with no attribute but an element's id and a link's "#" target, and no
// style sheet; elements nest at most kHelpDepth deep and are always closed,
// and a list goes on as a new list after kHelpListItems items.
// Any other element gives way to its text; scripts, style sheets and the
// title are left out. A line holding no place to break takes time growing with
// the square of its length, many times over where scripts change at every
// letter (a 64 KB word of Latin, Hebrew and digits took over 4 s), and so do
// combining marks stacked on one letter: every run of more than kHelpRun
// characters without a space is given places to break, and a letter keeps at
// most kHelpMarks marks (as many as Unicode's stream-safe text lets it carry).
QString HelpPageMarkup(const QByteArray& page);
constexpr int kHelpDepth = 8;
constexpr int kHelpListItems = 200;
constexpr int kHelpRun = 200;
constexpr int kHelpMarks = 30;
// The form runtime tells of each window it shows modal. A modal window blocks
// every window but its own: the program's own help window, when it is up,
// passes to it and goes on taking keys and the mouse beside it, and once that
// window closes passes to the modal window under it, or stands alone.
void ModalWindowShown(QWidget* window);
// Tests stand in for the desktop's browser: the hook returns whether it opened
// the page (false makes the program show it itself).
using HelpHook = std::function<bool(const std::filesystem::path&)>;
void SetHelpHook(HelpHook hook);
// Tests run many programs in one process: each starts with no help file set.
void ResetHelpForTesting();

}  // namespace plat
