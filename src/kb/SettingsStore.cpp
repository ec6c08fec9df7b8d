// SPDX-FileCopyrightText: 2026 The Askalot developers
// SPDX-License-Identifier: MIT
#include "kb/SettingsStore.h"

#include "kb/FileReasons.h"
#include "kb/PlainFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace {

bool setFailure(QString* failure, const QString& why)
{
    if (failure)
        *failure = why;
    return false;
}

// Why the file at path cannot be handed to QSettings; empty when it can, or when there is no
// file (which reads as no entry, and is made by a save).
QString unusableFile(const QString& path)
{
    const PlainFile file = openPlainFile(path);
    if (file.isOpen())
        ::close(file.fd);
    if (file.missing) {
        if (file.error != ENOTDIR)
            return {};
        return QCoreApplication::translate("SettingsStore",
                                           "the folder of its settings file, %1, is not a "
                                           "folder.")
            .arg(QFileInfo(path).path());
    }
    if (!file.kind.isEmpty()) {
        return QCoreApplication::translate("SettingsStore",
                                           "its settings file, %1, is %2, not a file.")
            .arg(path, file.kind);
    }
    if (!file.isOpen()) {
        return QCoreApplication::translate("SettingsStore",
                                           "its settings file, %1, cannot be read: %2")
            .arg(path, FileReasons::readFailure(file.error));
    }
    if (file.size > SettingsStore::MaxFileSize) {
        return QCoreApplication::translate("SettingsStore",
                                           "its settings file, %1, is larger than 1 MB, far too "
                                           "large to be one.")
            .arg(path);
    }
    return {};
}

// Why nothing can be written at path, as far as can be told before trying: the nearest folder
// on its way that is there must take new entries, and the file itself, if there, changes.
QString unwritableFile(const QString& path)
{
    QString folder = QFileInfo(path).absolutePath();
    while (!QFileInfo::exists(folder) && QFileInfo(folder).absolutePath() != folder)
        folder = QFileInfo(folder).absolutePath();
    const QByteArray encodedFolder = QFile::encodeName(folder);
    struct stat status;
    if (::stat(encodedFolder.constData(), &status) == 0 && !S_ISDIR(status.st_mode)) {
        return QCoreApplication::translate("SettingsStore",
                                           "the folder of its settings file, %1, is not a "
                                           "folder.")
            .arg(folder);
    }
    if (::access(encodedFolder.constData(), W_OK | X_OK) != 0) {
        return QCoreApplication::translate("SettingsStore",
                                           "its settings file, %1, cannot be written: %2")
            .arg(path, FileReasons::writeFailure(errno, folder));
    }
    const QByteArray encodedFile = QFile::encodeName(path);
    if (::access(encodedFile.constData(), F_OK) == 0 &&
        ::access(encodedFile.constData(), W_OK) != 0) {
        return QCoreApplication::translate("SettingsStore",
                                           "its settings file, %1, is write-protected.")
            .arg(path);
    }
    return {};
}

} // namespace

namespace SettingsStore {

QString filePath(const QString& application, QString* whyNot)
{
    // As Qt's own default for user settings: XDG_CONFIG_HOME when it is an absolute path, or
    // else .config in the home folder.
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!QDir::isAbsolutePath(config)) {
        const QString home = qEnvironmentVariable("HOME");
        if (!QDir::isAbsolutePath(home)) {
            setFailure(whyNot, QCoreApplication::translate("SettingsStore",
                                                           "no home folder is set (HOME is "
                                                           "empty), so there is nowhere to keep "
                                                           "it."));
            return {};
        }
        config = home + QStringLiteral("/.config");
    }
    return QDir::cleanPath(config + u'/' + application + u'/' + application +
                           QStringLiteral(".ini"));
}

QString read(const QString& application, const QString& section, const QString& key,
             const QString& defaultValue, QString* failure)
{
    QString why;
    const QString path = filePath(application, &why);
    if (path.isEmpty()) {
        setFailure(failure, why);
        return defaultValue;
    }
    why = unusableFile(path);
    if (!why.isEmpty()) {
        setFailure(failure, why);
        return defaultValue;
    }

    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError) {
        setFailure(failure, QCoreApplication::translate("SettingsStore",
                                                        "its settings file, %1, could not be "
                                                        "read.")
                                .arg(path));
        return defaultValue;
    }
    settings.beginGroup(section);
    const QVariant value = settings.value(key, defaultValue);
    // A comma in an entry edited by hand makes Qt read it as a list; it stands for its text.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool save(const QString& application, const QString& section, const QString& key,
          const QString& value, QString* failure)
{
    QString why;
    const QString path = filePath(application, &why);
    if (path.isEmpty())
        return setFailure(failure, why);
    // The lock QSettings takes beside the file is read when it is there already, so it gets the
    // same look as the file.
    why = unusableFile(path);
    if (why.isEmpty())
        why = unusableFile(path + QStringLiteral(".lock"));
    if (why.isEmpty())
        why = unwritableFile(path);
    if (!why.isEmpty())
        return setFailure(failure, why);

    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(section);
    settings.setValue(key, value);
    settings.endGroup();
    settings.sync();
    if (settings.status() != QSettings::NoError) {
        why = unwritableFile(path);
        if (why.isEmpty()) {
            why = QCoreApplication::translate("SettingsStore",
                                              "its settings file, %1, could not be written.")
                      .arg(path);
        }
        return setFailure(failure, why);
    }
    return true;
}

} // namespace SettingsStore
