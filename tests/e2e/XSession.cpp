#include "XSession.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace {

// Reads the screen dump that xwd writes of a depth-24 screen (three or four
// bytes a pixel).
QImage fromXwd(const QByteArray& data)
{
    auto field = [&](int index) {
        return qFromBigEndian<quint32>(data.constData() + 4 * index);
    };
    if (data.size() < 100)
        return QImage();
    const quint32 headerSize = field(0);
    const int width = int(field(4));
    const int height = int(field(5));
    const quint32 byteOrder = field(7);
    const quint32 bitsPerPixel = field(11);
    const quint32 bytesPerLine = field(12);
    const quint32 colors = field(19);
    const qsizetype offset = qsizetype(headerSize) + qsizetype(colors) * 12;
    const int bytesPerPixel = int(bitsPerPixel / 8);
    if ((bytesPerPixel != 3 && bytesPerPixel != 4) || bytesPerLine < quint32(width * bytesPerPixel)
        || data.size() < offset + qsizetype(bytesPerLine) * height)
        return QImage();

    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        const uchar* line = reinterpret_cast<const uchar*>(data.constData()) + offset + y * bytesPerLine;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const uchar* p = line + bytesPerPixel * x;
            const quint32 pixel = byteOrder == 0 ? p[0] | p[1] << 8 | p[2] << 16
                                                 : p[bytesPerPixel - 1] | p[bytesPerPixel - 2] << 8
                                                       | p[bytesPerPixel - 3] << 16;
            out[x] = 0xff000000u | pixel;
        }
    }
    return image;
}

QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(file.readAll()).trimmed()
                                          : QString();
}

} // namespace

bool WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

XSession::XSession() = default;

XSession::~XSession()
{
    // Asked first, so that Xvfb takes its lock file and socket with it.
    for (auto* process : {m_program.get(), m_windowManager.get(), m_xvfb.get()}) {
        if (process && process->state() != QProcess::NotRunning) {
            process->terminate();
            if (!process->waitForFinished(3000)) {
                process->kill();
                process->waitForFinished(3000);
            }
        }
    }
}

std::unique_ptr<QProcess> XSession::startChild(const QString& program, const QStringList& arguments,
                                               const QString& log)
{
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(environment());
    // Output goes to a file: nobody reads a pipe while a test waits, and a
    // full pipe would stop the child.
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->setStandardOutputFile(log.isEmpty() ? QProcess::nullDevice() : log);
    // The child dies with the test, even when the test crashes.
    process->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    process->start(program, arguments);
    return process;
}

QProcessEnvironment XSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), m_display);
    env.insert(QStringLiteral("HOME"), m_home.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XDG_SESSION_TYPE"));
    // The program draws at one pixel a point in its own style, whatever the
    // caller's scale, font resolution and style: the tests' points are
    // those of such a window.
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_FONT_DPI",
                             "QT_ENABLE_HIGHDPI_SCALING", "QT_STYLE_OVERRIDE"})
        env.remove(QLatin1String(name));
    return env;
}

// Starts Xvfb and the window manager once; false with a reason when the
// display does not come up.
bool XSession::startDisplay(QString* reason)
{
    // Xvfb chooses a display that no other server holds and writes its
    // number to the descriptor given, here its standard output, once it
    // accepts connections.
    const QString serverLog = m_home.filePath(QStringLiteral("xvfb.log"));
    m_xvfb = std::make_unique<QProcess>();
    m_xvfb->setStandardErrorFile(serverLog);
    m_xvfb->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_xvfb->start(QStringLiteral("Xvfb"),
                  {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                   QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                   QStringLiteral("tcp")});
    if (!m_xvfb->waitForStarted(10000)) {
        *reason = QStringLiteral("Xvfb does not start: ") + m_xvfb->errorString();
        return false;
    }
    QByteArray number;
    const QDeadlineTimer ready(30000);
    while (!number.contains('\n') && m_xvfb->state() == QProcess::Running && !ready.hasExpired()) {
        m_xvfb->waitForReadyRead(int(std::max<qint64>(1, ready.remainingTime())));
        number += m_xvfb->readAllStandardOutput();
    }
    bool isNumber = false;
    number.trimmed().toInt(&isNumber);
    if (!number.contains('\n') || !isNumber) {
        *reason = QStringLiteral("Xvfb names no display: ") + QString::fromLatin1(number)
            + readText(serverLog);
        return false;
    }
    m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    const QString windowManagerLog = m_home.filePath(QStringLiteral("openbox.log"));
    m_windowManager = startChild(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")},
                                 windowManagerLog);
    if (!m_windowManager->waitForStarted(10000)) {
        *reason = QStringLiteral("openbox does not start: ") + m_windowManager->errorString();
        return false;
    }
    // The window manager is ready once it has taken the root window.
    if (!WaitUntil([this] {
            return m_windowManager->state() != QProcess::Running
                || run(QStringLiteral("xprop"),
                       {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                       .contains(QLatin1String("window id"));
        })
        || m_windowManager->state() != QProcess::Running) {
        *reason = QStringLiteral("openbox does not take the display %1: %2 Xvfb: %3")
                      .arg(m_display, readText(windowManagerLog), readText(serverLog));
        return false;
    }
    return true;
}

bool XSession::start(QString* reason)
{
    // A display that cannot be opened, seldom as it is on a busy machine,
    // is given up for a new one.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (startDisplay(reason))
            break;
        for (auto* process : {m_windowManager.get(), m_xvfb.get()}) {
            if (process && process->state() != QProcess::NotRunning) {
                process->terminate();
                if (!process->waitForFinished(3000)) {
                    process->kill();
                    process->waitForFinished(3000);
                }
            }
        }
        if (attempt == 3)
            return false;
        qWarning("X display, attempt %d: %s", attempt, qPrintable(*reason));
    }
    // The first key after the window manager has started makes it reload its
    // key bindings, and a key that comes meanwhile (Alt+F4) slips past them.
    // That key goes now, before any program runs: the window manager deals
    // with the events in the order they come, so it has reloaded by the time
    // it shows the program's first window.
    xdotool({QStringLiteral("key"), QStringLiteral("shift")});
    return true;
}

QString XSession::run(const QString& program, const QStringList& arguments, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished(1000);
    }
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

QStringList XSession::windows(const QString& title)
{
    const QString out = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                 QStringLiteral("--name"),
                                 QLatin1Char('^') + QRegularExpression::escape(title) + QLatin1Char('$')});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList XSession::waitForWindows(const QString& title, int count, int timeoutMs)
{
    QStringList found;
    WaitUntil([&] { return (found = windows(title)).size() >= count; }, timeoutMs);
    return found.size() >= count ? found : QStringList();
}

