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

// Captions keep the boxes the windows give them, in every window the same
// way: where a caption's text does not show in full inside its box (a system
// font wider or taller than the one the windows were drawn for), its font
// shrinks in half points until it does, starting from the size at which a
// line of text, grown in proportion to its font, would just fit (word-wrapped
// text from its own size). "In full" means that the text's lines, as the
// control lays them out, fit the room the control draws its text in: a
// label's contents, a check box's room beside its indicator, a push button's
// room inside its bevel less the style's margin between caption and bevel.
// For labels (one line or word-wrapped), check boxes and push buttons; call
// it once the control has its box, font and text. Gives the font's point size
// (its pixel size for a font sized in pixels).
qreal FitCaption(QWidget* control);

// Like captions shown as one set (a row of buttons, the section headings)
// stay alike: each takes the smallest font size among them.
void ShareSmallestFont(const QList<QWidget*>& controls);
