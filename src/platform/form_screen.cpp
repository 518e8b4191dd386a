// The form runtime: where a window opens (over its owner, or where the
// window it replaces stood), kept on the screen.
#include "form.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace plat {

QRect PlaceOver(const QRect& ownerFrame, const QSize& size, const QMargins& frame, const QRect& room) {
    QRect outer(QPoint(0, 0), size.grownBy(frame));
    outer.moveCenter(ownerFrame.center());
    // Right and bottom edges first, so that a window too large for the room
    // ends with its left edge and title bar on it.
    outer.moveLeft(std::max(room.left(), std::min(outer.left(), room.left() + room.width() - outer.width())));
    outer.moveTop(std::max(room.top(), std::min(outer.top(), room.top() + room.height() - outer.height())));
    return outer.marginsRemoved(frame);
}

namespace {
QMargins reportedFrame(const QWidget* w) {
    if (!w) return {};
    const QWindow* handle = w->window()->windowHandle();
    return handle && handle->handle() ? handle->frameMargins() : QMargins();
}

// The frame a window reports, else `guess`, else the allowance.
QMargins frameOr(const QWidget* window, const QMargins& guess) {
    if (window->windowFlags() & Qt::FramelessWindowHint) return {};
    const QMargins m = reportedFrame(window);
    if (!m.isNull()) return m;
    return guess.isNull() ? kFrameAllowance : guess;
}

// Places its window over the spot once more when the window is shown: the
// frame is known for certain only then.
class PlaceWhenShown : public QObject {
public:
    explicit PlaceWhenShown(QWidget* window) : QObject(window) { window->installEventFilter(this); }
    static PlaceWhenShown* Of(QWidget* window) {
        for (QObject* c : window->children())
            if (auto* p = dynamic_cast<PlaceWhenShown*>(c)) return p;
        return nullptr;
    }
    std::optional<Spot> spot;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (watched == parent() && e->type() == QEvent::Show && spot) {
            const Spot s = *spot;
            spot.reset();
            PlaceOverSpot(static_cast<QWidget*>(parent()), s);
        }
        return false;
    }
};
}  // namespace

QMargins FrameMargins(const QWidget* window, const QWidget* owner) { return frameOr(window, reportedFrame(owner)); }

Spot SpotOf(const QWidget* window) {
    const QWidget* w = window->window();
    return {w->frameGeometry(), reportedFrame(w), w->screen()};
}

Spot ScreenMiddle() {
    QScreen* screen = QGuiApplication::primaryScreen();
    return {screen ? screen->availableGeometry() : QRect(), {}, screen};
}

void PlaceOverSpot(QWidget* window, const Spot& spot) {
    if (!window->isWindow() || !spot.screen) return;
    // At the size it will show at: a window never sized takes its contents' size.
    if (!window->testAttribute(Qt::WA_Resized)) window->adjustSize();
    window->setGeometry(
        PlaceOver(spot.frame, window->size(), frameOr(window, spot.margins), spot.screen->availableGeometry()));
    if (!window->isVisible()) {
        PlaceWhenShown* again = PlaceWhenShown::Of(window);
        if (!again) again = new PlaceWhenShown(window);
        again->spot = spot;
    }
}

void PlaceOverOwner(QWidget* window, QWidget* owner) {
    if (owner) PlaceOverSpot(window, SpotOf(owner));
}

namespace {
// Where the main window in front stood as the handler now running closed it;
// kept for the window that handler opens in its place, and no longer.
std::optional<Spot>& leftPlace() {
    static std::optional<Spot> spot;
    return spot;
}
}  // namespace

Spot Form::openingSpot(const Form* opening) {
    if (std::optional<Spot> left = std::exchange(leftPlace(), std::nullopt)) return *left;
    if (Form* f = frontMain(opening)) return SpotOf(f->win_);
    return ScreenMiddle();
}

void Form::leavePlace() {
    if (!win_ || frontMain(nullptr) != this) return;
    leftPlace() = SpotOf(win_);
    QTimer::singleShot(0, [] { leftPlace().reset(); });
}

}  // namespace plat
