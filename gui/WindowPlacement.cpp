/*
 * Works out where the window opens and its minimum size. The frame is taken off the available area
 * first, so the form's sizes apply to the space inside the frame.
 */
#include "gui/WindowPlacement.h"

#include <algorithm>

WindowPlacement PlaceWindow(FormSizes form, QRect available, QSize frame, int scrollBar) {
    // Room is at least 1 x 1, so a frame larger than the screen never gives an empty size.
    const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
    const QSize smallest = form.smallest.boundedTo(QSize(800, 600)).boundedTo(room);
    QSize size = form.designed.boundedTo(room);
    // Example: smallest 700 x 500 and room 1000 x 400. The height is cut to 400, below 500, so the
    // width grows by scrollBar for a vertical bar, capped at room.
    if (size.height() < form.smallest.height())
        size.setWidth(std::min(room.width(), size.width() + scrollBar));
    if (size.width() < form.smallest.width())
        size.setHeight(std::min(room.height(), size.height() + scrollBar));
    // Centred in the available area, the title bar below its top edge.
    QRect opening(QPoint(), size);
    opening.moveCenter(available.center());
    // The top sits at least the frame's height less half its width below the available top, so the
    // title bar stays on screen.
    opening.moveTop(std::max(opening.top(), available.top() + frame.height() - frame.width() / 2));
    opening.moveLeft(std::max(opening.left(), available.left() + frame.width() / 2));
    return {opening, smallest};
}
