#include "help.h"

#include "form.h"
#include "runtime.h"
#include "safefile.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QScreen>
#include <QStyle>
#include <QTextBrowser>
#include <QTextFrame>
#include <QUrl>

#include <algorithm>
#include <optional>

namespace plat {

namespace {
HelpHook gHelpHook;
bool gHelpFileSet = false;
}  // namespace

std::filesystem::path HelpFile() { return AppPath() / "help" / "Tavolin.html"; }

bool HelpFileSet() { return gHelpFileSet; }

void HelpCommand() {
    gHelpFileSet = true;
    PressF1();
}

void PressF1() {
    if (gHelpFileSet) ShowHelp();
}

namespace {

constexpr char32_t kZeroWidthSpace = 0x200B;
constexpr char32_t kJoiner = 0x200D;  // joins the characters either side into one

enum class Kind {
    Block,     // holds text and inline elements only: a new block ends it
    List,      // holds list items
    ListItem,  // ends at the next item of its list
    Inline,
    Break,     // no content, no end tag
};

std::optional<Kind> kindOf(QStringView name) {
    static const std::pair<const char*, Kind> kinds[] = {
        {"h1", Kind::Block},    {"h2", Kind::Block},     {"h3", Kind::Block},      {"h4", Kind::Block},
        {"p", Kind::Block},     {"pre", Kind::Block},    {"ul", Kind::List},       {"ol", Kind::List},
        {"li", Kind::ListItem}, {"a", Kind::Inline},     {"b", Kind::Inline},      {"strong", Kind::Inline},
        {"i", Kind::Inline},    {"em", Kind::Inline},    {"code", Kind::Inline},   {"br", Kind::Break},
    };
    for (const auto& [n, k] : kinds)
        if (name == QLatin1StringView(n)) return k;
    return std::nullopt;
}

// Elements whose content is no text of the page.
bool hidden(QStringView name) {
    return name == u"script" || name == u"style" || name == u"title" || name == u"textarea";
}

// An id or an in-page link target that can be written back as it stands.
bool plainName(QStringView s) {
    if (s.isEmpty() || s.size() > 200) return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'_' && c != u'.' && c != u':')
            return false;
    return true;
}

// The value of one attribute in the text between a tag's name and its ">";
// empty when it is not there.
QString attribute(QStringView attrs, QStringView wanted) {
    qsizetype i = 0;
    const qsizetype n = attrs.size();
    while (i < n) {
        while (i < n && (attrs[i].isSpace() || attrs[i] == u'/')) ++i;
        const qsizetype nameStart = i;
        while (i < n && !attrs[i].isSpace() && attrs[i] != u'=' && attrs[i] != u'/') ++i;
        const QStringView name = attrs.sliced(nameStart, i - nameStart);
        while (i < n && attrs[i].isSpace()) ++i;
        QStringView value;
        if (i < n && attrs[i] == u'=') {
            ++i;
            while (i < n && attrs[i].isSpace()) ++i;
            if (i < n && (attrs[i] == u'"' || attrs[i] == u'\'')) {
                const QChar quote = attrs[i++];
                const qsizetype end = attrs.indexOf(quote, i);
                const qsizetype stop = end < 0 ? n : end;
                value = attrs.sliced(i, stop - i);
                i = end < 0 ? n : end + 1;
            } else {
                const qsizetype start = i;
                while (i < n && !attrs[i].isSpace()) ++i;
                value = attrs.sliced(start, i - start);
            }
        }
        if (name.isEmpty()) ++i;
        else if (name.compare(wanted, Qt::CaseInsensitive) == 0) return value.toString();
    }
    return QString();
}

class HelpMarkup {
public:
    explicit HelpMarkup(const QString& page) : page_(page) { out_.reserve(page.size()); }

