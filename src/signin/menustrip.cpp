#include "menustrip.h"

#include "platform/help.h"
#include "platform/runtime.h"
#include "startup/state.h"

#include <QMenuBar>

namespace {

// The name goes on both the QMenu and its menuAction, so a lookup by name finds either the menu or
// the entry in its parent; the parent given to the constructor owns the new menu.
QMenu* subMenu(QWidget* parentMenu, const QString& caption, const QString& name) {
    auto* m = new QMenu(caption, parentMenu);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    return m;
}

// addAction makes the menu own the new action; an "&" in the caption marks the access key.
QAction* item(QMenu* menu, const QString& caption, const QString& name) {
    QAction* a = menu->addAction(caption);
    a->setObjectName(name);
    return a;
}

}  // namespace

// Disabling only the QMenu would leave its entry in the parent menu or bar looking usable, so the
// entry's action is set as well.
void SetMenuEnabled(QMenu* menu, bool enabled) {
    menu->setEnabled(enabled);
    menu->menuAction()->setEnabled(enabled);
}

// Reads the entry's action, which is what SetMenuEnabled changes and what the bar greys out.
bool MenuEnabled(const QMenu* menu) { return menu->menuAction()->isEnabled(); }

void BuildMenuStrip(QMenuBar* bar, StripKind kind, MenuStrip& s) {
    const bool login = kind == StripKind::Login;
    const bool mode = kind == StripKind::Mode;
    const bool setupOrExam = kind == StripKind::Settings || kind == StripKind::Exam;

    // File
    s.file = subMenu(bar, "&File", setupOrExam ? "file" : "mnuFile");
    bar->addMenu(s.file);
    s.esim = subMenu(s.file, plat::AppTitle(), "mnuESim");
    s.file->addMenu(s.esim);
    s.lm = item(s.esim, "&Learn Mode", "mnuLM");
    // Only the Login strip puts the two cert-mode menus under an extra "Cert Mode" menu; every
    // other kind hangs them directly under the program's menu.
    QMenu* certParent = s.esim;
    if (login) {
        s.cm = subMenu(s.esim, "&Cert Mode", "mnuCM");
        s.esim->addMenu(s.cm);
        certParent = s.cm;
    }
    s.cmLin = subMenu(certParent, "&Cert Mode(Linear)", "mnuCMLin");
    certParent->addMenu(s.cmLin);
    s.examLin.Reset("mnuExamLin", s.cmLin, item(s.cmLin, "Exam", "mnuExamLin"));
    s.cmAdap = subMenu(certParent, "&Cert Mode(Adaptive)", "mnuCMAdap");
    certParent->addMenu(s.cmAdap);
    s.examAdap.Reset("mnuExamAdap", s.cmAdap, item(s.cmAdap, "Exam", "mnuExamAdap"));
    s.file->addSeparator()->setObjectName("mnuln");
    s.exit = item(s.file, "&Exit", setupOrExam ? "exit" : "mnuExit");
    SetMenuEnabled(s.esim, mode);

    // Options
    s.options = subMenu(bar, "&Options", setupOrExam ? "options" : login ? "mnuoptions" : "mnuOptions");
    bar->addMenu(s.options);
    s.savRes = item(s.options, "&Manage Saved Results", "mnuSavRes");
    s.savRes->setEnabled(mode);
    s.user = item(s.options, "User", "mnuUser");
    s.user->setCheckable(true);
    s.user->setChecked(true);
    s.user->setEnabled(login);
    s.adminConfig = item(s.options, "Norvi", "mnuAdminConfig");
    s.adminConfig->setCheckable(true);
    s.adminConfig->setEnabled(login);
    // Login gives "mnusize", Mode and Grade give "mnuSize", Settings and Exam give "mnuTxtSize".
    const char* sizeName = login ? "mnusize"
                           : (mode || kind == StripKind::Grade) ? "mnuSize"
                                                                : "mnuTxtSize";
    s.txtSize = subMenu(s.options, mode ? "&Text Size" : "Text Si&ze", sizeName);
    s.options->addMenu(s.txtSize);
    s.incFont = item(s.txtSize, "Increase Font", "mnuIncFont");
    s.decFont = item(s.txtSize, "Decrease Font", "mnuDecFont");
    if (login || mode || kind == StripKind::Exam) {
        s.incFont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
        s.decFont->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    }
    SetMenuEnabled(s.txtSize, kind == StripKind::Exam);
    const char* printName = login                        ? "mnuprint"
                            : kind == StripKind::Settings ? "print"
                            : kind == StripKind::Grade    ? "mnuScreen"
                                                          : "mnuPrint";
    s.print = item(s.options, "&Print Screen", printName);
    s.print->setEnabled(kind == StripKind::Exam || kind == StripKind::Grade);

    // Help: the three items do the same thing.
    s.help = subMenu(bar, "&Help", setupOrExam ? "help" : login ? "mnuhelp" : "mnuHelp");
    bar->addMenu(s.help);
    s.cont = item(s.help, "C&ontents", "mnuCont");
    s.disc = item(s.help, "&Disclaimer", "mnuDisc");
    s.about = item(s.help, "&About", "mnuAbout");
    // None of the lambdas looks at which item fired, so all three open the same help.
    for (QAction* a : {s.cont, s.disc, s.about}) plat::OnTriggered(a, [] { plat::HelpCommand(); });
}

// User starts checked, so with admin mode off nothing needs changing.
void MarkAdminMode(MenuStrip& strip) {
    if (!gblnAdminMode) return;
    strip.adminConfig->setChecked(true);
    strip.user->setChecked(false);
}
