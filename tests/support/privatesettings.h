#pragma once
// Points the program's settings file into a folder of the test's own, so a
// test neither reads nor changes the settings of the account it runs under
// (and tests running side by side do not share one file).

#include <QCoreApplication>
#include <QSettings>
#include <QString>

namespace tobbelwerk::test {

inline void usePrivateSettings(const QString &folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, folder);
    QCoreApplication::setApplicationName(QStringLiteral("tobbelwerk"));
}

}  // namespace tobbelwerk::test
