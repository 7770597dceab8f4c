#pragma once

#include "app/SharedWindow.h"
#include "catalog/Fields.h"
#include "presets/PresetResult.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QJsonValue>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QMainWindow>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>

class AccessoryMatcher;

// The main window: the character form with its sixty-two controls.
// Its members are defined in the folder of their subsystem: the frame, the
// events and the form helpers here in form/, the choice lists in catalog/,
// prompt composition in prompt/, the preset actions in presets/.
// instance() gives the open main window, shown or hidden, or creates and shows
// one when none is open.
class winMain : public SharedWindow<winMain, QMainWindow>
{
    Q_OBJECT

public:
    ~winMain() override;

    // The fourteen accessory check boxes in form order; empty until the
    // window's opening fills it.
    QList<QPointer<QCheckBox>> accessoryCheckboxes;

    // Controls by name: each call looks the control up again.
    QLabel* lblSectionStyle() const { return control<QLabel>("lblSectionStyle"); }
    QLabel* lblStyle() const { return control<QLabel>("lblStyle"); }
    QComboBox* cmbStyle() const { return control<QComboBox>("cmbStyle"); }
    QLabel* lblSectionIdentity() const { return control<QLabel>("lblSectionIdentity"); }
    QLabel* lblRace() const { return control<QLabel>("lblRace"); }
    QComboBox* cmbRace() const { return control<QComboBox>("cmbRace"); }
    QLabel* lblGender() const { return control<QLabel>("lblGender"); }
    QComboBox* cmbGender() const { return control<QComboBox>("cmbGender"); }
    QLabel* lblAge() const { return control<QLabel>("lblAge"); }
    QComboBox* cmbAge() const { return control<QComboBox>("cmbAge"); }
    QLabel* lblSectionProfession() const { return control<QLabel>("lblSectionProfession"); }
    QLabel* lblProfession() const { return control<QLabel>("lblProfession"); }
    QComboBox* cmbProfession() const { return control<QComboBox>("cmbProfession"); }
    QLabel* lblSectionAccessories() const { return control<QLabel>("lblSectionAccessories"); }
    QLabel* lblAccessoryPreset() const { return control<QLabel>("lblAccessoryPreset"); }
    QCheckBox* chkSpectacles() const { return control<QCheckBox>("chkSpectacles"); }
    QCheckBox* chkSunglasses() const { return control<QCheckBox>("chkSunglasses"); }
    QCheckBox* chkEarrings() const { return control<QCheckBox>("chkEarrings"); }
    QCheckBox* chkNecklace() const { return control<QCheckBox>("chkNecklace"); }
    QCheckBox* chkBracelet() const { return control<QCheckBox>("chkBracelet"); }
    QCheckBox* chkRing() const { return control<QCheckBox>("chkRing"); }
    QCheckBox* chkWatch() const { return control<QCheckBox>("chkWatch"); }
    QCheckBox* chkBackpack() const { return control<QCheckBox>("chkBackpack"); }
    QCheckBox* chkBelt() const { return control<QCheckBox>("chkBelt"); }
    QCheckBox* chkGloves() const { return control<QCheckBox>("chkGloves"); }
    QCheckBox* chkScarf() const { return control<QCheckBox>("chkScarf"); }
    QCheckBox* chkPiercings() const { return control<QCheckBox>("chkPiercings"); }
    QCheckBox* chkHeadphones() const { return control<QCheckBox>("chkHeadphones"); }
    QCheckBox* chkMask() const { return control<QCheckBox>("chkMask"); }
    QLabel* lblAccessoriesCustom() const { return control<QLabel>("lblAccessoriesCustom"); }
    QLineEdit* txtAccessoriesCustom() const { return control<QLineEdit>("txtAccessoriesCustom"); }
    QLabel* lblAccessoriesNote() const { return control<QLabel>("lblAccessoriesNote"); }
    QLabel* lblSectionFace() const { return control<QLabel>("lblSectionFace"); }
    QLabel* lblFace() const { return control<QLabel>("lblFace"); }
    QComboBox* cmbFace() const { return control<QComboBox>("cmbFace"); }
    QLabel* lblHairStyle() const { return control<QLabel>("lblHairStyle"); }
    QComboBox* cmbHairStyle() const { return control<QComboBox>("cmbHairStyle"); }
    QLabel* lblHairColor() const { return control<QLabel>("lblHairColor"); }
    QComboBox* cmbHairColor() const { return control<QComboBox>("cmbHairColor"); }
    QLabel* lblEyeColor() const { return control<QLabel>("lblEyeColor"); }
    QComboBox* cmbEyeColor() const { return control<QComboBox>("cmbEyeColor"); }
    QLabel* lblSectionBody() const { return control<QLabel>("lblSectionBody"); }
    QLabel* lblBodyPose() const { return control<QLabel>("lblBodyPose"); }
    QComboBox* cmbBodyPose() const { return control<QComboBox>("cmbBodyPose"); }
    QLabel* lblHandPose() const { return control<QLabel>("lblHandPose"); }
    QComboBox* cmbHandPose() const { return control<QComboBox>("cmbHandPose"); }
    QLabel* lblSectionAttire() const { return control<QLabel>("lblSectionAttire"); }
    QLabel* lblAttireGeneral() const { return control<QLabel>("lblAttireGeneral"); }
    QComboBox* cmbAttireGeneral() const { return control<QComboBox>("cmbAttireGeneral"); }
    QLabel* lblAttireHead() const { return control<QLabel>("lblAttireHead"); }
    QComboBox* cmbAttireHead() const { return control<QComboBox>("cmbAttireHead"); }
    QLabel* lblFootwear() const { return control<QLabel>("lblFootwear"); }
    QComboBox* cmbFootwear() const { return control<QComboBox>("cmbFootwear"); }
    QLabel* lblEnvironment() const { return control<QLabel>("lblEnvironment"); }
    QComboBox* cmbEnvironment() const { return control<QComboBox>("cmbEnvironment"); }
    QLabel* lblRendering() const { return control<QLabel>("lblRendering"); }
    QComboBox* cmbRendering() const { return control<QComboBox>("cmbRendering"); }
    QLabel* lblNegative() const { return control<QLabel>("lblNegative"); }
    QComboBox* cmbNegative() const { return control<QComboBox>("cmbNegative"); }
    QPushButton* btnGenerate() const { return control<QPushButton>("btnGenerate"); }
    QPushButton* btnSavePreset() const { return control<QPushButton>("btnSavePreset"); }
    QPushButton* btnLoadPreset() const { return control<QPushButton>("btnLoadPreset"); }

