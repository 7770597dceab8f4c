#include "prompt/SpellCheck.h"

#include <QFile>
#include <QStringEncoder>
#include <QTextCharFormat>

#include <hunspell.hxx>

namespace {

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isWordLetter(QChar c)
{
    return c.isLetter() || c.isMark();
}

// The parts of a camel-case word: "hairStyle" gives "hair" and "Style".
QStringList camelParts(const QString& word)
{
    QStringList parts;
    int start = 0;
    for (int i = 1; i < word.size(); ++i) {
        if (word[i].isUpper() && word[i - 1].isLower()) {
            parts.append(word.mid(start, i - start));
            start = i;
        }
    }
    parts.append(word.mid(start));
    return parts;
}

} // namespace

SpellChecker::SpellChecker(const QString& affixFile, const QString& dictionaryFile)
    : m_affixFile(affixFile)
    , m_dictionaryFile(dictionaryFile)
{
}

SpellChecker::~SpellChecker() = default;

SpellChecker& SpellChecker::english()
{
    static SpellChecker checker(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                QStringLiteral("/usr/share/hunspell/en_US.dic"));
    return checker;
}

void SpellChecker::load() const
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (!QFile::exists(m_affixFile) || !QFile::exists(m_dictionaryFile))
        return;
    m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(m_affixFile).constData(),
                                            QFile::encodeName(m_dictionaryFile).constData());
}

bool SpellChecker::hasDictionary() const
{
    load();
    return m_hunspell != nullptr;
}

bool SpellChecker::spell(const QString& word) const
{
    const std::string& encoding = m_hunspell->get_dict_encoding();
    QByteArray bytes;
    if (encoding == "UTF-8") {
        bytes = word.toUtf8();
    } else {
        QStringEncoder encoder(encoding.c_str());
        bytes = encoder.isValid() ? QByteArray(encoder.encode(word)) : word.toLatin1();
    }
    return m_hunspell->spell(bytes.toStdString());
}

bool SpellChecker::isCorrect(const QString& word) const
{
    if (!hasDictionary() || word.isEmpty())
        return true;
    if (spell(word))
        return true;
    const QStringList parts = camelParts(word);
    if (parts.size() < 2)
        return false;
    for (const QString& part : parts) {
        if (!spell(part))
            return false;
    }
    return true;
}

QList<SpellChecker::Span> SpellChecker::Words(const QString& text)
{
    QList<Span> words;
    const int size = int(text.size());
    int i = 0;
    while (i < size) {
        // A JSON escape such as \n or \u00e9 starts no word with its letter.
        if (text[i] == QLatin1Char('\\') && i + 1 < size
            && QStringLiteral("bfnrtu").contains(text[i + 1])) {
            i += 2;
            continue;
        }
        if (!isWordLetter(text[i]) && !text[i].isDigit()) {
            ++i;
            continue;
        }
        const int start = i;
        bool digits = false;
        while (i < size) {
            const QChar c = text[i];
            if (isWordLetter(c)) {
                ++i;
            } else if (c.isDigit()) {
                digits = true;
                ++i;
            } else if (isApostrophe(c) && i + 1 < size && isWordLetter(text[i + 1])
                       && i > start) {
                ++i;
            } else {
                break;
            }
        }
        if (!digits)
            words.append({start, i - start});
    }
    return words;
}

QList<SpellChecker::Span> SpellChecker::Misspellings(const QString& text) const
{
    QList<Span> wrong;
    if (!hasDictionary())
        return wrong;
    for (const Span& word : Words(text)) {
        if (!isCorrect(text.mid(word.start, word.length)))
            wrong.append(word);
    }
    return wrong;
}

SpellHighlighter::SpellHighlighter(QTextDocument* document, const SpellChecker& checker)
    : QSyntaxHighlighter(document)
    , m_checker(checker)
{
}

void SpellHighlighter::highlightBlock(const QString& text)
{
    // An empty area needs no dictionary yet.
    if (text.trimmed().isEmpty())
        return;
    QTextCharFormat misspelt;
    misspelt.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    misspelt.setUnderlineColor(Qt::red);
    for (const SpellChecker::Span& word : m_checker.Misspellings(text))
        setFormat(word.start, word.length, misspelt);
}
