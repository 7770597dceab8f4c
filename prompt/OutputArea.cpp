#include "prompt/OutputArea.h"

#include "prompt/SpellCheck.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Block property of a paragraph that continues the line of the one before.
constexpr int ContinuesLine = QTextFormat::UserProperty + 1;

QTextBlockFormat paragraphFormat(bool continues)
{
    QTextBlockFormat format;
    if (continues)
        format.setProperty(ContinuesLine, true);
    return format;
}

// The characters at which a text document starts a new paragraph ("\r\n"
// counts once).
bool endsParagraph(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == QChar(0xfdd0)
        || c == QChar(0xfdd1);
}

// A place between `before` and `after` where a line may not be cut: inside
// a surrogate pair, before a combining mark, beside a zero-width joiner.
bool holdsTogether(QChar before, QChar after)
{
    constexpr char16_t joiner = 0x200d;
    return after.isLowSurrogate() || after.isMark() || after == joiner || before == joiner;
}

// Where a text breaks into paragraphs: at its line breaks, and inside each
// line longer than OutputArea::PieceLength, at joints.
struct Break
{
    qsizetype position;     // of the line break's first character, or of the joint
    qsizetype length;       // characters of the line break; 0 for a joint
    bool joint() const { return length == 0; }
};

QList<Break> breaksOf(QStringView text, bool* anyJoint)
{
    QList<Break> breaks;
    *anyJoint = false;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && !endsParagraph(text[i]))
            continue;
        // The line [lineStart, i) in pieces.
        qsizetype start = lineStart;
        while (i - start > OutputArea::PieceLength) {
            qsizetype end = start + OutputArea::PieceLength;
            for (qsizetype j = end; j > end - OutputArea::MaxPullBack; --j) {
                if (text[j - 1] == u' ') {
                    end = j;
                    break;
                }
            }
            while (end > start + 1 && holdsTogether(text[end - 1], text[end]))
                --end;
            breaks.append({end, 0});
            *anyJoint = true;
            start = end;
        }
        if (i == size)
            break;
        const qsizetype length = text[i] == u'\r' && i + 1 < size && text[i + 1] == u'\n' ? 2 : 1;
        breaks.append({i, length});
        i += length - 1;
        lineStart = i + 1;
    }
    return breaks;
}

} // namespace

OutputArea::OutputArea(QWidget* parent, SpellChecker& checker)
    : QPlainTextEdit(parent)
    , m_checker(checker)
{
    // The marks follow once the program is idle: one check for a burst of
    // changes.
    m_spelling.setSingleShot(true);
    m_spelling.setInterval(0);
    connect(&m_spelling, &QTimer::timeout, this, &OutputArea::refreshSpelling);
    connect(document(), &QTextDocument::contentsChanged, &m_spelling, qOverload<>(&QTimer::start));
    connect(&checker, &SpellChecker::ready, &m_spelling, qOverload<>(&QTimer::start));
}

bool OutputArea::continuesLine(const QTextBlock& block)
{
    return block.isValid() && block.blockFormat().boolProperty(ContinuesLine);
}

void OutputArea::replaceText(const QString& text)
{
    // What setPlainText does to a plain text area, less its second pass over
    // the whole text (a character format for all of it), which lays every
    // paragraph out once more.
    document()->setPlainText(text);
    setTextCursor(QTextCursor(document()));
    document()->setModified(false);
}

void OutputArea::setWholeText(const QString& text)
{
    bool anyJoint = false;
    const QList<Break> breaks = breaksOf(text, &anyJoint);
    if (!anyJoint) {
        replaceText(text);
        return;
    }
    // The text with a line break at each joint; each break starts paragraph
    // number (its index + 1).
    QString paragraphs;
    paragraphs.reserve(text.size() + breaks.size());
    qsizetype copied = 0;
    for (const Break& cut : breaks) {
        if (cut.joint()) {
            paragraphs += QStringView(text).mid(copied, cut.position - copied);
            paragraphs += u'\n';
            copied = cut.position;
        }
    }
    paragraphs += QStringView(text).mid(copied);
    replaceText(paragraphs);

    // The marks, in one edit that the undo history does not keep: Qt then
    // notes the changed paragraphs once and lays out only those it paints.
    QTextDocument* doc = document();
    doc->setUndoRedoEnabled(false);
    QTextCursor marker(doc);
    marker.beginEditBlock();
    QTextBlock block = doc->firstBlock();
    int number = 0;
    for (qsizetype i = 0; i < breaks.size(); ++i) {
        if (!breaks[i].joint())
            continue;
        const int wanted = int(i + 1);
        while (number < wanted) {
            block = block.next();
            ++number;
        }
        QTextCursor(block).setBlockFormat(paragraphFormat(true));
    }
    marker.endEditBlock();
    doc->setUndoRedoEnabled(true);
    doc->setModified(false);
}

