#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

class Hunspell;
class QThread;

// Spelling of English words by Hunspell.
//
// Reading the dictionary takes tens of milliseconds and megabytes, so the
// program reads it on a worker thread (loadInBackground) once its main
// window is on screen; the worker hands the finished dictionary over and
// never touches it again, and from then on only the interface thread uses
// it. Until the dictionary is ready, and without one, every word counts as
// correct. Each distinct word is looked up once: the verdict is kept.
class SpellChecker : public QObject
{
    Q_OBJECT

public:
    SpellChecker(const QString& affixFile, const QString& dictionaryFile);
    ~SpellChecker() override;

    // American English from the system's Hunspell dictionaries.
    static SpellChecker& english();

    // Starts reading the dictionary on a worker thread, once; `ready`
    // follows on this object's thread.
    void loadInBackground();
    // Whether the dictionary has been read, or found missing.
    bool isReady() const { return m_ready; }
    // Whether there is a dictionary. Reads it now when nobody has started
    // to, and waits for a reading under way.
    bool hasDictionary();

    // Whether `word` is spelt right; true while the dictionary is not ready.
    bool isCorrect(const QString& word);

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
    QList<Span> Misspellings(const QString& text);

signals:
    // The dictionary is ready (or known to be missing).
    void ready();

private:
    std::unique_ptr<Hunspell> read() const;
    void take(std::unique_ptr<Hunspell> dictionary);
    bool spell(const QString& word) const;
    bool lookUp(const QString& word) const;

    const QString m_affixFile;
    const QString m_dictionaryFile;
    bool m_ready = false;
    std::unique_ptr<Hunspell> m_hunspell;
    QThread* m_loader = nullptr;
    // Written by the loader; read here only after it has finished.
    std::unique_ptr<Hunspell> m_loaded;
    QHash<QString, bool> m_verdicts;
};