    QString Take() {
        const qsizetype n = page_.size();
        qsizetype i = 0;
        while (i < n) i = page_[i] == u'<' ? tag(i) : text(i);
        closeTo(0);
        return std::move(out_);
    }

private:
    // Copies one character of the text at `at` (a surrogate pair or a
    // character reference whole); returns where the text goes on. A run of
    // more than kHelpRun characters without a space gets a place to break
    // before the next character that starts a letter of its own (no combining
    // mark, nothing joined to the one before); a letter keeps its first
    // kHelpMarks combining marks.
    qsizetype text(qsizetype at) {
        const QChar c = page_[at];
        char32_t code = c.unicode();
        qsizetype next = at + 1;
        if (c == u'&') next = reference(at, code);
        else if (c.isHighSurrogate() && next < page_.size() && page_[next].isLowSurrogate())
            code = QChar::surrogateToUcs4(c, page_[next++]);
        const bool mark = QChar::isMark(code);
        marks_ = mark ? marks_ + 1 : 0;
        if (marks_ > kHelpMarks) return next;
        if (code == u' ' || code == u'\t' || code == u'\n' || code == u'\r' || code == u'\f' || code == kZeroWidthSpace) {
            run_ = 0;
        } else if (++run_ > kHelpRun && !mark && after_ != kJoiner) {
            out_ += QChar(kZeroWidthSpace);
            run_ = 1;
        }
        after_ = code;
        if (c == u'>') out_ += QLatin1StringView("&gt;");
        else if (c.unicode() == 0) out_ += u' ';
        else out_ += QStringView(page_).sliced(at, next - at);
        return next;
    }

    // The end of the character reference at `at` (an "&"), and the character
    // it stands for where it gives one by number. It reaches at least as far
    // as the rich text's reader takes it, so that no break falls inside one.
    qsizetype reference(qsizetype at, char32_t& code) const {
        const qsizetype n = page_.size();
        qsizetype i = at + 1;
        const bool numbered = i < n && page_[i] == u'#';
        if (numbered) ++i;
        const bool hex = numbered && i < n && (page_[i] == u'x' || page_[i] == u'X');
        if (hex) ++i;
        const qsizetype digits = i;
        while (i < n && i - digits < 32 && page_[i].unicode() < 128 && page_[i].isLetterOrNumber()) ++i;
        if (numbered) {
            bool ok = false;
            const uint value = QStringView(page_).sliced(digits, i - digits).toUInt(&ok, hex ? 16 : 10);
            if (ok && value <= QChar::LastValidCodePoint) code = value;
        }
        if (i < n && page_[i] == u';') ++i;
        return i;
    }

    // Reads the markup at `at` (a "<"); returns where the text goes on.
    qsizetype tag(qsizetype at) {
        const qsizetype n = page_.size();
        const QStringView rest = QStringView(page_).sliced(at);
        if (rest.startsWith(u"<!--")) {
            const qsizetype end = page_.indexOf(QLatin1StringView("-->"), at + 4);
            return end < 0 ? n : end + 3;
        }
        const bool closing = rest.size() > 1 && rest[1] == u'/';
        qsizetype i = at + 1 + (closing ? 1 : 0);
        if (i < n && (page_[i] == u'!' || page_[i] == u'?')) {  // a declaration
            const qsizetype end = page_.indexOf(u'>', i);
            return end < 0 ? n : end + 1;
        }
        const qsizetype nameStart = i;
        while (i < n && page_[i].unicode() < 128 && page_[i].isLetterOrNumber()) ++i;
        if (i == nameStart || !page_[nameStart].isLetter()) {  // a "<" of the text
            out_ += QLatin1StringView("&lt;");
            return at + 1;
        }
        const QString name = page_.sliced(nameStart, i - nameStart).toLower();
        const qsizetype attrsStart = i;
        for (QChar quote; i < n; ++i) {
            const QChar c = page_[i];
            if (!quote.isNull()) {
                if (c == quote) quote = QChar();
            } else if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'>') {
                break;
            }
        }
        if (i >= n) return n;  // a tag the page never ends
        const QStringView attrs = QStringView(page_).sliced(attrsStart, i - attrsStart);
        const qsizetype next = i + 1;
        if (!closing && hidden(name)) {
            const qsizetype end = page_.indexOf(QStringLiteral("</") + name, next, Qt::CaseInsensitive);
            if (end < 0) return n;
            const qsizetype close = page_.indexOf(u'>', end);
            return close < 0 ? n : close + 1;
        }
        const std::optional<Kind> kind = kindOf(name);
        if (!kind) return next;
        if (closing) end(name);
        else start(name, *kind, attrs);
        return next;
    }

    Kind top() const { return *kindOf(open_.back()); }