QString OutputArea::textBetween(int from, int to) const
{
    QString text;
    text.reserve(to - from);
    for (QTextBlock block = document()->findBlock(from); block.isValid(); block = block.next()) {
        const int start = block.position();
        if (start > to)
            break;
        if (start > from && !continuesLine(block))
            text += u'\n';
        const QString content = block.text();
        const int a = qMax(from - start, 0);
        const int b = qMin(to - start, int(content.size()));
        if (b > a)
            text += QStringView(content).mid(a, b - a);
    }
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

QString OutputArea::wholeText() const
{
    return textBetween(0, document()->characterCount());
}

QMimeData* OutputArea::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    bool joint = false;
    for (QTextBlock block = document()->findBlock(from).next();
         block.isValid() && block.position() <= to && !joint; block = block.next())
        joint = continuesLine(block);
    if (!joint)
        return QPlainTextEdit::createMimeDataFromSelection();
    // What Qt copies (plain text, non-breaking spaces as spaces), without
    // the joints.
    QString text = textBetween(from, to);
    text.replace(QChar::Nbsp, u' ');
    auto* data = new QMimeData;
    data->setText(text);
    return data;
}

void OutputArea::insertFromMimeData(const QMimeData* source)
{
    if (isReadOnly() || !source || !source->hasText()) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    const QString text = source->text();
    bool anyJoint = false;
    const QList<Break> breaks = breaksOf(text, &anyJoint);
    if (!anyJoint) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A long line goes in as pieces, as setWholeText makes them; a line
    // break begins a line of its own, wherever the cursor stood.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    qsizetype copied = 0;
    for (const Break& cut : breaks) {
        cursor.insertText(text.mid(copied, cut.position - copied));
        cursor.insertBlock(paragraphFormat(cut.joint()));
        copied = cut.position + cut.length;
    }
    cursor.insertText(text.mid(copied));
    cursor.endEditBlock();
    setTextCursor(cursor);
    ensureCursorVisible();
}

void OutputArea::keyPressEvent(QKeyEvent* event)
{
    if (isReadOnly()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    QTextCursor cursor = textCursor();
    if (event == QKeySequence::InsertParagraphSeparator) {
        // Qt gives the new paragraph the format of the one it splits, which
        // inside a long line would make the line break a joint.
        if (continuesLine(document()->findBlock(cursor.selectionStart()))) {
            cursor.beginEditBlock();
            cursor.removeSelectedText();
            cursor.insertBlock(paragraphFormat(false));
            cursor.endEditBlock();
            setTextCursor(cursor);
            ensureCursorVisible();
            return;
        }
    } else if (!cursor.hasSelection()) {
        // A joint is no character: the keys that delete act on the one
        // beyond it.
        const bool back = event->key() == Qt::Key_Backspace || event == QKeySequence::DeleteStartOfWord;
        const bool forward = event == QKeySequence::Delete || event == QKeySequence::DeleteEndOfWord;
        bool moved = false;
        while (back && cursor.atBlockStart() && continuesLine(cursor.block())) {
            cursor.setPosition(cursor.position() - 1);
            moved = true;
        }
        while (forward && cursor.atBlockEnd() && continuesLine(cursor.block().next())) {
            cursor.setPosition(cursor.position() + 1);
            moved = true;
        }
        if (moved)
            setTextCursor(cursor);
    }
    QPlainTextEdit::keyPressEvent(event);
}

void OutputArea::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    m_spelling.start();
}

void OutputArea::scrollContentsBy(int dx, int dy)
{
    QPlainTextEdit::scrollContentsBy(dx, dy);
    m_spelling.start();
}

void OutputArea::refreshSpelling()
{
    m_spelling.stop();
    QList<QTextEdit::ExtraSelection> marks;
    if (m_checker.isReady()) {
        QTextCharFormat misspelt;
        misspelt.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        misspelt.setUnderlineColor(Qt::red);
        const qreal bottom = viewport()->height();
        const QPointF offset = contentOffset();
        for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
            if (blockBoundingGeometry(block).translated(offset).top() > bottom)
                break;
            for (const SpellChecker::Span& word : m_checker.Misspellings(block.text())) {
                QTextEdit::ExtraSelection mark;
                mark.cursor = QTextCursor(block);
                mark.cursor.setPosition(block.position() + word.start);
                mark.cursor.setPosition(block.position() + word.start + word.length,
                                        QTextCursor::KeepAnchor);
                mark.format = misspelt;
                marks.append(mark);
            }
        }
    }
    setExtraSelections(marks);
}
