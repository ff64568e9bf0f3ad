#include "app/commandline.h"
#include "app/mainframe.h"
#include "groep/groepcommand.h"
#include "platform/fonts.h"
#include "platform/settings.h"
#include "worksheet/worksheetcommand.h"

#include <QApplication>
#include <QTimer>
#include <QIconEngine>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>

#include <cstdio>

#if defined(Q_OS_WIN)
#include <windows.h>

#include <shellapi.h>
#endif

namespace {

// A standard icon of the style, read from Qt's built-in images only when it
// is first drawn or measured.
class DeferredStandardIcon : public QIconEngine
{
public:
    DeferredStandardIcon(const QStyle *style, QStyle::StandardPixmap which) : m_style(style), m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QString key() const override { return QStringLiteral("DeferredStandardIcon"); }
    QIconEngine *clone() const override { return new DeferredStandardIcon(m_style, m_which); }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull())
            m_icon = m_style->standardIcon(m_which);
        return m_icon;
    }

    const QStyle *m_style;
    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

// The Fusion style, except that the menu bar's overflow button gets its icon
// only when it is shown. Made with the menu bar, that icon would be read at
// start by probing every image format plug-in (each loaded from disk), for a
// button that appears only when the menu does not fit the window.
class ProgramStyle : public QProxyStyle
{
public:
    ProgramStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    QIcon standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const override
    {
        if (which == SP_ToolBarHorizontalExtensionButton)
            return QIcon(new DeferredStandardIcon(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

#if defined(Q_OS_WIN)
// The Windows program is a window program without a console of its own; a
// command typed in a console window (tobbelwerk --werkblad ...) writes its
// lines there. Output sent into a file or a pipe stays where it was sent.
void useParentConsole()
{
    const auto unset = [](DWORD which) {
        const HANDLE handle = GetStdHandle(which);
        return handle == nullptr || handle == INVALID_HANDLE_VALUE;
    };
    if (!unset(STD_OUTPUT_HANDLE) && !unset(STD_ERROR_HANDLE))
        return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS))
        return;
    SetConsoleOutputCP(CP_UTF8);
    if (unset(STD_OUTPUT_HANDLE))
        std::freopen("CONOUT$", "w", stdout);
    if (unset(STD_ERROR_HANDLE))
        std::freopen("CONOUT$", "w", stderr);
}
#endif

}  // namespace

int main(int argc, char *argv[])
{
#if defined(Q_OS_WIN)
    if (argc > 1)
        useParentConsole();
#endif
    // Before any command or window reads a setting.
    tobbelwerk::useProgramNames();
    // "--groep-import" and "--groep-export" change or read the class and end
    // without a window.
    if (const std::optional<int> exitCode = tobbelwerk::groep::runGroepCommand(argc, argv))
        return *exitCode;
    // The program's lines are UTF-8 everywhere (a console on Windows is told
    // so); the arguments as typed, also letters outside Windows' code page.
    QStringList rawArguments;
#if defined(Q_OS_WIN)
    int count = 0;
    if (wchar_t **wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
        for (int i = 1; i < count; ++i)
            rawArguments << QString::fromWCharArray(wide[i]);
        LocalFree(wide);
    }
#else
    for (int i = 1; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
#endif
    // "--klanken" prints words in their sound units; no window, no display.
    if (const auto klanken = tobbelwerk::runKlankenCommand(rawArguments)) {
        std::fputs(klanken->output.toUtf8().constData(), stdout);
        std::fputs(klanken->errors.toUtf8().constData(), stderr);
        return klanken->exitCode;
    }
    // "--rijm" prints a word's rhyme part and the pictures that rhyme.
    if (const auto rijm = tobbelwerk::runRijmCommand(rawArguments)) {
        std::fputs(rijm->output.toUtf8().constData(), stdout);
        std::fputs(rijm->errors.toUtf8().constData(), stderr);
        return rijm->exitCode;
    }
    // "--werkblad" writes a worksheet and ends without opening a window.
    if (const std::optional<int> exitCode = tobbelwerk::runWorksheetCommand(argc, argv))
        return *exitCode;
    // Help is given before Qt starts, so that it needs no display.
    if (tobbelwerk::parseCommandLine(rawArguments).showHelp) {
        std::fputs(tobbelwerk::commandLineHelp().toUtf8().constData(), stdout);
        return 0;
    }

    // The font configuration is read on a thread of its own while the
    // window system starts.
    tobbelwerk::readFontConfigurationAhead();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tobbelwerk"));
    // Qt has taken out its own options (-platform and the like) by now.
    const tobbelwerk::CommandLineOptions options = tobbelwerk::parseCommandLine(QApplication::arguments().mid(1));
    if (!options.error.isEmpty()) {
        std::fputs((options.error + u'\n' + tobbelwerk::commandLineHelp()).toUtf8().constData(), stderr);
        return 2;
    }
    // Names the installed desktop entry: on Wayland the window's app id,
    // which the desktop uses to find the menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Tobbelwerk"));
    QApplication::setStyle(new ProgramStyle);
    // A steady text cursor: a blinking one would wake the program twice a
    // second while a child sits thinking in front of the answer box.
    QApplication::setCursorFlashTime(0);
    tobbelwerk::registerFonts();

    tobbelwerk::MainFrame frame;
    frame.setClassFolder(options.classFolder);
    if (options.silent)
        frame.startSilent();
    frame.start();
    if (!options.themeFile.isEmpty()) {
        // Once the welcome screen is up: a refused file leaves the program
        // where it was.
        const QString file = options.themeFile;
        QTimer::singleShot(0, &frame, [&frame, file] { frame.openThemeFile(file); });
    }
    return QApplication::exec();
}