    // Menu items by name, found in the window's menu bar.
    QAction* HelpMenu() const { return menuEntry("HelpMenu"); }
    QAction* HelpLicenseAgreement() const { return menuEntry("HelpLicenseAgreement"); }
    QAction* HelpAbout() const { return menuEntry("HelpAbout"); }
    QAction* EditMenu() const { return menuEntry("EditMenu"); }
    QAction* EditSelectAll() const { return menuEntry("EditSelectAll"); }
    QAction* EditSeparator2() const { return menuEntry("EditSeparator2"); }
    QAction* EditClear() const { return menuEntry("EditClear"); }
    QAction* EditPaste() const { return menuEntry("EditPaste"); }
    QAction* EditCopy() const { return menuEntry("EditCopy"); }
    QAction* EditCut() const { return menuEntry("EditCut"); }
    QAction* EditSeparator1() const { return menuEntry("EditSeparator1"); }
    QAction* EditUndo() const { return menuEntry("EditUndo"); }
    QAction* FileMenu() const { return menuEntry("FileMenu"); }
    QAction* FileQuit() const { return menuEntry("FileQuit"); }

    // Form helpers (form/FormHelpers.cpp). A null control reads as empty and
    // takes no writes; a null list stands for an absent one.
    void InitializeUI();
    void AddComboOptions(QComboBox* combo, const QStringList* entries);
    QString ComboText(const QComboBox* combo) const;
    QString ComboOrDefault(const QComboBox* combo, const QString& fallback) const;
    QString AccessoriesValue() const;
    QStringList AccessoryNamesSelected() const;
    // Matches accessory names against the boxes' captions, in form order.
    AccessoryMatcher AccessoryBoxes() const;
    void ApplyAccessoriesFrom(const QStringList* names);
    // Sets the edit text to the value as text (PresetValueText): a string as
    // it stands, null or undefined as "", a number or true/false as its JSON
    // text. An object or array has no text form: a failure, and the text
    // stays as it was.
    PresetResult<void> SetComboValue(QComboBox* combo, const QJsonValue& value);
    // The same for a value that is text already: set as it is, untrimmed,
    // with no row selected.
    void SetComboText(QComboBox* combo, const QString& text);
    // The core's Prompt::JoinStrings.
    static QString JoinStrings(const QStringList& items, const QString& separator);
    QList<QComboBox*> ComboControls() const;
    // The combo box of a field of the table, and the combo values of all.
    QComboBox* FieldCombo(const Fields::Field& field) const;
    Fields::Texts ComboValues() const;
    void ClearForm();
    void CopyToClipboard(const QString& text);

    // Option catalog (catalog/PopulateComboOptions.cpp).
    void PopulateComboOptions();

    // Prompt composition (prompt/): GeneratePrompt reads the form and has the
    // core compose both texts; PrettyJSON and RepeatSpace are the core's
    // re-indenter (prompt/PrettyJSON.h).
    void GeneratePrompt();
    static QString PrettyJSON(const QString& json);
    static QString RepeatSpace(qint64 count);

    // Presets (presets/).
    void SavePreset();
    void LoadPreset();

    // Handlers of the three action buttons and the two Help items.
    void btnGenerate_Pressed();
    void btnSavePreset_Pressed();
    void btnLoadPreset_Pressed();
    bool HelpAbout_Action();
    bool HelpLicenseAgreement_Action();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class SharedWindow<winMain, QMainWindow>;
    winMain();

    void Layout();
    void CreateControls();
    void CreateControls0();
    void CreateControls1();
    void CreateControls2();
    void Event_Opening();

    QAction* menuEntry(const char* name) const;
};
