#pragma once
// Points the program's settings file into a folder of the test's own, so a
// test neither reads nor changes the settings of the account it runs under
// (and tests running side by side do not share one file).

#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QString>
#include <QTemporaryDir>

namespace tobbelwerk::testing {

inline void usePrivateSettings(const QString &folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QCoreApplication::setApplicationName(QStringLiteral("tobbelwerk"));
}

// A settings file of the test's own in a folder removed when the test ends;
// clear() starts a test function from no settings at all.
class PrivateSettings
{
public:
    PrivateSettings()
    {
        if (m_folder.isValid())
            usePrivateSettings(m_folder.path());
    }
    bool isValid() const { return m_folder.isValid(); }
    static void clear() { QFile::remove(QSettings().fileName()); }

private:
    QTemporaryDir m_folder;
};

}  // namespace tobbelwerk::testing
