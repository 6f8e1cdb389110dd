/*
 * Answers questions about the machine from Qt and the build, and keeps a random identifier in a
 * file of the data folder. The identifier is loaded or made on the first request and then served
 * from memory. Links and quitting are passed to callbacks that the app sets after construction; an
 * address is checked before its callback is called.
 */
#include "engine/system/DesktopDevice.h"

#include "engine/log/Log.h"

#include <QDir>
#include <QNetworkInterface>
#include <QSysInfo>

#include <sodium.h>

namespace Velkaro::Engine
{

namespace
{

constexpr qsizetype IdentifierBytes = 16;

// Accepts exactly the form NewIdentifier produces: 32 characters, digits and lowercase a to f.
// Uppercase hex is refused.
bool IsIdentifier(QByteArrayView text)
{
    return text.size() == 2 * IdentifierBytes &&
           std::ranges::all_of(text, [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

QByteArray NewIdentifier()
{
    unsigned char bytes[IdentifierBytes];
    randombytes_buf(bytes, sizeof bytes);
    return QByteArray(reinterpret_cast<const char*>(bytes), sizeof bytes).toHex();
}

} // namespace

DesktopDevice::DesktopDevice(QString dataFolder, Log& log, UtcClock utcNow)
    : _dataFolder(std::move(dataFolder)), _log(log), _utcNow(std::move(utcNow))
{
    if (sodium_init() < 0)
        _log.Error("[DesktopDevice] The random source is not available.");
}

QString DesktopDevice::PlatformName() const
{
#if defined(Q_OS_LINUX)
    return QStringLiteral("Linux");
#elif defined(Q_OS_WIN)
    return QStringLiteral("Windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macOS");
#else
    return QSysInfo::kernelType();
#endif
}

QString DesktopDevice::ApplicationVersion() const
{
    return QStringLiteral(QUENZAL_VERSION);
}

QString DesktopDevice::DeviceIdentifier()
{
    // Caching keeps the answer the same for the whole run, even if the file could not be saved or
    // changes later.
    if (_identifier.isEmpty())
        _identifier = LoadOrCreateIdentifier();
    return _identifier;
}

QString DesktopDevice::LoadOrCreateIdentifier()
{
    const QString path = QDir(_dataFolder).filePath(IdentifierFileName.toString());
    const DataFileContent stored = ReadDataFile(path, 1024);
    // Trimming lets a file with a trailing line break still count as valid.
    const QByteArray text = stored.bytes.trimmed();
    if (stored.status == DataFileContent::Status::Read && IsIdentifier(text))
        return QString::fromLatin1(text);
    // A missing file is the normal first run and gives no warning. An unreadable or malformed one
    // is moved away before a new identifier is written to the same path.
    if (stored.status != DataFileContent::Status::Missing)
        _log.Warning("[DesktopDevice] Device identifier file damaged; set aside. File={0}, Reason={1}",
                     SetAsideDamagedFile(path, _utcNow()),
                     stored.error.isEmpty() ? QStringLiteral("Not an identifier") : stored.error);

    const QByteArray identifier = NewIdentifier();
    // Even unsaved, the identifier holds for this run.
    if (QString error; !WriteDataFile(path, identifier, &error))
        _log.Warning("[DesktopDevice] Device identifier not saved. File={0}, Reason={1}", path, error);
    return QString::fromLatin1(identifier);
}

QString DesktopDevice::DeviceName() const
{
    return QSysInfo::machineHostName();
}

// Judges by the local network interfaces alone and sends nothing: one that is up, running, not
// loopback and has an address is enough. True therefore does not prove that a given server can be
// reached.
bool DesktopDevice::IsInternetReachable() const
{
    const auto interfaces = QNetworkInterface::allInterfaces();
    return std::ranges::any_of(interfaces, [](const QNetworkInterface& entry) {
        const auto flags = entry.flags();
        return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning) &&
               !flags.testFlag(QNetworkInterface::IsLoopBack) && !entry.addressEntries().isEmpty();
    });
}

bool DesktopDevice::OpenUrl(const QString& url)
{
    const QUrl address(url.trimmed(), QUrl::StrictMode);
    const QString scheme = address.scheme();
    // QUrl gives the scheme in lowercase, so "HTTPS" passes as well. The host check refuses
    // "https:" with nothing behind it, and the path check does the same for "mailto:".
    const bool web = (scheme == u"https" || scheme == u"http") && !address.host().isEmpty();
    const bool mail = scheme == u"mailto" && !address.path().isEmpty();
    if (!address.isValid() || !(web || mail))
    {
        // Logs the scheme alone, so the rest of the address stays out of the log.
        _log.Warning("[DesktopDevice] Address refused. Scheme={0}", scheme);
        return false;
    }
    if (!openUrl)
    {
        _log.Warning("[DesktopDevice] No way to open an address on this device.");
        return false;
    }
    return openUrl(address);
}

void DesktopDevice::Quit(int exitCode)
{
    // Calling an empty std::function would throw, so an unset callback is caught here.
    if (quit)
        quit(exitCode);
    else
        _log.Warning("[DesktopDevice] Quit requested, but the app gave no way to quit. ExitCode={0}", exitCode);
}

} // namespace Velkaro::Engine
