// The form helpers, the choice lists and the traps of Qt's combo boxes.

#include "TestMain.h"
#include "catalog/Fields.h"
#include "form/winMain.h"

#include <QClipboard>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// Checks the named boxes, unchecks the rest.
void checkOnly(winMain* window, const QStringList& names)
{
    // Unchecks every box whose object name is not listed. Names that match no box are ignored.
    for (QCheckBox* box : window->accessoryCheckboxes)
        box->setChecked(names.contains(box->objectName()));
}

// Returns the names in accessoryCheckboxes order, not in the order they were checked. For this
// reason the expected lists below follow the form's order.
QStringList checkedBoxes(winMain* window)
{
    QStringList names;
    for (QCheckBox* box : window->accessoryCheckboxes) {
        if (box->isChecked())
            names << box->objectName();
    }
    return names;
}

} // namespace

// The window is shared by all tests. It is cleared before each one, and before each data row, so
// values never carry over from one to the next.
class HelpersTest : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        window = winMain::instance();
        window->ClearForm();
    }

    // The order matters because AccessoriesValue keeps the first three checked boxes in this
    // order. For example, in the row "four boxes keep the first three", Mask is the one dropped.
    void accessoryCheckboxesInFormOrder()
    {
        QStringList names;
        for (QCheckBox* box : window->accessoryCheckboxes)
            names << box->objectName();
        QCOMPARE(names, (QStringList{"chkSpectacles", "chkSunglasses", "chkEarrings", "chkNecklace",
                                     "chkBracelet", "chkRing", "chkWatch", "chkBackpack", "chkBelt",
                                     "chkGloves", "chkScarf", "chkPiercings", "chkHeadphones",
                                     "chkMask"}));
    }

    // Example from the row "boxes come before custom pieces": Sunglasses and Watch take two of the
    // three places. The custom text is split on commas and each piece trimmed, so "hat" takes the
    // third place and "cane" and "map" are dropped. In the row "duplicates and case stay", the
    // Ring box plus "ring, Ring" keeps all three entries, because nothing is merged.
    void accessoriesValue_data()
    {
        QTest::addColumn<QStringList>("checked");
        QTest::addColumn<QString>("custom");
        QTest::addColumn<QString>("expected");
        QTest::newRow("nothing") << QStringList() << "" << "";
        QTest::newRow("four boxes keep the first three")
            << QStringList{"chkSpectacles", "chkEarrings", "chkRing", "chkMask"} << ""
            << "Spectacles, Earrings, Ring";
        QTest::newRow("boxes come before custom pieces")
            << QStringList{"chkSunglasses", "chkWatch"} << " hat ,  cane, map"
            << "Sunglasses, Watch, hat";
        QTest::newRow("four boxes leave no room for custom pieces")
            << QStringList{"chkSpectacles", "chkSunglasses", "chkEarrings", "chkNecklace"}
            << "hat" << "Spectacles, Sunglasses, Earrings";
        QTest::newRow("commas and blanks only") << QStringList() << " , ,, , " << "";
        QTest::newRow("empty pieces dropped, order kept")
            << QStringList() << ",lantern, , map," << "lantern, map";
        QTest::newRow("only commas separate")
            << QStringList() << "red cape; blue hat" << "red cape; blue hat";
        QTest::newRow("inner blanks stay") << QStringList() << "  old   lantern  " << "old   lantern";
        QTest::newRow("duplicates and case stay")
            << QStringList{"chkRing"} << "ring, Ring" << "Ring, ring, Ring";
    }

    void accessoriesValue()
    {
        QFETCH(QStringList, checked);
        QFETCH(QString, custom);
        QFETCH(QString, expected);
        checkOnly(window, checked);
        window->txtAccessoriesCustom()->setText(custom);
        QCOMPARE(window->AccessoriesValue(), expected);
    }

    // Unlike AccessoriesValue, this list has no limit of three and ignores the custom text. It
    // follows form order, so Mask, given first, comes last.
    void accessoryNamesSelectedHasNoLimit()
    {
        checkOnly(window, {"chkMask", "chkSpectacles", "chkWatch", "chkRing", "chkBelt"});
        window->txtAccessoriesCustom()->setText(QStringLiteral("hat"));
        QCOMPARE(window->AccessoryNamesSelected(),
                 (QStringList{"Spectacles", "Ring", "Watch", "Belt", "Mask"}));
        checkOnly(window, {});
        QCOMPARE(window->AccessoryNamesSelected(), QStringList());
    }

    void applyAccessoriesFrom_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QStringList>("expected");
        // Matching ignores case and surrounding blanks but nothing else. Both "  ring " and "Ring"
        // check the one Ring box, "SUNGLASSES" checks Sunglasses, and "Hat" and the empty name
        // check nothing.
        QTest::newRow("case, blanks, empty and unknown names")
            << QStringList{"  ring ", "SUNGLASSES", "", "Hat", "Ring"}
            << QStringList{"chkSunglasses", "chkRing"};
        QTest::newRow("empty list unchecks all") << QStringList() << QStringList();
        QTest::newRow("inner differences do not match")
            << QStringList{"Head phones", "Glove", "Mask."} << QStringList();
        QTest::newRow("every caption checks every box")
            << QStringList{"Spectacles", "Sunglasses", "Earrings", "Necklace", "Bracelet", "Ring",
                           "Watch", "Backpack", "Belt", "Gloves", "Scarf", "Piercings",
                           "Headphones", "Mask"}
            << QStringList{"chkSpectacles", "chkSunglasses", "chkEarrings", "chkNecklace",
                           "chkBracelet", "chkRing", "chkWatch", "chkBackpack", "chkBelt",
                           "chkGloves", "chkScarf", "chkPiercings", "chkHeadphones", "chkMask"};
    }

    void applyAccessoriesFrom()
    {
        QFETCH(QStringList, names);
        QFETCH(QStringList, expected);
        // Belt and Scarf are checked first. Since no row expects them afterwards, applying a list
        // replaces the earlier checks rather than adding to them.
        checkOnly(window, {"chkBelt", "chkScarf"});
        window->ApplyAccessoriesFrom(&names);
        QCOMPARE(checkedBoxes(window), expected);
    }

    void applyAccessoriesFromNoListUnchecksAll()
    {
        checkOnly(window, {"chkBelt"});
        // A null list leaves the same result as an empty one: every box unchecked.
        window->ApplyAccessoriesFrom(nullptr);
        QCOMPARE(checkedBoxes(window), QStringList());
    }

    void comboTextAndDefault()
    {
        QComboBox* race = window->cmbRace();
        // The tab is trimmed along with the spaces, so ComboText returns "Elf".
        race->setEditText(QStringLiteral("  Elf \t"));
        QCOMPARE(window->ComboText(race), QStringLiteral("Elf"));
        QCOMPARE(window->ComboOrDefault(race, QStringLiteral("unspecified")), QStringLiteral("Elf"));
        // When the trimmed text is empty, ComboOrDefault returns its fallback instead.
        race->setEditText(QStringLiteral("   "));
        QCOMPARE(window->ComboText(race), QString());
        QCOMPARE(window->ComboOrDefault(race, QStringLiteral("unspecified")), QStringLiteral("unspecified"));
        // The fallback comes back as given, blanks and all.
        QCOMPARE(window->ComboOrDefault(race, QStringLiteral(" DEFAULT ")), QStringLiteral(" DEFAULT "));
        // An absent combo box reads as empty.
        QCOMPARE(window->ComboText(nullptr), QString());
        QCOMPARE(window->ComboOrDefault(nullptr, QStringLiteral("unspecified")), QStringLiteral("unspecified"));
    }

    void setComboValue_data()
    {
        // The conversions expected for each JSON type: strings stay untrimmed, 42 becomes "42",
        // 1.5 becomes "1.5", booleans become "true" or "false", and null or missing values become
        // empty.
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("text with blanks stays untrimmed") << QJsonValue(" Elf ") << " Elf ";
        QTest::newRow("text in no list") << QJsonValue("Dragonborn") << "Dragonborn";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "";
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "";
        QTest::newRow("whole number") << QJsonValue(42) << "42";
        QTest::newRow("fraction") << QJsonValue(1.5) << "1.5";
        QTest::newRow("true") << QJsonValue(true) << "true";
        QTest::newRow("false") << QJsonValue(false) << "false";
    }

    void setComboValue()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, expected);
        QComboBox* race = window->cmbRace();
        // Index 3 is selected first, so the later check of index -1 shows that setting a value
        // leaves no row selected.
        race->setCurrentIndex(3);   // a chosen row does not stay selected
        QVERIFY(window->SetComboValue(race, value).ok());
        QCOMPARE(race->currentText(), expected);
        QCOMPARE(race->currentIndex(), -1);
        // Still 14 rows, so a value that matches no row, such as "Dragonborn", is shown without
        // being added to the list.
        QCOMPARE(race->count(), 14);
    }

    void setComboValueRefusesObjectsAndArrays()
    {
        QComboBox* race = window->cmbRace();
        race->setEditText(QStringLiteral("Orc"));
        for (const QJsonValue& value : {QJsonValue(QJsonObject{{"a", 1}}), QJsonValue(QJsonArray{1})}) {
            const PresetResult<void> set = window->SetComboValue(race, value);
            QVERIFY(!set.ok());
            QCOMPARE(set.message(), QStringLiteral("an object or array has no text form"));
        }
        QCOMPARE(race->currentText(), QStringLiteral("Orc"));
        // A null combo box accepts any value and reports success.
        QVERIFY(window->SetComboValue(nullptr, QJsonValue("ignored")).ok());
    }

    void addComboOptions()
    {
        QComboBox* age = window->cmbAge();
        age->setEditText(QStringLiteral("Ancient"));
        const QStringList entries{"b", "", "b", " a "};
        window->AddComboOptions(age, &entries);
        QStringList rows;
        for (int i = 0; i < age->count(); ++i)
            rows << age->itemText(i);
        QCOMPARE(rows, entries);
        QCOMPARE(age->currentIndex(), -1);
        // Replacing the rows keeps the typed text "Ancient" and leaves no row selected.
        QCOMPARE(age->currentText(), QStringLiteral("Ancient"));

        // A null list empties the box.
        window->AddComboOptions(age, nullptr);
        QCOMPARE(age->count(), 0);
        window->AddComboOptions(nullptr, &entries);
        // Refills the lists, so the emptied Age box does not carry into later tests.
        window->PopulateComboOptions();
    }

    void joinStrings_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("expected");
        // A plain join: empty items keep their place and nothing is trimmed.
        QTest::newRow("empty middle item") << QStringList{"a", "", "c"} << ", " << "a, , c";
        QTest::newRow("one item") << QStringList{"a"} << ", " << "a";
        QTest::newRow("no items") << QStringList() << ", " << "";
        QTest::newRow("empty separator") << QStringList{"{", "\n  ", "}"} << "" << "{\n  }";
        QTest::newRow("nothing trimmed") << QStringList{" a ", " b "} << " | " << " a  |  b ";
    }

    void joinStrings()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, separator);
        QFETCH(QString, expected);
        QCOMPARE(winMain::JoinStrings(items, separator), expected);
    }

    // Text that is only blanks leaves the clipboard as it was. Any other text is copied exactly,
    // surrounding blanks included.
    void copyToClipboard()
    {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("before"));
        window->CopyToClipboard(QStringLiteral(" \t\n "));
        QCOMPARE(clipboard->text(), QStringLiteral("before"));
        window->CopyToClipboard(QStringLiteral("  two words  "));
        QCOMPARE(clipboard->text(), QStringLiteral("  two words  "));
    }

    void clearFormEmptiesEveryValue()
    {
        // Gives every combo a value before clearing, so the check of empty text below has
        // something to undo.
        for (QComboBox* combo : window->ComboControls())
            combo->setCurrentIndex(1);
        checkOnly(window, {"chkRing", "chkMask"});
        window->txtAccessoriesCustom()->setText(QStringLiteral("hat"));

        window->ClearForm();
        const QList<QComboBox*> combos = window->ComboControls();
        // The 17 combos follow Fields::All() in order. Their list sizes,
        // 18+14+2+4+30+8+7+7+5+4+5+15+10+10+15+15+10, add up to the 179 choices that the field
        // table test counts.
        QCOMPARE(combos.size(), 17);
        for (int i = 0; i < combos.size(); ++i) {
            QCOMPARE(combos[i]->objectName(), QLatin1String(Fields::All()[i].comboName));
            QCOMPARE(combos[i]->currentText(), QString());
            QCOMPARE(combos[i]->count(), Fields::All()[i].choices.size());
        }
        QCOMPARE(checkedBoxes(window), QStringList());
        QCOMPARE(window->txtAccessoriesCustom()->text(), QString());
    }

    void choiceListsAfterOpening_data()
    {
        QTest::addColumn<QString>("combo");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::newRow("style") << "cmbStyle" << 18 << "3D Pixar" << "Surreal dreamlike";
        QTest::newRow("race") << "cmbRace" << 14 << "Caucasian" << "Robot/Android";
        QTest::newRow("gender") << "cmbGender" << 2 << "Male" << "Female";
        QTest::newRow("age") << "cmbAge" << 4 << "Child" << "Senior";
        QTest::newRow("profession") << "cmbProfession" << 30 << "Doctor" << "Monk";
        QTest::newRow("face") << "cmbFace" << 8 << "Smiling softly" << "Surprised";
        QTest::newRow("hair style") << "cmbHairStyle" << 7 << "Loose back-tied" << "Bun";
        QTest::newRow("hair colour") << "cmbHairColor" << 7 << "Black" << "Multicolored";
        QTest::newRow("eye colour") << "cmbEyeColor" << 5 << "Blue" << "Gray";
        QTest::newRow("body pose") << "cmbBodyPose" << 4 << "Sitting" << "Cross-legged yoga pose";
        QTest::newRow("hand pose") << "cmbHandPose" << 5 << "Hands on knees" << "Hands in prayer";
        QTest::newRow("base outfit") << "cmbAttireGeneral" << 15 << "Yoga dress" << "Summer dress";
        QTest::newRow("head outfit") << "cmbAttireHead" << 10 << "None" << "Tiara";
        QTest::newRow("footwear") << "cmbFootwear" << 10 << "Socks" << "Combat boots";
        QTest::newRow("environment") << "cmbEnvironment" << 15 << "Yoga class in a zen garden" << "Festival crowd";
        QTest::newRow("rendering") << "cmbRendering" << 15 << "DEFAULT" << "Toy-like gloss finish";
        QTest::newRow("negative") << "cmbNegative" << 10 << "DEFAULT" << "No soft textures";
    }

    void choiceListsAfterOpening()
    {
        QFETCH(QString, combo);
        QFETCH(int, count);
        QFETCH(QString, first);
        QFETCH(QString, last);
        // A second load leaves each list in its box exactly once.
        window->PopulateComboOptions();
        auto* box = window->findChild<QComboBox*>(combo);
        QVERIFY(box);
        QCOMPARE(box->count(), count);
        QCOMPARE(box->itemText(0), first);
        QCOMPARE(box->itemText(count - 1), last);
        // After loading, no row is selected and the edit text is empty.
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->currentText(), QString());
    }

    void comboBoxTraps()
    {
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        QComboBox* race = window->cmbRace();
        race->setFocus(Qt::OtherFocusReason);

        // Typed text keeps its case (no completion to "Elf"), and Enter adds no row.
        QTest::keyClicks(race, QStringLiteral("el"));
        QTest::keyClick(race, Qt::Key_Return);
        QCOMPARE(race->currentText(), QStringLiteral("el"));
        QCOMPARE(race->count(), 14);
        QTest::keyClicks(race, QStringLiteral("f warrior"));
        // Key_Enter is the keypad key, distinct from Return, and it must not add a row either.
        QTest::keyClick(race, Qt::Key_Enter);
        QCOMPARE(window->ComboText(race), QStringLiteral("elf warrior"));
        QCOMPARE(race->count(), 14);

        // Long values are never cut.
        const QString longValue(100000, QLatin1Char('x'));
        QVERIFY(window->SetComboValue(race, QJsonValue(longValue)).ok());
        QCOMPARE(window->ComboText(race), longValue);
        window->txtAccessoriesCustom()->setText(longValue + QStringLiteral(", y"));
        QCOMPARE(window->txtAccessoriesCustom()->text().size(), 100003);
        QTest::keyClicks(window->txtAccessoriesCustom(), QStringLiteral("z"));
        // The typed "z" is appended, taking the text from 100003 to 100004 characters.
        QCOMPARE(window->txtAccessoriesCustom()->text().size(), 100004);
    }

private:
    winMain* window = nullptr;
};

VELK_TEST_MAIN(HelpersTest)
#include "tst_helpers.moc"
