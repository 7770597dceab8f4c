#pragma once

#include <QString>
#include <QtGlobal>

// The texts of the about and licence-agreement windows, without any window.

// The program name for an executable's file name: the name less a trailing
// ".exe" in any case ("Velk Mimora.exe" and "Velk Mimora" both give
// "Velk Mimora"), else the whole name.
QString ProgramName(const QString& executableFileName);

// The program name of the running executable.
QString RunningProgramName();

// "major.minor.bug" in plain decimal digits ("1.0.0").
QString VersionText(qint64 major, qint64 minor, qint64 bug);

// The three author lines of the about window.
QString AuthorLines();

// The licence-agreement text: 22 lines joined by the native line ending,
// line 3 naming the given program.
QString LicenseText(const QString& programName);

// The addresses the about window opens: the maker's web site and the
// payment service's donation page.
QString MakerWebSiteAddress();
QString DonationPageAddress();
