#pragma once

#include <QList>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Controls made the same way in every window of the program.

// A caption: plain text (texts that come from outside never render as
// markup), no mnemonic buddy, not selectable, on one line unless it holds
// line breaks.
QLabel* MakeCaption(QWidget* parent, const QString& text);

// A push button that is neither the default nor the cancel button, so that
// neither Enter nor Escape presses it.
QPushButton* MakePlainButton(QWidget* parent, const QString& caption);

// Captions keep the boxes the windows give them, and the font size the
// windows give them wherever their letters fit the box, in every window the
// same way. What must fit is the ink, the pixels the letters cover as drawn,
// not the font's line box, which is often taller: a caption shows whole when
// none of its letters is cut by its box. A label's text may be moved up or
// down in its box for that (its vertical alignment and top or bottom
// margin, as near as can be to where it stood centred); a check box's or a
// push button's stands where the style puts it. Only a caption whose letters
// cannot fit at its size (a system font wider or taller than the one the
// windows were drawn for, a text longer than its box) takes a smaller font,
// in half points, the largest at which they fit. The room the letters must
// fit: a label's box, a check box's room beside its indicator, a push
// button's room inside its bevel less the style's margin between caption and
// bevel. For labels (one line or word-wrapped), check boxes and push buttons;
// call it once the control has its box, font and text. Gives the font's
// point size (its pixel size for a font sized in pixels).
qreal FitCaption(QWidget* control);

// Like captions shown as one set (a row of buttons, the section headings)
// stay alike: each takes the smallest font size among them, and labels stand
// on one baseline where that shows each whole.
void ShareSmallestFont(const QList<QWidget*>& controls);
