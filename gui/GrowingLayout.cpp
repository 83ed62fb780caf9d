/*
 * Records each control's geometry at the window's designed size, together with grow and shrink
 * shares. Apply then places every control from that recorded geometry, never from its current one,
 * so repeated resizes do not accumulate rounding. Controls must be added while they still stand at
 * their designed places.
 */
#include "gui/GrowingLayout.h"

#include <QWidget>
#include <cmath>

void GrowingLayout::Add(QWidget* control, Shares grow, Shares shrink) {
    entries_.push_back({control, control->geometry(), grow, shrink});
}

void GrowingLayout::Apply(QSize size) const {
    const int dx = size.width() - base_.width();
    const int dy = size.height() - base_.height();
    // Rounded alike, so that neighbours sharing an edge keep sharing it.
    const auto part = [](double share, int extra) { return int(std::lround(share * extra)); };
    for (const Entry& e : entries_) {
        // The horizontal and vertical cases are chosen separately, so a window can widen with grow
        // shares while it shrinks in height with shrink shares.
        const Shares& x = dx < 0 ? e.shrink : e.grow;
        const Shares& y = dy < 0 ? e.shrink : e.grow;
        const int left = e.place.left() + part(x.left, dx);
        const int top = e.place.top() + part(y.top, dy);
        // The right edge moves by the sum of the left and width shares. With left 0.5, width 0.5
        // and dx 101, the left edge moves by lround(50.5) = 51 and the right by 101, so the width
        // grows by 50.
        const int right = e.place.left() + e.place.width() + part(x.left + x.width, dx);
        const int bottom = e.place.top() + e.place.height() + part(y.top + y.height, dy);
        e.control->setGeometry(left, top, right - left, bottom - top);
    }
}
