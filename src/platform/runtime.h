// Program-wide services the windows lean on: the program folder, message boxes,
// ending the program and reporting run-time errors. The help page has a unit
// of its own (help.h).
#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QEventLoop;
class QMessageBox;

#include <exception>
#include <filesystem>
#include <functional>
#include <vector>

namespace plat {

// The program's title: captions of the File submenu and untitled message boxes.
QString AppTitle();

// The folder of the executable (or the one a test put in its place).
std::filesystem::path AppPath();
QString AppPathQ();
void SetAppPathForTesting(const std::filesystem::path& folder);  // empty path restores

// ---- message boxes
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbYesNo = 4,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };

struct MsgBoxCall {
    QString text;
    int style = vbOKOnly;
    QString title;
    // The window the box stands over: the one the user is looking at.
    QPointer<QWidget> owner;
    int buttons() const { return style & 0x0f; }
    int icon() const { return style & 0xf0; }
};

// Shows a message box and returns the button pressed. A box given no title shows
// the program's title.
int MsgBox(const QString& text, int style = vbOKOnly, const QString& title = QString());

// The box as it is shown: a dialog over its owner (its whole frame on the
// screen) with a title and a close button only (no minimise or maximise
// buttons to squeeze the title), the text as it stands (never markup), its
// icon and buttons. The caller owns it.
QMessageBox* NewMsgBox(const MsgBoxCall& call);
// Room in a title bar beside the title, for a window icon and three buttons (pixels).
constexpr int kTitleBarRoom = 120;

// Tests answer message boxes through this hook instead of a real dialog.
using MsgBoxHook = std::function<int(const MsgBoxCall&)>;
void SetMsgBoxHook(MsgBoxHook hook);  // nullptr restores real dialogs

// ---- ending the program
// Ends the program: leaves the event loop (every nested loop with it) without
// running the windows' unload steps. From then on no handler code runs: a
// handler waiting in a modal window or message box goes no further.
void EndProgram(int status = 0);
bool Ending();
using EndHook = std::function<void(int)>;
void SetEndHook(EndHook hook);  // tests record the request instead
// Tests run many programs in one process: each starts as a fresh one.
void ResetEndingForTesting();

// ---- run-time errors
// Runs a handler. An exception escaping it is a run-time error: it ends the
// handler chain and the program. Handlers nest (a handler run by setting an
// option, or one inside a modal window opened by another); only the outermost
// reports, with exactly one box, and no further code of the chain runs.
void Guard(const std::function<void()>& handler);

// Thrown at the points where a handler chain resumes (a modal window or message
// box returns, an option set by code has run its handler) once the program is
// ending; the outermost guard swallows it. Not a std::exception, so code that
// traps errors never mistakes it for one.
struct EndingChain {};
// Throws EndingChain when the program is ending and a guarded handler is running.
void ThrowIfEnding();

// Modal event loops run while a handler waits; ending the program leaves them.
void PushModalLoop(QEventLoop* loop);
void PopModalLoop(QEventLoop* loop);

}  // namespace plat
