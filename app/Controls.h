#pragma once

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
