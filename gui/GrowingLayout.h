#pragma once

#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// The window is laid out at its default size; when its size differs, each
// control it knows moves and grows or shrinks by shares of the difference in
// width and height, so the default size stays exactly as designed. A
// control may take other shares of a shrinking than of a growing window.
class GrowingLayout {
public:
    // Shares of the extra width (x) and height (y) that a control's left
    // and top edges move by and that its width and height grow by; the
    // same shares of a lack of room move it back and shrink it.
    struct Shares {
        double left = 0;
        double top = 0;
        double width = 0;
        double height = 0;
    };

    explicit GrowingLayout(QSize base) : base_(base) {}

    // Takes the control's present geometry as its place at the default size.
    void Add(QWidget* control, Shares grow) { Add(control, grow, grow); }
    void Add(QWidget* control, Shares grow, Shares shrink);
    // Places every control for the window's new size.
    void Apply(QSize size) const;

private:
    struct Entry {
        QWidget* control;
        QRect place;
        Shares grow;
        Shares shrink;
    };
    QSize base_;
    std::vector<Entry> entries_;
};
