#pragma once

#include "app/SharedWindow.h"
#include "prompt/OutputArea.h"

#include <QLabel>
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
    OutputArea* txtPromptOutput() const { return control<OutputArea>("txtPromptOutput"); }
    QLabel* lblJsonOutput() const { return control<QLabel>("lblJsonOutput"); }
    OutputArea* txtJsonOutput() const { return control<OutputArea>("txtJsonOutput"); }
    QPushButton* btnPromptCopy() const { return control<QPushButton>("btnPromptCopy"); }
    QPushButton* btnJsonCopy() const { return control<QPushButton>("btnJsonCopy"); }
    QPushButton* btnExit() const { return control<QPushButton>("btnExit"); }

    // Puts the two texts into the areas, as they are, replacing what the areas
    // held (the user's edits included), then shows the window.
    void DisplayPrompt(const QString& prompt, const QString& json);
    // Empties both areas; the window stays shown or hidden as it was.
    void ClearOutputs();
    // Does ahead, while the window is hidden and the program idle, what its
    // first showing would otherwise do on the click's path; the two texts
    // stand for what "Generate" will show. The areas stay empty.
    void Prepare(const QString& prompt, const QString& json);

    // The text an area holds, with its lines separated by "\n" and every other
    // character as it stands. Everything that reads an area's text reads it
    // here: the area keeps long lines in pieces (OutputArea).
    static QString AreaText(const OutputArea* area);

protected:
    void changeEvent(QEvent* event) override;

private:
    // Both areas' texts, replaced whole (OutputArea::setWholeText).
    void SetAreaTexts(const QString& prompt, const QString& json);
    friend class SharedWindow<winPrompt, QWidget>;
    winPrompt();

    void Layout();
    void CreateControls();
    void CreateControls0();
    void Event_Opening();

    void btnPromptCopy_Pressed();
    void btnJsonCopy_Pressed();
    void btnExit_Pressed();
    void CopyTextArea(const OutputArea* area);

    void ApplyColors();
};
