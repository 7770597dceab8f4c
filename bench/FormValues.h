#pragma once

// What the benchmarks put into the form: the values a person fills in, and
// values of any length made of words.

#include "form/winMain.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QStringList>

namespace bench {

// The seventeen combo values of a form like the one a person fills in.
inline const QStringList& ordinaryValues()
{
    static const QStringList values{"PVC collectible figure", "Elf", "Female", "", "Ranger",
                                    "Serene", "Braids", "Auburn", "Green", "Standing", "",
                                    "Fantasy costume", "Hood", "Boots", "Forest clearing",
                                    "Toy-like gloss finish", "DEFAULT"};
    return values;
}

// Words the spell checker knows.
inline const QStringList& knownWords()
{
    static const QStringList words{"silver", "lantern", "armour", "velvet", "cloak", "misty",
                                   "harbour", "ember", "glass", "feather", "quartz", "meadow"};
    return words;
}

// A value of `length` characters: `words` in turn from the `seed`th on, a
// blank after each, cut at `length` and trimmed.
inline QString textOfLength(qsizetype length, int seed, const QStringList& words = knownWords())
{
    QString text;
    text.reserve(length + 16);
    for (int i = seed; text.size() < length; ++i)
        text += words[i % words.size()] + QLatin1Char(' ');
    text.truncate(length);
    return text.trimmed();
}

// Fills every combo box and the custom field with a value of `length`
// characters (0: the ordinary form) and checks two boxes.
inline void fillForm(winMain* window, qsizetype length = 0)
{
    const QList<QComboBox*> combos = window->ComboControls();
    for (int i = 0; i < combos.size(); ++i)
        combos[i]->setEditText(length == 0 ? ordinaryValues()[i] : textOfLength(length, i));
    window->txtAccessoriesCustom()->setText(length == 0 ? QStringLiteral("lantern, , map")
                                                        : textOfLength(length, 99));
    window->chkSunglasses()->setChecked(true);
    window->chkBackpack()->setChecked(true);
}

} // namespace bench
