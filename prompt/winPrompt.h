#pragma once

#include "app/SharedWindow.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QString>
#include <QWidget>

// The output window: the prompt text and the indented prompt JSON, each in an
// editable text area with a button that copies it, and a button that closes
// the window. There is at most one; it has no parent and never blocks.
// instance() gives the open output window, shown or hidden; when none is
// open, a new one, hidden, with both areas empty. It never shows the window.
class winPrompt : public SharedWindow<winPrompt, QWidget>
{
    Q_OBJECT

public:
    // Size of the content area when the window is created.
    static constexpr int CreatedWidth = 900;
    static constexpr int CreatedHeight = 622;

    // Controls by name: each call looks the control up again.
    QLabel* lblPromptOutput() const { return control<QLabel>("lblPromptOutput"); }
    QPlainTextEdit* txtPromptOutput() const { return control<QPlainTextEdit>("txtPromptOutput"); }
    QLabel* lblJsonOutput() const { return control<QLabel>("lblJsonOutput"); }
    QPlainTextEdit* txtJsonOutput() const { return control<QPlainTextEdit>("txtJsonOutput"); }
    QPushButton* btnPromptCopy() const { return control<QPushButton>("btnPromptCopy"); }
    QPushButton* btnJsonCopy() const { return control<QPushButton>("btnJsonCopy"); }
    QPushButton* btnExit() const { return control<QPushButton>("btnExit"); }

    // Puts the two texts into the areas, as they are, replacing what the areas
    // held (the user's edits included), then shows the window.
    void DisplayPrompt(const QString& prompt, const QString& json);
    // Empties both areas; the window stays shown or hidden as it was.
    void ClearOutputs();

    // The text an area holds, with its lines separated by "\n" and every other
    // character as it stands.
    static QString AreaText(const QPlainTextEdit* area);

protected:
    void changeEvent(QEvent* event) override;

private:
    friend class SharedWindow<winPrompt, QWidget>;
    winPrompt();

    void Layout();
    void CreateControls();
    void CreateControls0();
    void Event_Opening();

    void btnPromptCopy_Pressed();
    void btnJsonCopy_Pressed();
    void btnExit_Pressed();
    void CopyTextArea(const QPlainTextEdit* area);

    void ApplyColors();
};
