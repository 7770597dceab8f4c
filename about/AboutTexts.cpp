/*
 * Builds the plain texts and web addresses that the about and licence windows show, with no window
 * of its own. The program name comes from the executable's file name, and the version text comes
 * from three numbers. The licence agreement is built from a fixed table of rows: each row pairs
 * its fixed text with a Then value, and LicenseText walks the rows in order, adds the value each
 * one names after its text and joins the rows with LineEnding. The functions keep no state between
 * calls.
 */
#include "about/AboutTexts.h"

#include "about/Maker.h"
#include "app/LineEnding.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#include <iterator>

namespace {

// What a licence line ends with, after its fixed text.
enum class Then { Nothing, ProgramName, WebDomain, SupportAddress };

// One row of the agreement: its fixed UTF-16 text and the value LicenseText adds after it.
struct LicenseLine
{
    const char16_t* text;
    Then then;
};

// The licence agreement, one row per line. Only the emoji at the start of
// the headings are outside ASCII; three of them carry the emoji variation
// selector U+FE0F.
constexpr LicenseLine licenseLines[] = {
    {u"\U0001F4DC End-User License Agreement", Then::Nothing},               // scroll
    {u"", Then::Nothing},
    {u"Software Title: ", Then::ProgramName},
    {u"Publisher: Velk Software", Then::Nothing},
    {u"", Then::Nothing},
    {u"This software is licensed, not sold. All rights not expressly granted here "
     u"are reserved by the author.", Then::Nothing},
    {u"", Then::Nothing},
    {u"\u2705 By installing, copying or using this software, you agree to the terms below.",
     Then::Nothing},                                                         // check mark
    {u"", Then::Nothing},
    {u"\u2696\uFE0F Terms of Use", Then::Nothing},                           // scales
    {u" - You may use this software free of charge for personal, non-commercial purposes.",
     Then::Nothing},
    {u" - The prompts and presets you create with it are yours to use as you wish.",
     Then::Nothing},
    {u" - You may not sell, rent, sublicense or redistribute this software without the "
     u"author's written permission.", Then::Nothing},
    {u" - Commercial use requires a separate license from the author.", Then::Nothing},
    {u"", Then::Nothing},
    {u"\u26A0\uFE0F Disclaimer", Then::Nothing},                             // warning sign
    {u"This software is provided \"as-is\", without warranty of any kind, express or "
     u"implied. In no event shall the author be liable for any claim, damages or other "
     u"liability arising from its use.", Then::Nothing},
    {u"", Then::Nothing},
    {u"\U0001F4AC Contact", Then::Nothing},                                  // speech balloon
    {u"For donations, commercial licensing, or inquiries, please visit:", Then::Nothing},
    {u"\U0001F310 ", Then::WebDomain},                                       // globe
    {u"\u2709\uFE0F ", Then::SupportAddress},                                // envelope
};
// Keeps the row count at the 22 that the header states; adding or removing a row stops the build
// until this number is changed.
static_assert(std::size(licenseLines) == 22);

const QString ExeSuffix = QStringLiteral(".exe");

} // namespace

QString ProgramName(const QString& executableFileName)
{
    // The suffix is matched in any case, so "Tool.EXE" gives "Tool"; a name that is only ".exe"
    // gives an empty text.
    if (executableFileName.endsWith(ExeSuffix, Qt::CaseInsensitive))
        return executableFileName.chopped(ExeSuffix.size());
    return executableFileName;
}

QString RunningProgramName()
{
    // Only the file name is passed on, with the folder dropped; a name without the suffix passes
    // through whole.
    return ProgramName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

QString VersionText(qint64 major, qint64 minor, qint64 bug)
{
    // The numbers are not padded: (1, 10, 0) gives "1.10.0".
    return QString::number(major) + QLatin1Char('.') + QString::number(minor) + QLatin1Char('.')
        + QString::number(bug);
}

QString AuthorLines()
{
    // The separator goes between lines only, so no line ending follows the last line.
    return QStringList{
        QStringLiteral("Written by: Odran Pellick-Vane"),
        QString::fromUtf16(u"Copyright \u00A9 Velk Software"),
        QStringLiteral("Released: December 14, 2026"),
    }.join(LineEnding);
}

QString LicenseText(const QString& programName)
{
    QStringList lines;
    // Rows are taken in table order; the empty rows become blank lines between sections.
    for (const LicenseLine& line : licenseLines) {
        QString text = QString::fromUtf16(line.text);
        switch (line.then) {
        case Then::Nothing:
            break;
        case Then::ProgramName:
            text += programName;
            break;
        case Then::WebDomain:
            text += Maker::WebDomain;
            break;
        case Then::SupportAddress:
            text += Maker::SupportAddress;
            break;
        }
        lines << text;
    }
    // 22 rows give 21 line endings and none at the end.
    return lines.join(LineEnding);
}

QString MakerWebSiteAddress()
{
    // The domain from Maker is used as it stands, behind plain http.
    return QStringLiteral("http://") + Maker::WebDomain;
}

QString DonationPageAddress()
{
    // The host, a fixed path and the query key are followed by the button id as the query's value.
    return QStringLiteral("https://") + Maker::PaymentHost
        + QStringLiteral("/donate/?hosted_button_id=") + Maker::DonationButtonId;
}
