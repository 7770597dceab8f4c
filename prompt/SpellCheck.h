#pragma once

#include <QList>
#include <QString>
#include <QSyntaxHighlighter>

#include <memory>

class Hunspell;
class QTextDocument;

// Spelling of English words by Hunspell. The dictionary is read on the first
// word asked about; without one every word counts as correct.
class SpellChecker
{
public:
    SpellChecker(const QString& affixFile, const QString& dictionaryFile);
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    // American English from the system's Hunspell dictionaries.
    static SpellChecker& english();

    bool hasDictionary() const;
    bool isCorrect(const QString& word) const;

    // A word of a text: where it starts and how many characters it has.
    struct Span
    {
        int start;
        int length;
        bool operator==(const Span&) const = default;
    };

    // The words of a text: runs of letters, with apostrophes between letters
    // ("don't"). Words with digits, and the letter of a JSON escape ("\n",
    // "\u00e9"), are not words.
    static QList<Span> Words(const QString& text);

    // The misspelt words of a text. A word written in camel case
    // ("hairStyle") is correct when each of its parts is.
    QList<Span> Misspellings(const QString& text) const;

private:
    void load() const;
    bool spell(const QString& word) const;

    QString m_affixFile;
    QString m_dictionaryFile;
    mutable bool m_loaded = false;
    mutable std::unique_ptr<Hunspell> m_hunspell;
};

// Underlines the misspelt words of a document with the usual red wavy line.
class SpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    SpellHighlighter(QTextDocument* document, const SpellChecker& checker);

protected:
    void highlightBlock(const QString& text) override;

private:
    const SpellChecker& m_checker;
};