bool XSession::waitForNoWindow(const QString& title, int timeoutMs)
{
    return WaitUntil([&] { return windows(title).isEmpty(); }, timeoutMs);
}

bool XSession::waitForActive(const QString& window, int timeoutMs)
{
    return WaitUntil([&] { return xdotool({QStringLiteral("getactivewindow")}) == window; }, timeoutMs);
}

bool XSession::activate(const QString& window)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), window});
    return waitForActive(window);
}

QRect XSession::geometry(const QString& window)
{
    // xwininfo rather than xdotool: under a reparenting window manager
    // xdotool counts the frame's offset twice.
    const QString out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), window});
    auto value = [&](const QString& label) {
        static const QRegularExpression number(QStringLiteral("(-?\\d+)"));
        const int at = out.indexOf(label);
        return at < 0 ? 0 : number.match(out, at + label.size()).captured(1).toInt();
    };
    return QRect(value(QStringLiteral("Absolute upper-left X:")),
                 value(QStringLiteral("Absolute upper-left Y:")), value(QStringLiteral("Width:")),
                 value(QStringLiteral("Height:")));
}

// Each command returns once the X server has the events; the program takes
// them in the order they came, so no pause is needed between them. What a
// test waits for is the result: a window, the clipboard, a file.
void XSession::click(const QString& window, int x, int y)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
             QString::number(x), QString::number(y)});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
}

void XSession::type(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
}

void XSession::key(const QString& keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
}

QString XSession::clipboard()
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("xclip"), {QStringLiteral("-o"), QStringLiteral("-selection"),
                                            QStringLiteral("clipboard")});
    process.waitForFinished(5000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString XSession::waitForClipboard(const QString& expected, int timeoutMs)
{
    QString last;
    WaitUntil([&] { return (last = clipboard()) == expected; }, timeoutMs);
    return last;
}

void XSession::setClipboard(const QString& text)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard")});
    process.waitForStarted(5000);
    process.write(text.toUtf8());
    process.closeWriteChannel();
    process.waitForFinished(5000);
}

QImage XSession::captureWindow(const QString& window)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    const QStringList which = window.isEmpty() ? QStringList{QStringLiteral("-root")}
                                               : QStringList{QStringLiteral("-id"), window};
    process.start(QStringLiteral("xwd"), QStringList{QStringLiteral("-silent")} + which);
    process.waitForFinished(10000);
    return fromXwd(process.readAllStandardOutput());
}

QStringList XSession::clientWindows()
{
    const QString stacking = run(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    static const QRegularExpression ids(QStringLiteral("0x[0-9a-fA-F]+"));
    QStringList found;
    for (auto match = ids.globalMatch(stacking); match.hasNext();)
        found.append(match.next().captured());
    return found;
}

QImage XSession::screenshot()
{
    // Under Xvfb a capture of the root window can show black where windows
    // mapped after the first stand, though a capture of each such window
    // shows it painted: each client window is captured on its own and laid
    // over the screen in the window manager's stacking order.
    QImage screen = captureWindow(QString());
    if (screen.isNull())
        return screen;
    QPainter painter(&screen);
    for (const QString& id : clientWindows()) {
        const QImage window = captureWindow(id);
        if (!window.isNull())
            painter.drawImage(geometry(id).topLeft(), window);
    }
    return screen;
}

bool XSession::startProgram(const QString& executable)
{
    m_program = startChild(executable, {}, m_home.filePath(QStringLiteral("program.log")));
    return m_program->waitForStarted(10000);
}

int XSession::waitForExit(int timeoutMs)
{
    if (!m_program || !m_program->waitForFinished(timeoutMs))
        return -1;
    if (m_program->exitStatus() != QProcess::NormalExit)
        return -1;
    return m_program->exitCode();
}
