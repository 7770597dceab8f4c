#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTimer>

class QTextBlock;
class SpellChecker;

// A text area of the output window: plain text, wrapped at the area's width,
// with misspelt words underlined.
//
// Qt lays out a paragraph of a text area whole, and again on every key typed
// into it; in a line without spaces it searches each row's end up to the
// end of the line. A line of a megabyte would take seconds to show and
// hundreds of milliseconds per key. So the area keeps a line longer than
// PieceLength as several paragraphs, each after the first marked as the
// continuation of the one before; Qt then lays out only the paragraphs on
// screen, each in milliseconds. The joints are the area's own business:
// wholeText(), copying, cutting and dragging give whole lines, pasted text is
// cut the same way, and the keys that delete act on the character beyond a
// joint. On screen a joint shows as a row that ends early.
//
// Only the paragraphs on screen are spell-checked, again whenever the text,
// the size or the scroll position changes and when the dictionary becomes
// ready.
class OutputArea : public QPlainTextEdit
{
    Q_OBJECT

public:
    // Longest paragraph the area makes of a line; at a space when there is
    // one among its last MaxPullBack characters.
    static constexpr int PieceLength = 8192;
    static constexpr int MaxPullBack = 1024;

    OutputArea(QWidget* parent, SpellChecker& checker);

    // Replaces the text (the user's edits and the undo history included).
    void setWholeText(const QString& text);
    // The text with its lines separated by "\n" and every other character as
    // it stands.
    QString wholeText() const;

    // Whether a paragraph continues the line of the paragraph before it.
    static bool continuesLine(const QTextBlock& block);

    // Brings the spelling marks of the paragraphs on screen up to date now
    // rather than when the program is next idle.
    void refreshSpelling();

protected:
    QMimeData* createMimeDataFromSelection() const override;
    void insertFromMimeData(const QMimeData* source) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QString textBetween(int from, int to) const;

    SpellChecker& m_checker;
    QTimer m_spelling;
};
