#pragma once

#include <QRect>
#include <QSize>

// Where the window opens and how small it may get, on a screen whose
// available area (without task bars) is available, in logical pixels at any
// scale. The form is laid out at any size from its smallest up; frame: what
// the window manager adds around the window (title bar and borders);
// scrollBar: a scroll bar's breadth. The window opens at the form's
// designed size where that fits, else as large as fits, centred, with room
// for the scroll bar a side shorter than the form's smallest needs; it may
// shrink to the form's smallest but no larger than about 800 x 600, or less
// on a screen smaller than that, its form then scrolling inside it.
struct FormSizes {
    QSize designed;
    QSize smallest;
};
struct WindowPlacement {
    QRect opening;
    QSize smallest;
};
WindowPlacement PlaceWindow(FormSizes form, QRect available, QSize frame, int scrollBar);
