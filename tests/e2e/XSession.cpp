#include "XSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

#include <cerrno>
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

// Whether the lock file of display `number` names a running process.
bool displayInUse(int number)
{
    QFile lock(QStringLiteral("/tmp/.X%1-lock").arg(number));
    if (!lock.open(QIODevice::ReadOnly))
        return false;
    const pid_t owner = pid_t(lock.readAll().trimmed().toLong());
    return owner > 0 && (kill(owner, 0) == 0 || errno != ESRCH);
}

} // namespace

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
    return env;
}

bool XSession::start(QString* reason)
{
    // A display number of our own: one whose lock file is missing or left by
    // a server that is gone (Xvfb then takes it over), tried in turn.
    for (int attempt = 0; attempt < 20; ++attempt) {
        const int number = 200 + int((getpid() + attempt * 37) % 700);
        if (displayInUse(number))
            continue;
        m_display = QStringLiteral(":%1").arg(number);
        m_xvfb = startChild(QStringLiteral("Xvfb"),
                            {m_display, QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                             QStringLiteral("tcp")});
        if (!m_xvfb->waitForStarted(5000)) {
            *reason = QStringLiteral("Xvfb does not start: ") + m_xvfb->errorString();
            return false;
        }
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && m_xvfb->state() == QProcess::Running
               && !QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(number)))
            QThread::msleep(50);
        if (m_xvfb->state() == QProcess::Running)
            break;
        m_xvfb.reset();
    }
    if (!m_xvfb) {
        *reason = QStringLiteral("no free X display");
        return false;
    }

    m_windowManager = startChild(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager->waitForStarted(5000)) {
        *reason = QStringLiteral("openbox does not start: ") + m_windowManager->errorString();
        return false;
    }
    // The window manager is ready once it has taken the root window.
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()
           && !run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
                   .contains(QLatin1String("window id")))
        QThread::msleep(100);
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
    const QDeadlineTimer deadline(timeoutMs);
    do {
        const QStringList found = windows(title);
        if (found.size() >= count)
            return found;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return {};
}

bool XSession::waitForNoWindow(const QString& title, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    do {
        if (windows(title).isEmpty())
            return true;
        QThread::msleep(100);
    } while (!deadline.hasExpired());
    return false;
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

void XSession::click(const QString& window, int x, int y)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"), window,
             QString::number(x), QString::number(y)});
    xdotool({QStringLiteral("click"), QStringLiteral("1")});
    QThread::msleep(150);
}

void XSession::type(const QString& text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("20"), text});
    QThread::msleep(100);
}

void XSession::key(const QString& keys)
{
    xdotool({QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("60"), keys});
    QThread::msleep(200);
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
    const QString stacking = run(QStringLiteral("xprop"),
                                 {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST_STACKING")});
    static const QRegularExpression ids(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto match = ids.globalMatch(stacking); match.hasNext();) {
        const QString id = match.next().captured();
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
