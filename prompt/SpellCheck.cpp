/*
 * Checks the words of a text against a Hunspell dictionary, read either on a worker thread or,
 * when asked for first, on the calling thread. Words cuts a text into letter runs; Misspellings
 * sends each one to isCorrect, which keeps one verdict per distinct word and gets it through
 * lookUp, whole or by camel-case parts, and spell. take is the only place the dictionary becomes
 * the object's and `ready` is emitted. It acts on its first call only, so a `finished` that
 * arrives after hasDictionary has already waited changes nothing. Until take has run, m_hunspell
 * is null and every word counts as correct.
 */
#include "prompt/SpellCheck.h"

#include <QFile>
#include <QStringEncoder>
#include <QThread>

#include <hunspell.hxx>

namespace {

// Distinct words whose verdicts are kept, and the longest word kept: a
// text of made-up words must not hold memory without bound.
constexpr qsizetype MaxVerdicts = 50000;
constexpr qsizetype LongestKept = 64;

bool isApostrophe(QChar c)
{
    // U+2019, the typographic apostrophe, joins words the same way as the ASCII one.
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isWordLetter(QChar c)
{
    // Combining marks count as letters, so a letter followed by a separate accent stays one word.
    return c.isLetter() || c.isMark();
}

// The parts of a camel-case word: "hairStyle" gives "hair" and "Style".
QStringList camelParts(const QString& word)
{
    QStringList parts;
    int start = 0;
    for (int i = 1; i < word.size(); ++i) {
        // Splits only where a lower-case letter is followed by an upper-case one. "HTMLParser" has
        // no such pair and stays one part.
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

SpellChecker::~SpellChecker()
{
    // Waits so that the worker never writes m_loaded of an object that has been destroyed.
    if (m_loader) {
        m_loader->wait();
        delete m_loader;
    }
}

SpellChecker& SpellChecker::english()
{
    // Made on the first call and shared by every later caller; the paths are fixed.
    static SpellChecker checker(QStringLiteral("/usr/share/hunspell/en_US.aff"),
                                QStringLiteral("/usr/share/hunspell/en_US.dic"));
    return checker;
}

std::unique_ptr<Hunspell> SpellChecker::read() const
{
    // A missing file gives no dictionary; take stores that as ready, and isCorrect then accepts
    // every word.
    if (!QFile::exists(m_affixFile) || !QFile::exists(m_dictionaryFile))
        return nullptr;
    return std::make_unique<Hunspell>(QFile::encodeName(m_affixFile).constData(),
                                      QFile::encodeName(m_dictionaryFile).constData());
}

void SpellChecker::take(std::unique_ptr<Hunspell> dictionary)
{
    // Later calls are ignored. For example, hasDictionary takes the dictionary after waiting, and
    // the queued `finished` then calls take again with an m_loaded that has already been moved
    // out.
    if (m_ready)
        return;
    m_hunspell = std::move(dictionary);
    m_ready = true;
    emit ready();
}

void SpellChecker::loadInBackground()
{
    if (m_ready || m_loader)
        return;
    // The worker fills m_loaded and ends; `finished` reaches this thread
    // through its event queue, after the worker's last write, and only then
    // is the dictionary taken over. No lock: the two threads never use it at
    // the same time.
    m_loader = QThread::create([this] { m_loaded = read(); });
    m_loader->setObjectName(QStringLiteral("dictionary"));
    // With `this` as the context, the slot runs on this object's thread and not on the worker's.
    connect(m_loader, &QThread::finished, this, [this] { take(std::move(m_loaded)); });
    m_loader->start(QThread::LowPriority);
}

bool SpellChecker::hasDictionary()
{
    if (!m_ready) {
        if (m_loader) {
            // Blocks until the worker's read has returned, so m_loaded is complete before it is
            // taken.
            m_loader->wait();
            take(std::move(m_loaded));
        } else {
            take(read());
        }
    }
    return m_hunspell != nullptr;
}

bool SpellChecker::spell(const QString& word) const
{
    // Hunspell compares bytes in the dictionary's own encoding: UTF-8 as is, any other encoding
    // through a QStringEncoder of that name, and Latin-1 when Qt does not know the name.
    // m_hunspell must not be null here; isCorrect checks this before any call.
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

bool SpellChecker::lookUp(const QString& word) const
{
    if (spell(word))
        return true;
    const QStringList parts = camelParts(word);
    // One part means the word has no lower-to-upper change, so the failed whole-word check stands.
    if (parts.size() < 2)
        return false;
    for (const QString& part : parts) {
        if (!spell(part))
            return false;
    }
    return true;
}

bool SpellChecker::isCorrect(const QString& word)
{
    if (!m_hunspell || word.isEmpty())
        return true;
    // Long words are looked up every time, so the cache holds at most MaxVerdicts keys of at most
    // LongestKept characters.
    if (word.size() > LongestKept)
        return lookUp(word);
    auto found = m_verdicts.constFind(word);
    if (found == m_verdicts.constEnd()) {
        // A full cache is emptied at once; any verdict it held is looked up again when next
        // needed.
        if (m_verdicts.size() >= MaxVerdicts)
            m_verdicts.clear();
        found = m_verdicts.insert(word, lookUp(word));
    }
    return *found;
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
        // A run with any digit, such as "mp3", is dropped whole.
        if (!digits)
            words.append({start, i - start});
    }
    return words;
}

QList<SpellChecker::Span> SpellChecker::Misspellings(const QString& text)
{
    QList<Span> wrong;
    if (!m_hunspell)
        return wrong;
    for (const Span& word : Words(text)) {
        if (!isCorrect(text.mid(word.start, word.length)))
            wrong.append(word);
    }
    return wrong;
}
