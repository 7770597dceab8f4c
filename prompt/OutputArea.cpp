#include "prompt/OutputArea.h"

#include "prompt/SpellCheck.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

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
// counts once). Most characters fail the first test.
bool endsParagraph(char16_t c)
{
    if (c > u'\r' && c < QChar::ParagraphSeparator)
        return false;
    return c == u'\n' || c == u'\r' || c == QChar::ParagraphSeparator || c == 0xfdd0
        || c == 0xfdd1;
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

QList<Break> breaksOf(QStringView text)
{
    QList<Break> breaks;
    qsizetype lineStart = 0;
    const qsizetype size = text.size();
    const char16_t* const chars = text.utf16();
    for (qsizetype i = 0; i <= size; ++i) {
        if (i < size && !endsParagraph(chars[i]))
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

// Inserts `text` at the cursor in the paragraphs of `breaks`: a line break
// begins a line of its own, a joint a paragraph that continues the line.
void insertParagraphs(QTextCursor& cursor, const QString& text, const QList<Break>& breaks)
{
    qsizetype start = 0;
    for (const Break& cut : breaks) {
        cursor.insertText(text.mid(start, cut.position - start));
        cursor.insertBlock(paragraphFormat(cut.joint()));
        start = cut.position + cut.length;
    }
    cursor.insertText(text.mid(start));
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

void OutputArea::setWholeText(const QString& text)
{
    const QList<Break> breaks = breaksOf(text);
    QTextDocument* doc = document();
    // Changed in one edit that the undo history does not keep: Qt then notes
    // the changed paragraphs once and lays out only those it paints.
    doc->setUndoRedoEnabled(false);
    QTextCursor editor(doc);
    editor.beginEditBlock();
    if (doc->blockCount() == breaks.size() + 1) {
        // As many paragraphs as now (the same form generated again, or with
        // a value changed): only the paragraphs that differ change, and only
        // those are laid out and painted again.
        QTextBlock block = doc->firstBlock();
        qsizetype start = 0;
        for (qsizetype i = 0; i <= breaks.size(); ++i, block = block.next()) {
            const qsizetype end = i < breaks.size() ? breaks[i].position : text.size();
            const QStringView wanted = QStringView(text).mid(start, end - start);
            if (block.text() != wanted) {
                editor.setPosition(block.position());
                editor.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
                editor.insertText(wanted.toString());
            }
            const bool continues = i > 0 && breaks[i - 1].joint();
            if (continuesLine(block) != continues)
                QTextCursor(block).setBlockFormat(paragraphFormat(continues));
            if (i < breaks.size())
                start = end + breaks[i].length;
        }
    } else {
        editor.select(QTextCursor::Document);
        editor.removeSelectedText();
        editor.setBlockFormat(paragraphFormat(false));
        insertParagraphs(editor, text, breaks);
    }
    editor.endEditBlock();
    doc->setUndoRedoEnabled(true);
    // As after setPlainText: the cursor at the start and the view at the
    // top, nothing to undo, nothing modified.
    setTextCursor(QTextCursor(doc));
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
    const QList<Break> breaks = breaksOf(text);
    if (std::none_of(breaks.begin(), breaks.end(), [](const Break& cut) { return cut.joint(); })) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    // A long line goes in as pieces, as setWholeText makes them.
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    insertParagraphs(cursor, text, breaks);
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
