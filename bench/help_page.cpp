// The program's own help window over pages its reader accepts, as a user waits
// for it: from the help command to the window painted, and on to its whole
// page laid out and its end painted (scrolling there). The shipped page, then
// pages just under the size limit made to be slow: one long word of mixed
// scripts, a long run of combining marks, bidirectional text, one long
// preformatted line. Each case is opened three times (or as many as the
// argument says); the worst is shown.
//
//   bench_help_page [rounds [case-name part]]      (QT_QPA_PLATFORM=xcb to paint under X)
#include "platform/help.h"
#include "support.h"

#include <QApplication>
#include <QScrollBar>
#include <QTextBrowser>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

bench::CaseChoice choice;
// Under the reader's limit, with room for the markup around the text.
constexpr size_t kPageBytes = size_t(plat::kLargestHelpPage) - 200;

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// `piece` repeated as long as the page stays under the limit.
std::string Fill(const std::string& piece) {
    std::string out;
    while (out.size() + piece.size() < kPageBytes) out += piece;
    return out;
}

std::string Page(const std::string& body) { return "<html><body>" + body + "</body></html>"; }

QTextBrowser* Viewer() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "helpViewer" && w->isVisible()) return qobject_cast<QTextBrowser*>(w);
    return nullptr;
}

void Case(const char* what, const std::filesystem::path& page, const std::string& bytes) {
    if (!choice.Wanted(what)) return;
    if (!bytes.empty()) std::ofstream(page, std::ios::binary | std::ios::trunc) << bytes;
    const size_t size = std::filesystem::file_size(page);
    double open = 0, whole = 0;
    for (int round = 0; round < choice.rounds; ++round) {
        const auto t0 = std::chrono::steady_clock::now();
        plat::ShowHelp();
        QTextBrowser* viewer = Viewer();
        if (!viewer) {
            std::fprintf(stderr, "%s: the help window did not open\n", what);
            return;
        }
        QCoreApplication::processEvents();
        viewer->grab();
        const auto t1 = std::chrono::steady_clock::now();
        viewer->document()->size();
        viewer->verticalScrollBar()->setValue(viewer->verticalScrollBar()->maximum());
        viewer->grab();
        const auto t2 = std::chrono::steady_clock::now();
        open = std::max(open, Ms(t1 - t0));
        whole = std::max(whole, Ms(t2 - t0));
        viewer->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    std::printf("%-52s %6zu bytes   shown %8.1f ms   to its end %8.1f ms\n", what, size, open, whole);
}

}  // namespace

int main(int argc, char** argv) {
    bench::QuietHeadless();
    QApplication app(argc, argv);
    choice.Read(argc, argv);
    bench::ProgramFolder program(bench::UnexpectedBox);
    const std::filesystem::path page = plat::HelpFile();
    std::filesystem::create_directories(page.parent_path());
    std::filesystem::copy_file(std::filesystem::path(PEMU_SOURCE_DIR) / "help" / "Tavolin.html", page);
    plat::SetHelpHook([](const std::filesystem::path&) { return false; });  // no browser

    std::printf("The program's own help window: worst of %d\n", choice.rounds);
    Case("the shipped page", page, "");
    // Latin, Hebrew and digits with no space: a change of script and of
    // direction at every letter, and no place to break a line.
    const std::string mixed = "a\xd7\x90" "1";
    Case("one word of Latin, Hebrew and digits", page, Page("<p>" + Fill(mixed) + "</p>"));
    Case("the same word in a list item", page, Page("<ul><li>" + Fill(mixed) + "</li></ul>"));
    Case("the same word written as character references", page, Page("<p>" + Fill("a&#1488;1") + "</p>"));
    Case("the same word, bold every other letter", page, Page("<p>" + Fill("a<b>\xd7\x90</b>") + "</p>"));
    Case("one word of Latin letters", page, Page("<p>" + Fill("abcdefgh") + "</p>"));
    Case("direction marks between letters", page, Page("<p>" + Fill("a\xe2\x80\x8f" "b\xe2\x80\x8e") + "</p>"));
    // One letter carrying every mark: a single character to the line breaker.
    Case("one letter and a run of combining marks", page, Page("<p>a" + Fill("\xcc\x81\xcc\xa3") + "</p>"));
    Case("letters of 30 combining marks each", page,
         Page("<p>" + Fill([] {
             std::string letter = "a";
             for (int i = 0; i < 15; ++i) letter += "\xcc\x81\xcc\xa3";
             return letter;
         }()) + "</p>"));
    Case("Latin and Hebrew words in turn", page, Page("<p>" + Fill("abc \xd7\x90\xd7\x91\xd7\x92 ") + "</p>"));
    Case("Hebrew with Latin words in right-to-left text", page,
         Page("<p>\xe2\x80\xab" + Fill("\xd7\x90\xd7\x91 ab 12 ") + "</p>"));
    Case("one preformatted word of mixed scripts", page, Page("<pre>" + Fill(mixed) + "</pre>"));
    Case("one preformatted line of words", page, Page("<pre>" + Fill("abc \xd7\x90\xd7\x91 ") + "</pre>"));
    Case("short words", page, Page("<p>" + Fill("word ") + "</p>"));
    return 0;
}