    void start(const QString& name, Kind kind, QStringView attrs) {
        if (kind != Kind::Inline) run_ = 0;
        if (kind == Kind::Break) {
            out_ += QLatin1StringView("<br>");
            return;
        }
        if (kind != Kind::Inline) {
            // A block ends the inline elements and the block it stands in.
            while (!open_.empty() && top() != Kind::List && top() != Kind::ListItem) closeTo(open_.size() - 1);
        }
        if (kind == Kind::ListItem) {
            if (!open_.empty() && top() == Kind::ListItem) closeTo(open_.size() - 1);
            if (open_.empty() || top() != Kind::List) return;  // an item outside a list is text only
            // Qt numbers a list's items by searching the list for each one:
            // a long list goes on as a new one.
            if (++items_.back() > kHelpListItems) {
                const QString list = open_.back();
                closeTo(open_.size() - 1);
                out_ += u'<' + list + u'>';
                open_.push_back(list);
                items_.push_back(1);
            }
        }
        if (open_.size() >= kHelpDepth) return;
        out_ += u'<' + name;
        const QString id = attribute(attrs, u"id");
        if (plainName(id)) out_ += QStringLiteral(" id=\"") + id + u'"';
        if (name == u"a") {
            const QString href = attribute(attrs, u"href");
            if (href.startsWith(u'#') && plainName(QStringView(href).sliced(1)))
                out_ += QStringLiteral(" href=\"") + href + u'"';
        }
        out_ += u'>';
        open_.push_back(name);
        items_.push_back(0);
    }

    // An end tag ends its element and every element opened inside it; one that
    // ends nothing open is passed over.
    void end(const QString& name) {
        if (kindOf(name) != Kind::Inline) run_ = 0;
        for (qsizetype k = qsizetype(open_.size()) - 1; k >= 0; --k) {
            if (open_[size_t(k)] == name) {
                closeTo(size_t(k));
                return;
            }
        }
    }

    void closeTo(size_t depth) {
        while (open_.size() > depth) {
            out_ += QStringLiteral("</") + open_.back() + u'>';
            open_.pop_back();
            items_.pop_back();
        }
    }

    const QString& page_;
    QString out_;
    std::vector<QString> open_;
    std::vector<int> items_;  // of each open element: the list items begun in it
    int run_ = 0;             // characters of the text since the last space or block
    char32_t after_ = 0;      // the character last copied
    int marks_ = 0;           // combining marks since the last letter
};

QString refusal(const FileRead& read, const std::filesystem::path& file) {
    const QString named = QStringLiteral("The help page ") + QString::fromStdString(file.string());
    switch (read.status) {
    case FileRead::Status::Missing: return named + QStringLiteral(" is missing.");
    case FileRead::Status::NotAFile:
        return named + QStringLiteral(" is not a plain file (a folder, pipe or device stands in its place).");
    case FileRead::Status::TooLarge:
        return named + QStringLiteral(" is larger than any help page of this program (over %1 KB), so it is not "
                                      "opened.")
                           .arg(kLargestHelpPage >> 10);
    case FileRead::Status::Failed:
    case FileRead::Status::Read: break;
    }
    return named + QStringLiteral(" cannot be read (") + read.reason + QStringLiteral(").");
}

// The window the help window belongs to while it is up: the newest modal
// window, which would block any other, or none.
QWidget* modalOwner() {
    QWidget* front = Form::FrontWindow();
    return front && front->isModal() ? front : nullptr;
}

// The page's look is the program's own, close to what the page asks of a
// browser: a serif body with lines 1.45 em apart (given in pixels: the rich
// text's proportional line height counts from the typeface's own spacing,
// already wider than that), sans-serif headings, code on a grey ground;
// preformatted lines wrap, so that no line is longer than the window.
QString helpStyle(qreal em) {
    return QStringLiteral("h1, h2, h3, h4 { font-family: Arial, 'Nimbus Sans', sans-serif; }"
                          "p, li, pre { line-height: %1px; }"
                          "pre { white-space: pre-wrap; }"
                          "code { background-color: #eeeeee; }")
        .arg(qRound(1.45 * em));
}
// The column the text stands in, at most (em): about 70 characters a line.
constexpr qreal kColumn = 34;

// The program's own help window. It shows the page it is given and reads
// nothing itself: no link, picture or style sheet of the page is fetched.
// Escape closes it.
class HelpViewer : public QTextBrowser {
public:
    HelpViewer() {
        setObjectName(QStringLiteral("helpViewer"));
        setAttribute(Qt::WA_DeleteOnClose);
        setOpenExternalLinks(false);
        QFont body;
        body.setFamilies({QStringLiteral("Book Antiqua"), QStringLiteral("P052")});
        body.setStyleHint(QFont::Serif);
        body.setPointSize(12);
        setFont(body);
        document()->setDefaultStyleSheet(helpStyle(em()));
        // The column and its margins beside a scroll bar, and as tall as the
        // screen leaves room for.
        const int width = int(column() + 2 * margin()) + style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * frameWidth();
        const int room = QGuiApplication::primaryScreen()->availableGeometry().height() - kFrameAllowance.top() -
                         kFrameAllowance.bottom();
        resize(width, std::min(int(40 * em()), room));
    }

