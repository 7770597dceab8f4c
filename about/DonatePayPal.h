#pragma once

#include <QPixmap>
#include <QString>

// The donation picture's file: "DonatePayPal.png" in the executable's folder, else in
// ../share/velk-mimora beside it; an empty text when neither exists.
QString DonationPictureFile(const QString& executableFolder);

// The donation picture, loaded from DonationPictureFile() of the running
// executable's folder on the first call and kept for the rest of the run:
// every later call hands out the same picture without touching the file.
// While no picture could be loaded (no file, or one that is no picture) it
// gives a null pixmap and the next call tries again.
QPixmap DonatePayPal();