    void Open(const QUrl& page, const QString& markup) {
        page_ = page;
        markup_ = markup;
        if (source() == page) reload();
        else setSource(page);
        fitColumn();
    }

    QVariant loadResource(int type, const QUrl& name) override {
        if (type == QTextDocument::HtmlResource && name.adjusted(QUrl::RemoveFragment) == page_) return markup_;
        return QVariant();
    }

    // Owned by a modal window, the help window is not blocked by it, and as a
    // dialog of it the window manager keeps it above it; `owner` nullptr lets
    // it stand alone.
    void SetOwner(QWidget* owner) {
        if (parentWidget() == owner) return;
        if (parentWidget()) parentWidget()->removeEventFilter(this);
        // Reparenting hides a window: one that is up stays up where it was,
        // and the focus stays where it is.
        const bool shown = isVisible();
        const QRect at = geometry();
        setParent(owner, owner ? Qt::Dialog : Qt::Window);
        setGeometry(at);
        if (owner) owner->installEventFilter(this);
        if (shown) {
            setAttribute(Qt::WA_ShowWithoutActivating);
            show();
            setAttribute(Qt::WA_ShowWithoutActivating, false);
        }
    }

protected:
    void resizeEvent(QResizeEvent* e) override {
        fitColumn();
        QTextBrowser::resizeEvent(e);
    }

    // Its owner going (hidden, or unloaded, which hides it first) hands it on
    // before it can take the help window with it.
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parentWidget() && e->type() == QEvent::Hide) SetOwner(modalOwner());
        return QTextBrowser::eventFilter(watched, e);
    }

    void keyPressEvent(QKeyEvent* e) override {
        if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) close();
        else QTextBrowser::keyPressEvent(e);
    }

    // Closing it returns to the window the user was in.
    void closeEvent(QCloseEvent* e) override {
        QTextBrowser::closeEvent(e);
        if (QWidget* back = Form::FrontWindow()) back->activateWindow();
    }

private:
    qreal em() const { return QFontInfo(font()).pixelSize(); }
    qreal margin() const { return 2 * em(); }
    qreal column() const { return kColumn * em(); }

    // The text stands in its column in the middle of the window, with a
    // margin all round; a window too narrow for it narrows the column.
    void fitColumn() {
        QTextFrame* root = document()->rootFrame();
        QTextFrameFormat f = root->frameFormat();
        const qreal side = std::max(margin(), (viewport()->width() - column()) / 2);
        if (f.leftMargin() == side && f.topMargin() == margin()) return;
        f.setMargin(margin());
        f.setLeftMargin(side);
        f.setRightMargin(side);
        root->setFrameFormat(f);
    }

    QUrl page_;
    QString markup_;
};

QPointer<HelpViewer> gViewer;

}  // namespace

QString HelpPageMarkup(const QByteArray& page) { return HelpMarkup(QString::fromUtf8(page)).Take(); }

void ShowHelp() {
    const std::filesystem::path file = HelpFile();
    const FileRead page = ReadRegularFile(file, kLargestHelpPage);
    if (page.status != FileRead::Status::Read) {
        MsgBox(refusal(page, file), vbExclamation, QStringLiteral("Help"));
        return;
    }
    const QUrl url = QUrl::fromLocalFile(QString::fromStdString(file.string()));
    const bool opened = gHelpHook ? gHelpHook(file) : QDesktopServices::openUrl(url);
    if (opened) return;
    // No browser on this desktop: the program shows the page itself, over the
    // window the user asked for it in.
    if (!gViewer) {
        gViewer = new HelpViewer;
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, gViewer, &QObject::deleteLater);
    }
    gViewer->SetOwner(modalOwner());
    gViewer->setWindowTitle(AppTitle() + QStringLiteral(" Help"));
    gViewer->Open(url, HelpPageMarkup(page.bytes));
    PlaceOverOwner(gViewer, Form::FrontWindow());
    gViewer->show();
    gViewer->raise();
    gViewer->activateWindow();
}

void ModalWindowShown(QWidget* window) {
    if (gViewer && gViewer->isVisible()) gViewer->SetOwner(window);
}

void SetHelpHook(HelpHook hook) { gHelpHook = std::move(hook); }

void ResetHelpForTesting() { gHelpFileSet = false; }

}  // namespace plat
